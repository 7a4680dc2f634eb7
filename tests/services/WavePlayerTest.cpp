// The menu sound on Linux: where the samples of a wave file lie, that the windows never
// wait for the sound server, and that the sound loops through a real one.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <poll.h>
#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "services/TWavePlayer.h"
#include "tools/SyntheticGame.h"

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
        std::optional<TSampleFormat> format; // none: nothing to play
        int channels = 0, rate = 0;
        qsizetype offset = 0, size = 0;
    } cases[] = {
        {"the game's own kind", synthetic::SyntheticMenuWave(), TSampleFormat::Int16, 1, 22050, 44, 22050},
        {"8-bit stereo", Riff(Chunk("fmt ", Fmt(1, 2, 11025, 8)) + Chunk("data", pcm)), TSampleFormat::UInt8, 2, 11025,
         44, 100},
        {"32-bit integer", Riff(Chunk("fmt ", Fmt(1, 1, 8000, 32)) + Chunk("data", pcm)), TSampleFormat::Int32, 1, 8000,
         44, 100},
        {"float", Riff(Chunk("fmt ", Fmt(3, 1, 48000, 32)) + Chunk("data", pcm)), TSampleFormat::Float, 1, 48000, 44,
         100},
        {"extensible PCM", Riff(Chunk("fmt ", Extensible(1, 2, 44100, 16)) + Chunk("data", pcm)), TSampleFormat::Int16,
         2, 44100, 68, 100},
        {"odd chunk before, padded",
         Riff(Chunk("LIST", "abc") + std::string(1, '\0') + Chunk("fmt ", Fmt(1, 1, 8000, 16)) + Chunk("data", pcm)),
         TSampleFormat::Int16, 1, 8000, 56, 100},
        {"data cut short: whole frames of what is there",
         Riff(Chunk("fmt ", Fmt(1, 2, 8000, 16)) + Chunk("data", pcm.substr(0, 98), 4000)), TSampleFormat::Int16, 2,
         8000, 44, 96},
        {"not RIFF", "RIFX" + Riff("").substr(4), std::nullopt},
        {"not WAVE", "RIFF" + U32(4) + "AVI ", std::nullopt},
        {"compressed", Riff(Chunk("fmt ", Fmt(2, 1, 8000, 4)) + Chunk("data", pcm)), std::nullopt},
        {"24-bit", Riff(Chunk("fmt ", Fmt(1, 1, 8000, 24)) + Chunk("data", pcm)), std::nullopt},
        {"extensible, compressed", Riff(Chunk("fmt ", Extensible(2, 1, 8000, 16)) + Chunk("data", pcm)), std::nullopt},
        {"frame size that does not match",
         Riff(Chunk("fmt ", Fmt(1, 2, 8000, 16).replace(12, 2, U16(3))) + Chunk("data", pcm)), std::nullopt},
        {"no channels", Riff(Chunk("fmt ", Fmt(1, 0, 8000, 16)) + Chunk("data", pcm)), std::nullopt},
        {"short fmt", Riff(Chunk("fmt ", Fmt(1, 1, 8000, 16).substr(0, 14)) + Chunk("data", pcm)), std::nullopt},
        {"no data", Riff(Chunk("fmt ", Fmt(1, 1, 8000, 16))), std::nullopt},
        {"empty data", Riff(Chunk("fmt ", Fmt(1, 1, 8000, 16)) + Chunk("data", "")), std::nullopt},
        {"data before fmt", Riff(Chunk("data", pcm) + Chunk("fmt ", Fmt(1, 1, 8000, 16))), std::nullopt},
        {"header cut short", Riff(Chunk("fmt ", Fmt(1, 1, 8000, 16))).substr(0, 30), std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto found = FindWaveSamples(QByteArray::fromStdString(c.file));
        if (!c.format) {
            EXPECT_FALSE(found) << c.name;
            continue;
        }
        ASSERT_TRUE(found) << c.name;
        EXPECT_EQ(found->format.sample, *c.format) << c.name;
        EXPECT_EQ(found->format.channels, c.channels) << c.name;
        EXPECT_EQ(found->format.rate, c.rate) << c.name;
        EXPECT_EQ(found->offset, c.offset) << c.name;
        EXPECT_EQ(found->size, c.size) << c.name;
    }
}

// Runs the calling test again in a process of its own whose sound server is `server` (the
// client library looks it up anew there, away from the machine's own), and checks that it
// passed. False in this process, true in that one.
constexpr const char* ChildVariable = "RODER_TEST_SOUND_CHILD";
constexpr const char* ServerPidVariable = "RODER_TEST_SOUND_SERVER_PID";

bool RunsInChild(const QString& server, const QString& serverPid = {})
{
    if (qEnvironmentVariableIsSet(ChildVariable))
        return true;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
    environment.insert(QStringLiteral("PULSE_SERVER"), server);
    environment.insert(QString::fromLatin1(ServerPidVariable), serverPid);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()))});
    EXPECT_TRUE(child.waitForFinished(120000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
    return false;
}

QString MenuWave(const QTemporaryDir& folder)
{
    const QString wave = folder.filePath(QStringLiteral("menu2.wav"));
    std::ofstream(wave.toStdString(), std::ios::binary) << synthetic::SyntheticMenuWave();
    return wave;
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
    int Connections() const { return m_connections; }
    // Every client that came has hung up again.
    bool AllGone() const { return m_connections > 0 && m_closed == m_connections; }

private:
    void Serve()
    {
        std::vector<pollfd> fds{{m_wake[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
        while (poll(fds.data(), fds.size(), -1) > 0 && !(fds[0].revents & POLLIN)) {
            for (std::size_t i = 2; i < fds.size(); ++i) {
                char buffer[4096];
                if ((fds[i].revents & (POLLIN | POLLHUP)) && read(fds[i].fd, buffer, sizeof buffer) <= 0) {
                    close(fds[i].fd);
                    fds[i].fd = -1; // a negative descriptor is skipped by poll
                    ++m_closed;
                }
            }
            if (fds[1].revents & POLLIN) {
                fds.push_back({accept(m_listen, nullptr, nullptr), POLLIN, 0});
                ++m_connections;
            }
        }
        for (std::size_t i = 2; i < fds.size(); ++i)
            if (fds[i].fd >= 0)
                close(fds[i].fd);
    }

    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    std::atomic<int> m_connections{0};
    std::atomic<int> m_closed{0};
    std::thread m_thread;
};

// Playing, stopping and ending the player while the server has not said a word: none of it
// may wait for the server, and the end lets go of it.
TEST(WavePlayer, NeverWaitsForASoundServerThatDoesNotAnswer)
{
    QTemporaryDir folder;
    if (!RunsInChild(QStringLiteral("unix:") + folder.filePath(QStringLiteral("native"))))
        return;

    TSilentServer server(qEnvironmentVariable("PULSE_SERVER").mid(5).toStdString());
    auto player = std::make_unique<TWavePlayer>();
    player->Load(MenuWave(folder));
    player->PlayLooped();
    // The output is now asking the server, from its own thread.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.Connections() > 0; }, 20000));
    player->Stop();
    player->PlayLooped();
    EXPECT_FALSE(player->Playing());
    player.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.AllGone(); }, 20000)) << server.Connections();
}

// A real sound server of the test's own, with a null output so that sound really flows, or
// with no output at all. It runs in an environment of its own, the same from a desktop's
// terminal, over ssh and in CI: no display and no session bus, whose one server name a
// desktop's sound server or a test running beside this one would already hold.
class TPrivateServer {
public:
    explicit TPrivateServer(bool withOutput = true)
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (program.isEmpty())
            return;
        m_installed = true;
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
        for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"})
            environment.insert(QString::fromLatin1(name), m_folder.path());
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList arguments{QStringLiteral("-n"),
                              QStringLiteral("--daemonize=no"),
                              QStringLiteral("--exit-idle-time=-1"),
                              QStringLiteral("--use-pid-file=no"),
                              QStringLiteral("--log-level=error"),
                              QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") + Socket()};
        if (withOutput)
            arguments << QStringLiteral("--load=module-null-sink");
        m_process.start(program, arguments);
        m_started = m_process.waitForStarted(20000) &&
                    QTest::qWaitFor(
                        [&] { return QFileInfo::exists(Socket()) || m_process.state() != QProcess::Running; }, 20000) &&
                    m_process.state() == QProcess::Running;
    }
    ~TPrivateServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(20000);
        }
    }
    bool Installed() const { return m_installed; }
    bool Started() const { return m_started; }
    QString Address() const { return QStringLiteral("unix:") + Socket(); }
    QString Pid() const { return QString::number(m_process.processId()); }

private:
    QString Socket() const { return m_folder.filePath(QStringLiteral("native")); }

    QTemporaryDir m_folder;
    QProcess m_process;
    bool m_installed = false;
    bool m_started = false;
};

// Runs the calling test again in a child whose sound server is a private one: false here
// (skipped without pulseaudio; failed when it is there but does not start), true in the child.
bool RunsWithPrivateServer(bool withOutput = true)
{
    if (qEnvironmentVariableIsSet(ChildVariable))
        return true;
    TPrivateServer server(withOutput);
    if (server.Started())
        RunsInChild(server.Address(), server.Pid());
    else if (server.Installed())
        ADD_FAILURE() << "the test's own pulseaudio did not start";
    else
        [] { GTEST_SKIP() << "no pulseaudio to run"; }();
    return false;
}

struct TSinkInput {
    std::string name;
    std::string pid;
    bool corked = false;
};

// The server's sink inputs of this process, asked over a connection of the test's own.
std::optional<std::vector<TSinkInput>> OurSinkInputs()
{
    struct TQuery {
        std::vector<TSinkInput> found;
        bool done = false;
        bool failed = false;
    } query;
    pa_mainloop* loop = pa_mainloop_new();
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "roder test");
    pa_operation* operation = nullptr;
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!query.done && std::chrono::steady_clock::now() < deadline &&
               PA_CONTEXT_IS_GOOD(pa_context_get_state(context))) {
            if (!operation && pa_context_get_state(context) == PA_CONTEXT_READY)
                operation = pa_context_get_sink_input_info_list(
                    context,
                    [](pa_context*, const pa_sink_input_info* info, int last, void* data) {
                        auto* q = static_cast<TQuery*>(data);
                        if (last) {
                            q->done = true;
                            q->failed = last < 0;
                            return;
                        }
                        const char* pid = pa_proplist_gets(info->proplist, PA_PROP_APPLICATION_PROCESS_ID);
                        if (pid && std::to_string(getpid()) == pid)
                            q->found.push_back({info->name ? info->name : "", pid, info->corked != 0});
                    },
                    &query);
            pa_mainloop_prepare(loop, 100000);
            pa_mainloop_poll(loop);
            pa_mainloop_dispatch(loop);
        }
    }
    if (operation)
        pa_operation_unref(operation);
    pa_context_disconnect(context);
    pa_context_unref(context);
    pa_mainloop_free(loop);
    if (!query.done || query.failed)
        return std::nullopt;
    return query.found;
}

TEST(WavePlayer, LoopsThroughASoundServerUntilStopped)
{
    if (!RunsWithPrivateServer())
        return;

    QTemporaryDir folder;
    TWavePlayer player;
    player.Load(MenuWave(folder));
    const auto samples = static_cast<std::uint64_t>(FindWaveSamples(player.Data())->size);
    player.PlayLooped();
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.Playing(); }, 20000));
    // Fed as the server plays it: more than the whole file means it came round again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.BytesFed() > 2 * samples; }, 20000)) << player.BytesFed();
    auto inputs = OurSinkInputs();
    ASSERT_TRUE(inputs);
    ASSERT_EQ(inputs->size(), 1u);
    EXPECT_EQ(inputs->front().name, "menu sound");
    EXPECT_FALSE(inputs->front().corked);

    player.Stop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return OurSinkInputs() && OurSinkInputs()->empty(); }, 20000));
    EXPECT_FALSE(player.Playing());

    player.PlayLooped(); // from the start again
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.Playing(); }, 20000));
    EXPECT_LE(player.BytesFed(), samples); // counted afresh
    inputs = OurSinkInputs();
    ASSERT_TRUE(inputs);
    EXPECT_EQ(inputs->size(), 1u);
}

// The server dies while the sound plays: silence from then on, also when asked to play
// again with no server there, and no crash.
TEST(WavePlayer, SilentOnceTheSoundServerIsGone)
{
    if (!RunsWithPrivateServer())
        return;

    QTemporaryDir folder;
    TWavePlayer player;
    player.Load(MenuWave(folder));
    player.PlayLooped();
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.Playing(); }, 20000));
    ASSERT_EQ(kill(qEnvironmentVariableIntValue(ServerPidVariable), SIGKILL), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.Outcome() == TPlayOutcome::GaveUp; }, 20000));
    const std::uint64_t fed = player.BytesFed();
    QTest::qWait(300);
    EXPECT_EQ(player.BytesFed(), fed);

    player.PlayLooped(); // nobody listens at the address any more
    EXPECT_NE(player.Outcome(), TPlayOutcome::Playing);
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.Outcome() == TPlayOutcome::GaveUp; }, 20000));
    EXPECT_EQ(player.BytesFed(), 0u);
    player.Stop();
    EXPECT_EQ(player.Outcome(), TPlayOutcome::Stopped);
}

// A server without any output refuses the stream: silence, and the player still ends.
TEST(WavePlayer, SilentWhenTheServerHasNoOutput)
{
    if (!RunsWithPrivateServer(false))
        return;

    QTemporaryDir folder;
    auto player = std::make_unique<TWavePlayer>();
    player->Load(MenuWave(folder));
    player->PlayLooped();
    // The server is asked, and refuses: a player that never got to ask would stay pending.
    EXPECT_TRUE(QTest::qWaitFor([&] { return player->Outcome() == TPlayOutcome::GaveUp; }, 20000));
    EXPECT_EQ(player->BytesFed(), 0u);
    player.reset();
}

} // namespace
} // namespace roder
#endif
