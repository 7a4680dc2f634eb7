#include "services/TWavePlayer.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QDeadlineTimer>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <memory>

namespace roder {

namespace {

// How long the end of the program waits for the output to close; a server that does not
// answer is not waited for longer, the output then ends with the process.
constexpr int ShutdownWaitMs = 1000;

std::uint32_t Le(const QByteArray& bytes, qsizetype at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::optional<QAudioFormat::SampleFormat> SampleFormat(std::uint32_t tag, std::uint32_t bits)
{
    constexpr std::uint32_t Pcm = 1, Float = 3;
    if (tag == Pcm && bits == 8)
        return QAudioFormat::UInt8;
    if (tag == Pcm && bits == 16)
        return QAudioFormat::Int16;
    if (tag == Pcm && bits == 32)
        return QAudioFormat::Int32;
    if (tag == Float && bits == 32)
        return QAudioFormat::Float;
    return std::nullopt;
}

// The samples, given out over and over: the sink pulls from it and never comes to an end.
class TLoopDevice : public QIODevice {
public:
    TLoopDevice(QByteArray file, const TWaveSamples& samples, QObject* parent)
        : QIODevice(parent), m_file(std::move(file)), m_begin(samples.offset), m_size(samples.size)
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_size + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        qint64 done = 0;
        while (done < maxSize) {
            const qint64 n = std::min(maxSize - done, m_size - m_at);
            std::memcpy(data + done, m_file.constData() + m_begin + m_at, static_cast<std::size_t>(n));
            done += n;
            m_at = (m_at + n) % m_size;
        }
        return done;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_file;
    qint64 m_begin;
    qint64 m_size;
    qint64 m_at = 0;
};

} // namespace

// Lives on the player's thread; everything it does may wait on the sound server.
class TSoundOutput : public QObject {
public:
    void Play(const QByteArray& file, const TWaveSamples& samples)
    {
        Stop();
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return; // nowhere to play it: silent
        m_source = std::make_unique<TLoopDevice>(file, samples, nullptr);
        m_sink = std::make_unique<QAudioSink>(device, samples.format);
        m_sink->start(m_source.get());
    }
    void Stop()
    {
        if (m_sink)
            m_sink->stop();
        m_sink.reset(); // before the samples it reads
        m_source.reset();
    }

private:
    std::unique_ptr<TLoopDevice> m_source;
    std::unique_ptr<QAudioSink> m_sink;
};

std::optional<TWaveSamples> FindWaveSamples(const QByteArray& file)
{
    const qsizetype end = file.size();
    if (end < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        return std::nullopt;
    std::optional<QAudioFormat> format;
    std::uint32_t frame = 0;
    for (qsizetype at = 12; at + 8 <= end;) {
        const QByteArray id = file.mid(at, 4);
        const qsizetype body = at + 8;
        const qsizetype size = std::min<qsizetype>(Le(file, at + 4, 4), end - body);
        if (id == "fmt ") {
            if (size < 16)
                return std::nullopt;
            std::uint32_t tag = Le(file, body, 2);
            const std::uint32_t channels = Le(file, body + 2, 2);
            const std::uint32_t rate = Le(file, body + 4, 4);
            frame = Le(file, body + 12, 2);
            const std::uint32_t bits = Le(file, body + 14, 2);
            constexpr std::uint32_t Extensible = 0xFFFE;
            if (tag == Extensible && size >= 40)
                tag = Le(file, body + 24, 2); // the sub-format's leading code
            const auto sampleFormat = SampleFormat(tag, bits);
            if (!sampleFormat || channels == 0 || rate == 0 || frame != channels * bits / 8)
                return std::nullopt;
            format.emplace();
            format->setSampleFormat(*sampleFormat);
            format->setChannelCount(static_cast<int>(channels));
            format->setSampleRate(static_cast<int>(rate));
        } else if (id == "data" && format) {
            const qsizetype whole = size - size % frame;
            if (whole == 0)
                return std::nullopt;
            return TWaveSamples{*format, body, whole};
        }
        at = body + size + (size & 1); // chunks are padded to an even length
    }
    return std::nullopt;
}

TWavePlayer::TWavePlayer() = default;

TWavePlayer::~TWavePlayer()
{
    if (!m_thread)
        return;
    QMetaObject::invokeMethod(
        m_output,
        [output = m_output] {
            output->Stop();
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    if (m_thread->wait(QDeadlineTimer(ShutdownWaitMs)))
        delete m_thread; // the output went with the thread's end
}

void TWavePlayer::Load(const QString& path)
{
    QByteArray data = ReadSoundFile(path); // before Stop: a failed load leaves the sound playing
    Stop();
    m_data = std::move(data);
}

void TWavePlayer::PlayLooped()
{
    const std::optional<TWaveSamples> samples = FindWaveSamples(m_data);
    if (!samples)
        return; // nothing the output could play: silent
    if (!m_thread) {
        m_thread = new QThread;
        m_thread->setObjectName(QStringLiteral("menu sound"));
        m_output = new TSoundOutput;
        m_output->moveToThread(m_thread);
        QObject::connect(m_thread, &QThread::finished, m_output, &QObject::deleteLater);
        m_thread->start();
    }
    QMetaObject::invokeMethod(
        m_output, [output = m_output, data = m_data, s = *samples] { output->Play(data, s); }, Qt::QueuedConnection);
}

void TWavePlayer::Stop()
{
    if (m_output)
        QMetaObject::invokeMethod(
            m_output, [output = m_output] { output->Stop(); }, Qt::QueuedConnection);
}

} // namespace roder
