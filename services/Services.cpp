/*
 * Builds the real service set that windows receive, and holds two helpers: one finishes error-box
 * text, the other loads a sound's bytes for the wave players.
 */
#include "services/Services.h"

#include <QFile>

#include "platform/GamePaths.h"
#include "platform/InOutError.h"
#include "services/TAppExit.h"
#include "services/TLauncher.h"
#include "services/TMessageBoxes.h"
#include "services/TSystemInfo.h"
#ifdef _WIN32
#include "services/TWavePlayerWin32.h"
#else
#include "services/TWavePlayer.h"
#endif

namespace roder {

// Copies of the returned set share the same objects, but a second call makes a separate player and
// exit request.
TServices TServices::Real()
{
    TServices services;
    services.boxes = std::make_shared<TMessageBoxes>();
    services.launcher = std::make_shared<TLauncher>();
    services.systemInfo = std::make_shared<TSystemInfo>();
#ifdef _WIN32
    services.wavePlayer = std::make_shared<TWavePlayerWin32>();
#else
    services.wavePlayer = std::make_shared<TWavePlayer>();
#endif
    services.appExit = std::make_shared<TAppExit>();
    return services;
}

QString ErrorBoxText(const QString& text)
{
    // Empty text stays empty; "Disk full" becomes "Disk full.", and "Why?" becomes "Why?.".
    if (text.isEmpty() || text.endsWith(QLatin1Char('.')))
        return text;
    return text + QLatin1Char('.');
}

QByteArray ReadSoundFile(const QString& path)
{
    const QString resolved = QString::fromStdString(platform::ResolveGamePath(path.toStdString()));
    QFile file(resolved);
    if (!file.open(QIODevice::ReadOnly))
        throw TRoderError(("Cannot open file " + path).toStdString());
    QByteArray data = file.readAll();
    // readAll returns whatever it got before a failure, so only error() tells a cut-off read from
    // a complete one.
    if (file.error() != QFile::NoError)
        throw TRoderError(("Cannot open file " + path).toStdString());
    return data;
}

} // namespace roder
