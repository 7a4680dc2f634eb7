#pragma once
// The menu sound: the whole wave file is read into memory once, then its samples are played
// from there in an endless loop through the sound server's client library, which is loaded
// when first needed (or prepared), not with the program: it and what it pulls in would
// otherwise hold up the first window. All talk with
// the server happens on the library's own thread: finding the server and opening a stream
// can take long or never end (a server that does not answer), and the windows must not wait
// for it. Without a server or an output, with a file whose samples the server cannot take,
// or after the server went away, or without the library, it stays silent; there is no
// fall-back sound.
#include <QByteArray>

#include <memory>
#include <optional>

#include "services/Services.h"

namespace roder {

enum class TSampleFormat { UInt8, Int16, Int32, Float };

struct TWaveFormat {
    TSampleFormat sample = TSampleFormat::Int16;
    int channels = 0;
    int rate = 0;
};

// Where a wave file's samples lie, and their format.
struct TWaveSamples {
    TWaveFormat format;
    qsizetype offset = 0; // of the first sample in the file's bytes
    qsizetype size = 0;   // whole frames only
};

// Reads the RIFF header: integer PCM of 8, 16 or 32 bits or 32-bit float, plain or extensible.
// Nothing for anything else (compressed, 24-bit, broken or truncated headers, no samples).
std::optional<TWaveSamples> FindWaveSamples(const QByteArray& file);

// What became of the last PlayLooped.
enum class TPlayOutcome {
    Stopped, // nothing asked for: never played, or stopped since
    Pending, // asking the server
    Playing, // the server has taken the stream and is being fed from the samples
    GaveUp,  // silent until the next PlayLooped: nothing to play, no server, no output, a
             // format it refuses, or it went away
};

class TSoundOutput;

class TWavePlayer : public IWavePlayer {
public:
    TWavePlayer();
    ~TWavePlayer() override; // returns at once, even while the server keeps the output waiting
    TWavePlayer(const TWavePlayer&) = delete;
    TWavePlayer& operator=(const TWavePlayer&) = delete;

    void Load(const QString& path) override; // throws TRoderError "Cannot open file <path>"
    void PlayLooped() override;              // returns at once; the output starts on its own thread
    void Stop() override;                    // likewise
    void Prepare() override;                 // loads the client library on a thread of its own

    const QByteArray& Data() const { return m_data; }
    TPlayOutcome Outcome() const;
    bool Playing() const { return Outcome() == TPlayOutcome::Playing; }
    // Bytes of samples handed to the server since the last PlayLooped, loops included.
    std::uint64_t BytesFed() const;

private:
    QByteArray m_data;
    TSoundOutput* m_output = nullptr; // shared with the output's thread, which ends it
    bool m_nothingToPlay = false;     // the last PlayLooped found no samples the output takes
};

} // namespace roder
