// The menu sound on Linux: where the samples of a wave file lie, and that the windows never
// wait for the sound server.
#ifndef _WIN32
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/SyntheticGame.h"
#include "services/TWavePlayer.h"

namespace roder {
namespace {

std::string U16(unsigned v)
{
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)};
}
std::string U32(unsigned v)
{
    return U16(v & 0xFFFF) + U16(v >> 16);
}
std::string Chunk(const char* id, const std::string& body, unsigned declared = ~0u)
{
    return std::string(id, 4) + U32(declared == ~0u ? static_cast<unsigned>(body.size()) : declared) + body;
}
std::string Fmt(unsigned tag, unsigned channels, unsigned rate, unsigned bits)
{
    const unsigned frame = channels * bits / 8;
    return U16(tag) + U16(channels) + U32(rate) + U32(rate * frame) + U16(frame) + U16(bits);
}
std::string Extensible(unsigned subTag, unsigned channels, unsigned rate, unsigned bits)
{
    return Fmt(0xFFFE, channels, rate, bits) + U16(22) + U16(bits) + U32(0) + U16(subTag) +
           std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
}
std::string Riff(const std::string& chunks)
{
    return "RIFF" + U32(static_cast<unsigned>(4 + chunks.size())) + "WAVE" + chunks;
}

TEST(WaveSamples, FoundForFormatsTheOutputTakes)
{
    const std::string pcm(100, '\x11');
    const struct {
        const char* name;
        std::string file;
        QAudioFormat::SampleFormat format; // Unknown: nothing to play
        int channels = 0, rate = 0;
        qsizetype offset = 0, size = 0;
    } cases[] = {
        {"the game's own kind", synthetic::SyntheticMenuWave(), QAudioFormat::Int16, 1, 22050, 44, 22050},
        {"8-bit stereo", Riff(Chunk("fmt ", Fmt(1, 2, 11025, 8)) + Chunk("data", pcm)), QAudioFormat::UInt8, 2, 11025,
         44, 100},
        {"32-bit integer", Riff(Chunk("fmt ", Fmt(1, 1, 8000, 32)) + Chunk("data", pcm)), QAudioFormat::Int32, 1, 8000,
         44, 100},
        {"float", Riff(Chunk("fmt ", Fmt(3, 1, 48000, 32)) + Chunk("data", pcm)), QAudioFormat::Float, 1, 48000, 44,
         100},
        {"extensible PCM", Riff(Chunk("fmt ", Extensible(1, 2, 44100, 16)) + Chunk("data", pcm)), QAudioFormat::Int16,
         2, 44100, 68, 100},
        {"odd chunk before, padded",
         Riff(Chunk("LIST", "abc") + std::string(1, '\0') + Chunk("fmt ", Fmt(1, 1, 8000, 16)) + Chunk("data", pcm)),
         QAudioFormat::Int16, 1, 8000, 56, 100},
        {"data cut short: whole frames of what is there",
         Riff(Chunk("fmt ", Fmt(1, 2, 8000, 16)) + Chunk("data", pcm.substr(0, 98), 4000)), QAudioFormat::Int16, 2,
         8000, 44, 96},
        {"not RIFF", "RIFX" + Riff("").substr(4), QAudioFormat::Unknown},
        {"not WAVE", "RIFF" + U32(4) + "AVI ", QAudioFormat::Unknown},
        {"compressed", Riff(Chunk("fmt ", Fmt(2, 1, 8000, 4)) + Chunk("data", pcm)), QAudioFormat::Unknown},
        {"24-bit", Riff(Chunk("fmt ", Fmt(1, 1, 8000, 24)) + Chunk("data", pcm)), QAudioFormat::Unknown},
        {"extensible, compressed", Riff(Chunk("fmt ", Extensible(2, 1, 8000, 16)) + Chunk("data", pcm)),
         QAudioFormat::Unknown},
        {"frame size that does not match",
         Riff(Chunk("fmt ", Fmt(1, 2, 8000, 16).replace(12, 2, U16(3))) + Chunk("data", pcm)), QAudioFormat::Unknown},
        {"no channels", Riff(Chunk("fmt ", Fmt(1, 0, 8000, 16)) + Chunk("data", pcm)), QAudioFormat::Unknown},
        {"short fmt", Riff(Chunk("fmt ", Fmt(1, 1, 8000, 16).substr(0, 14)) + Chunk("data", pcm)),
         QAudioFormat::Unknown},
        {"no data", Riff(Chunk("fmt ", Fmt(1, 1, 8000, 16))), QAudioFormat::Unknown},
        {"empty data", Riff(Chunk("fmt ", Fmt(1, 1, 8000, 16)) + Chunk("data", "")), QAudioFormat::Unknown},
        {"data before fmt", Riff(Chunk("data", pcm) + Chunk("fmt ", Fmt(1, 1, 8000, 16))), QAudioFormat::Unknown},
        {"header cut short", Riff(Chunk("fmt ", Fmt(1, 1, 8000, 16))).substr(0, 30), QAudioFormat::Unknown},
        {"empty", "", QAudioFormat::Unknown},
    };
    for (const auto& c : cases) {
        const auto found = FindWaveSamples(QByteArray::fromStdString(c.file));
        if (c.format == QAudioFormat::Unknown) {
            EXPECT_FALSE(found) << c.name;
            continue;
        }
        ASSERT_TRUE(found) << c.name;
        EXPECT_EQ(found->format.sampleFormat(), c.format) << c.name;
        EXPECT_EQ(found->format.channelCount(), c.channels) << c.name;
        EXPECT_EQ(found->format.sampleRate(), c.rate) << c.name;
        EXPECT_EQ(found->offset, c.offset) << c.name;
        EXPECT_EQ(found->size, c.size) << c.name;
    }
}

// A sound server that takes connections and then says nothing, until it is destroyed.
class TSilentServer {
public:
    explicit TSilentServer(const std::string& path)
    {
        m_listen = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(m_listen, 8) != 0)
            std::perror("silent server");
        if (pipe(m_wake) != 0)
            std::perror("silent server");
        m_thread = std::thread([this] { Serve(); });
    }
    ~TSilentServer()
    {
        const char stop = 0;
        (void)!write(m_wake[1], &stop, 1);
        m_thread.join();
        for (int fd : {m_listen, m_wake[0], m_wake[1]})
            close(fd);
    }
    bool Connected() const { return m_connected; }
    bool ClientGaveUp() const { return m_gaveUp; }

private:
    void Serve()
    {
        std::vector<pollfd> fds{{m_wake[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
        while (poll(fds.data(), fds.size(), -1) > 0 && !(fds[0].revents & POLLIN)) {
            for (std::size_t i = 2; i < fds.size(); ++i) {
                char buffer[4096];
                if ((fds[i].revents & (POLLIN | POLLHUP)) && read(fds[i].fd, buffer, sizeof buffer) <= 0) {
                    m_gaveUp = true;
                    fds[i].fd = -1; // a negative descriptor is skipped by poll
                }
            }
            if (fds[1].revents & POLLIN) {
                fds.push_back({accept(m_listen, nullptr, nullptr), POLLIN, 0});
                m_connected = true;
            }
        }
        for (std::size_t i = 2; i < fds.size(); ++i)
            if (fds[i].fd >= 0)
                close(fds[i].fd);
    }

    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_gaveUp{false};
    std::thread m_thread;
};

constexpr const char* StuckServerVariable = "RODER_TEST_STUCK_SOUND_SERVER";

// Playing, stopping and ending the player while the server has not said a word: none of it
// may wait for the server. Runs in a process of its own, so that the sound server is looked
// up anew, at the silent one.
TEST(WavePlayer, NeverWaitsForASoundServerThatDoesNotAnswer)
{
    const char* socketPath = std::getenv(StuckServerVariable);
    if (!socketPath) {
        QTemporaryDir folder;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString path = folder.filePath(QStringLiteral("native"));
        environment.insert(QString::fromLatin1(StuckServerVariable), path);
        environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + path);
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=WavePlayer.NeverWaitsForASoundServerThatDoesNotAnswer")});
        ASSERT_TRUE(child.waitForFinished(120000));
        EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
        return;
    }

    TSilentServer server(socketPath);
    QTemporaryDir folder;
    const QString wave = folder.filePath(QStringLiteral("menu2.wav"));
    std::ofstream(wave.toStdString(), std::ios::binary) << synthetic::SyntheticMenuWave();
    auto player = std::make_unique<TWavePlayer>();
    player->Load(wave);
    player->PlayLooped();
    // The output is now asking the server, from its own thread.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.Connected(); }, 20000));
    player->Stop();
    player->PlayLooped();
    player.reset();
    // Everything came back while the server was still keeping the client waiting.
    EXPECT_TRUE(server.Connected());
    EXPECT_FALSE(server.ClientGaveUp());
    // The output's thread may still be waiting in the server's client library; leave without
    // tearing down what it uses.
    std::fflush(stdout);
    std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
}

} // namespace
} // namespace roder
#endif
