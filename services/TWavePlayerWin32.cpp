#include "services/TWavePlayerWin32.h"

#include <windows.h>
#include <mmsystem.h>

namespace roder {

TWavePlayerWin32::~TWavePlayerWin32()
{
    Stop(); // the system reads the sound from our buffer while it plays
}

void TWavePlayerWin32::Load(const QString& path)
{
    QByteArray data = ReadSoundFile(path); // before Stop: a failed load leaves the sound playing
    Stop();
    m_data = std::move(data);
}

void TWavePlayerWin32::PlayLooped()
{
    Stop();
    if (m_data.isEmpty() || waveOutGetNumDevs() == 0)
        return; // nothing to play, or nowhere to play it: silent
    // With SND_MEMORY the name is the sound itself; the buffer lives until Stop.
    m_playing = PlaySoundW(reinterpret_cast<LPCWSTR>(m_data.constData()), nullptr,
                           SND_MEMORY | SND_ASYNC | SND_LOOP | SND_NODEFAULT) != FALSE;
}

void TWavePlayerWin32::Stop()
{
    if (!m_playing)
        return;
    PlaySoundW(nullptr, nullptr, 0); // before the buffer it reads from changes or goes
    m_playing = false;
}

} // namespace roder
