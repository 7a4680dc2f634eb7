#pragma once
// The menu sound: the whole wave file is read into memory, then played from there in an
// endless loop. Without an audio output it stays silent; there is no fall-back sound.
#include <QByteArray>

#include <memory>

#include "services/Services.h"

class QBuffer;
class QMediaPlayer;
class QAudioOutput;

namespace roder {

class TWavePlayer : public IWavePlayer {
public:
    TWavePlayer();
    ~TWavePlayer() override;

    void Load(const QString& path) override; // throws TRoderError "Cannot open file <path>"
    void PlayLooped() override;
    void Stop() override;

    const QByteArray& Data() const { return m_data; }

private:
    QByteArray m_data;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
};

} // namespace roder
