#include "services/TWavePlayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QBuffer>
#include <QFile>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

#include "platform/InOutError.h"

namespace roder {

TWavePlayer::TWavePlayer() = default;

TWavePlayer::~TWavePlayer()
{
    Stop();
    m_player.reset(); // before the buffer it reads from
}

void TWavePlayer::Load(const QString& path)
{
    const QString resolved = QString::fromStdString(platform::ResolveGamePath(path.toStdString()));
    QFile file(resolved);
    if (!file.open(QIODevice::ReadOnly))
        throw TRoderError(("Cannot open file " + path).toStdString());
    QByteArray data = file.readAll();
    if (file.error() != QFile::NoError)
        throw TRoderError(("Cannot open file " + path).toStdString());
    Stop();
    m_player.reset();
    m_data = std::move(data);
}

void TWavePlayer::PlayLooped()
{
    if (m_data.isEmpty() || QMediaDevices::audioOutputs().isEmpty())
        return; // nothing to play, or nowhere to play it: silent
    if (!m_player) {
        m_buffer = std::make_unique<QBuffer>(&m_data);
        m_buffer->open(QIODevice::ReadOnly);
        m_output = std::make_unique<QAudioOutput>();
        m_player = std::make_unique<QMediaPlayer>();
        m_player->setAudioOutput(m_output.get());
        m_player->setLoops(QMediaPlayer::Infinite);
        m_player->setSourceDevice(m_buffer.get(), QUrl(QStringLiteral("menu.wav")));
    }
    m_player->setPosition(0);
    m_player->play();
}

void TWavePlayer::Stop()
{
    if (m_player)
        m_player->stop();
}

} // namespace roder
