#pragma once
// The menu sound on Windows: the whole wave file is read into memory and handed to the
// system's sound player from there, looped and asynchronous. Without a wave output
// device it stays silent; never the system's default sound in its place.
#include <QByteArray>

#include "services/Services.h"

namespace roder {

class TWavePlayerWin32 : public IWavePlayer {
public:
    TWavePlayerWin32() = default;
    ~TWavePlayerWin32() override;
    TWavePlayerWin32(const TWavePlayerWin32&) = delete;
    TWavePlayerWin32& operator=(const TWavePlayerWin32&) = delete;

    void Load(const QString& path) override; // throws TRoderError "Cannot open file <path>"
    void PlayLooped() override;
    void Stop() override;

    const QByteArray& Data() const { return m_data; }
    // Whether the system accepted the sound at the last PlayLooped.
    bool Playing() const { return m_playing; }

private:
    QByteArray m_data;
    bool m_playing = false;
};

} // namespace roder
