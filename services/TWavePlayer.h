#pragma once
// The menu sound: the whole wave file is read into memory once, then its samples are played
// from there in an endless loop. The audio output lives on a thread of its own: finding the
// sound server and opening a stream can take long or never end (a server that does not
// answer), and the windows must not wait for it. Without an audio output, or with a file
// whose samples the output cannot take, it stays silent; there is no fall-back sound.
#include <QAudioFormat>
#include <QByteArray>

#include <optional>

#include "services/Services.h"

class QThread;

namespace roder {

// Where a wave file's samples lie, and their format.
struct TWaveSamples {
    QAudioFormat format;
    qsizetype offset = 0; // of the first sample in the file's bytes
    qsizetype size = 0;   // whole frames only
};

// Reads the RIFF header: integer PCM of 8, 16 or 32 bits or 32-bit float, plain or extensible.
// Nothing for anything else (compressed, 24-bit, broken or truncated headers, no samples).
std::optional<TWaveSamples> FindWaveSamples(const QByteArray& file);

class TSoundOutput;

class TWavePlayer : public IWavePlayer {
public:
    TWavePlayer();
    ~TWavePlayer() override;

    void Load(const QString& path) override; // throws TRoderError "Cannot open file <path>"
    void PlayLooped() override;              // returns at once; the output starts on its own thread
    void Stop() override;                    // likewise

    const QByteArray& Data() const { return m_data; }

private:
    QByteArray m_data;
    QThread* m_thread = nullptr;
    TSoundOutput* m_output = nullptr; // lives on m_thread
};

} // namespace roder
