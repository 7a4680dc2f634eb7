#include "services/TWavePlayer.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <pulse/context.h>
#include <pulse/proplist.h>
#include <pulse/sample.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace roder {

namespace {

// The client library's calls, found in it once it is loaded. Named as the library names them,
// so the code below reads as if linked to it.
#define RODER_PULSE_CALLS(X)                                                                                           \
    X(pa_channel_map_init_extend)                                                                                      \
    X(pa_context_connect)                                                                                              \
    X(pa_context_disconnect)                                                                                           \
    X(pa_context_get_state)                                                                                            \
    X(pa_context_new_with_proplist)                                                                                    \
    X(pa_context_set_state_callback)                                                                                   \
    X(pa_context_unref)                                                                                                \
    X(pa_mainloop_api_once)                                                                                            \
    X(pa_proplist_free)                                                                                                \
    X(pa_proplist_new)                                                                                                 \
    X(pa_proplist_sets)                                                                                                \
    X(pa_stream_connect_playback)                                                                                      \
    X(pa_stream_disconnect)                                                                                            \
    X(pa_stream_get_state)                                                                                             \
    X(pa_stream_new)                                                                                                   \
    X(pa_stream_set_state_callback)                                                                                    \
    X(pa_stream_set_write_callback)                                                                                    \
    X(pa_stream_unref)                                                                                                 \
    X(pa_stream_write)                                                                                                 \
    X(pa_threaded_mainloop_free)                                                                                       \
    X(pa_threaded_mainloop_get_api)                                                                                    \
    X(pa_threaded_mainloop_new)                                                                                        \
    X(pa_threaded_mainloop_set_name)                                                                                   \
    X(pa_threaded_mainloop_start)                                                                                      \
    X(pa_usec_to_bytes)

#define RODER_PULSE_POINTER(name) decltype(&::name) name = nullptr;
RODER_PULSE_CALLS(RODER_PULSE_POINTER)
#undef RODER_PULSE_POINTER

// Loads the library and finds its calls, once; false when it or one of them is missing.
bool LoadPulse()
{
    static std::once_flag once;
    static bool loaded = false;
    std::call_once(once, [] {
        void* library = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return;
        bool all = true;
#define RODER_PULSE_FIND(name)                                                                                         \
    name = reinterpret_cast<decltype(name)>(dlsym(library, #name));                                                    \
    all = all && name;
        RODER_PULSE_CALLS(RODER_PULSE_FIND)
#undef RODER_PULSE_FIND
        loaded = all; // the library stays for the rest of the run
    });
    return loaded;
}

// How long the end of the player waits for the output to let go of the server. Closing a
// connection takes no time; only an output stuck in a blocking call of the client library
// (a name lookup, say) makes it wait this long, and it is then left to end with the process.
constexpr auto ShutdownWait = std::chrono::milliseconds(250);

// What the server is asked to hold ahead of the listener: short enough that little of the
// shared memory pool is ever touched, long enough not to underrun on a busy machine.
constexpr pa_usec_t BufferUs = 250'000;

std::uint32_t Le(const QByteArray& bytes, qsizetype at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::optional<TSampleFormat> SampleFormat(std::uint32_t tag, std::uint32_t bits)
{
    constexpr std::uint32_t Pcm = 1, Float = 3;
    if (tag == Pcm && bits == 8)
        return TSampleFormat::UInt8;
    if (tag == Pcm && bits == 16)
        return TSampleFormat::Int16;
    if (tag == Pcm && bits == 32)
        return TSampleFormat::Int32;
    if (tag == Float && bits == 32)
        return TSampleFormat::Float;
    return std::nullopt;
}

using TPulseSamples = pa_sample_spec; // the library's name for rate, channels and format

pa_sample_format_t PulseFormat(TSampleFormat format)
{
    switch (format) {
    case TSampleFormat::UInt8:
        return PA_SAMPLE_U8;
    case TSampleFormat::Int16:
        return PA_SAMPLE_S16LE;
    case TSampleFormat::Int32:
        return PA_SAMPLE_S32LE;
    case TSampleFormat::Float:
        return PA_SAMPLE_FLOAT32LE;
    }
    return PA_SAMPLE_INVALID;
}

struct TSound {
    QByteArray file;
    TWaveSamples samples;
};

} // namespace

// The connection to the sound server. The windows only post what they want and wake the
// client library's thread through a pipe; they never take the library's lock, which its
// thread may hold while it waits. Everything below the request lives on that thread.
class TSoundOutput {
public:
    static TSoundOutput* Start()
    {
        if (!LoadPulse())
            return nullptr;
        auto* output = new TSoundOutput;
        if (!output->Begin()) {
            output->Free();
            return nullptr;
        }
        return output;
    }

    void Want(std::optional<TSound> sound)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_outcome = sound ? TPlayOutcome::Pending : TPlayOutcome::Stopped;
            m_wanted = std::move(sound);
            ++m_wantedId;
        }
        Wake();
    }

    // Ends the output; it frees itself once its thread has let go of the server.
    void Close()
    {
        std::unique_lock lock(m_mutex);
        m_closing = true;
        lock.unlock();
        Wake();
        lock.lock();
        if (!m_ended.wait_for(lock, ShutdownWait, [this] { return m_done; }))
            return; // stuck in the library: left to the end of the process
        lock.unlock();
        Free();
    }

    TPlayOutcome Outcome()
    {
        const std::lock_guard lock(m_mutex);
        return m_outcome;
    }

    std::atomic<std::uint64_t> fed{0};

private:
    TSoundOutput() = default;
    ~TSoundOutput() = default;

    bool Begin()
    {
        if (pipe2(m_wake, O_NONBLOCK | O_CLOEXEC) != 0)
            return false;
        m_loop = pa_threaded_mainloop_new();
        if (!m_loop)
            return false;
        pa_threaded_mainloop_set_name(m_loop, "menu sound");
        m_api = pa_threaded_mainloop_get_api(m_loop);
        // Set up before the thread runs, so without its lock.
        m_api->io_new(m_api, m_wake[0], PA_IO_EVENT_INPUT, &OnWake, this);
        return pa_threaded_mainloop_start(m_loop) == 0;
    }

    void Free()
    {
        if (m_loop)
            pa_threaded_mainloop_free(m_loop); // its thread has ended or is about to
        for (int fd : m_wake)
            if (fd >= 0)
                close(fd);
        delete this;
    }

    void Wake()
    {
        const char byte = 0;
        (void)!write(m_wake[1], &byte, 1); // a full pipe wakes the thread all the same
    }

    // ------------------------------------------------------------ on the library's thread

    static void OnWake(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* self)
    {
        char bytes[64];
        while (read(fd, bytes, sizeof bytes) > 0) {
        }
        static_cast<TSoundOutput*>(self)->Apply();
    }

    // Brings the connection in line with what the windows want.
    void Apply()
    {
        std::unique_lock lock(m_mutex);
        if (m_closing) {
            lock.unlock();
            DropContext();
            m_api->quit(m_api, 0);
            lock.lock();
            m_done = true;
            m_ended.notify_all();
            return;
        }
        if (m_wantedId != m_currentId) {
            DropStream();
            m_current = m_wanted;
            m_currentId = m_wantedId;
            m_at = 0;
            fed = 0;
        }
        lock.unlock();
        if (!m_current || m_gaveUpId == m_currentId) {
            DropContext(); // stopped or silent: nothing more to say to the server
            return;
        }
        if (!m_context)
            Connect();
        else if (!m_stream && pa_context_get_state(m_context) == PA_CONTEXT_READY)
            OpenStream();
    }

    // Apply on the next turn of the loop, not from inside one of the library's callbacks,
    // where letting go of the context or stream that called would pull it from under it.
    void Later()
    {
        pa_mainloop_api_once(
            m_api, [](pa_mainloop_api*, void* self) { static_cast<TSoundOutput*>(self)->Apply(); }, this);
    }

    // Of the sound being played; a newer request has its own, from Want.
    void Report(TPlayOutcome outcome)
    {
        const std::lock_guard lock(m_mutex);
        if (m_currentId == m_wantedId)
            m_outcome = outcome;
    }

    // Silent until the next play: no server, no output, a format it refuses, or it went away.
    void GiveUp()
    {
        m_gaveUpId = m_currentId;
        Report(TPlayOutcome::GaveUp);
        Later();
    }

    void Connect()
    {
        // The samples go through the socket: over shared memory, every block the server held a
        // little longer than the others kept one more page of the pool in the process for good.
        pa_proplist* properties = pa_proplist_new();
        pa_proplist_sets(properties, PA_PROP_CONTEXT_FORCE_DISABLE_SHM, "yes");
        m_context = pa_context_new_with_proplist(m_api, "Korvane Control Panel", properties);
        pa_proplist_free(properties);
        if (!m_context) {
            GiveUp();
            return;
        }
        pa_context_set_state_callback(m_context, &OnContextState, this);
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            GiveUp();
    }

    static void OnContextState(pa_context* context, void* self)
    {
        auto* output = static_cast<TSoundOutput*>(self);
        const pa_context_state_t state = pa_context_get_state(context);
        if (state == PA_CONTEXT_READY)
            output->Later();
        else if (!PA_CONTEXT_IS_GOOD(state))
            output->GiveUp();
    }

    void OpenStream()
    {
        const TWaveFormat& format = m_current->samples.format;
        const TPulseSamples samples{PulseFormat(format.sample), static_cast<std::uint32_t>(format.rate),
                                    static_cast<std::uint8_t>(std::min(format.channels, 255))};
        pa_channel_map map;
        if (format.channels > static_cast<int>(PA_CHANNELS_MAX) ||
            !pa_channel_map_init_extend(&map, samples.channels, PA_CHANNEL_MAP_WAVEEX)) {
            GiveUp();
            return;
        }
        // A rate or format the library cannot take makes no stream: silent, like no server.
        m_stream = pa_stream_new(m_context, "menu sound", &samples, &map);
        if (!m_stream) {
            GiveUp();
            return;
        }
        pa_stream_set_state_callback(m_stream, &OnStreamState, this);
        pa_stream_set_write_callback(m_stream, &OnWritable, this);
        const auto length = static_cast<std::uint32_t>(pa_usec_to_bytes(BufferUs, &samples));
        const pa_buffer_attr buffer{static_cast<std::uint32_t>(-1), length, static_cast<std::uint32_t>(-1),
                                    static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(-1)};
        if (pa_stream_connect_playback(m_stream, nullptr, &buffer, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0)
            GiveUp();
    }

    static void OnStreamState(pa_stream* stream, void* self)
    {
        auto* output = static_cast<TSoundOutput*>(self);
        const pa_stream_state_t state = pa_stream_get_state(stream);
        if (state == PA_STREAM_READY)
            output->Report(TPlayOutcome::Playing);
        else if (!PA_STREAM_IS_GOOD(state))
            output->GiveUp();
    }

    // The samples, given out over and over, as much as the server asks for.
    static void OnWritable(pa_stream* stream, std::size_t bytes, void* self)
    {
        auto* output = static_cast<TSoundOutput*>(self);
        const TWaveSamples& samples = output->m_current->samples;
        const char* begin = output->m_current->file.constData() + samples.offset;
        while (bytes > 0) {
            const auto n = std::min<std::size_t>(bytes, static_cast<std::size_t>(samples.size - output->m_at));
            if (pa_stream_write(stream, begin + output->m_at, n, nullptr, 0, PA_SEEK_RELATIVE) < 0)
                return; // the stream is failing; its state says so next
            output->m_at = (output->m_at + static_cast<qsizetype>(n)) % samples.size;
            output->fed += n;
            bytes -= n;
        }
    }

    void DropStream()
    {
        if (!m_stream)
            return;
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_set_write_callback(m_stream, nullptr, nullptr);
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }

    void DropContext()
    {
        DropStream();
        if (!m_context)
            return;
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }

    pa_threaded_mainloop* m_loop = nullptr;
    pa_mainloop_api* m_api = nullptr;
    int m_wake[2] = {-1, -1};

    // What the windows want; also read by the library's thread.
    std::mutex m_mutex;
    std::condition_variable m_ended;
    std::optional<TSound> m_wanted;
    unsigned m_wantedId = 0;
    bool m_closing = false;
    bool m_done = false;
    TPlayOutcome m_outcome = TPlayOutcome::Stopped; // of the wanted sound

    // The library's thread only.
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    std::optional<TSound> m_current;
    unsigned m_currentId = 0;
    unsigned m_gaveUpId = 0;
    qsizetype m_at = 0;
};

std::optional<TWaveSamples> FindWaveSamples(const QByteArray& file)
{
    const qsizetype end = file.size();
    if (end < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        return std::nullopt;
    std::optional<TWaveFormat> format;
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
            format = TWaveFormat{*sampleFormat, static_cast<int>(channels), static_cast<int>(rate)};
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
    if (m_output)
        m_output->Close();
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
    if (samples && !m_output)
        m_output = TSoundOutput::Start();
    m_nothingToPlay = !samples || !m_output; // silent
    if (!m_nothingToPlay)
        m_output->Want(TSound{m_data, *samples});
}

void TWavePlayer::Prepare()
{
    std::thread(LoadPulse).detach(); // PlayLooped waits for it, should it come first
}

void TWavePlayer::Stop()
{
    m_nothingToPlay = false;
    if (m_output)
        m_output->Want(std::nullopt);
}

TPlayOutcome TWavePlayer::Outcome() const
{
    if (m_nothingToPlay)
        return TPlayOutcome::GaveUp;
    return m_output ? m_output->Outcome() : TPlayOutcome::Stopped;
}

std::uint64_t TWavePlayer::BytesFed() const
{
    return m_output ? m_output->fed.load() : 0;
}

} // namespace roder
