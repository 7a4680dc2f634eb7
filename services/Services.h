#pragma once
// What the windows need from the outside world, behind small interfaces so tests
// can watch it: message boxes, the launcher, system information, the menu sound
// and the end-of-program request. TServices::Real() gives the real implementations.
#include <QByteArray>
#include <QString>

#include <memory>

#include "platform/Memory.h"

class QWidget;

namespace roder {

class IMessageBoxes {
public:
    virtual ~IMessageBoxes() = default;
    // The application's default error box: modal, captioned with the application
    // title, error icon, one OK; a full stop is added when the text lacks one.
    virtual void Error(QWidget* parent, const QString& text) = 0;
    virtual void Warning(QWidget* parent, const QString& text) = 0;     // caption "Warning"
    virtual void Information(QWidget* parent, const QString& text) = 0; // caption "Information"
};

class ILauncher {
public:
    virtual ~ILauncher() = default;
    // The OS's "open" action with a working folder; no wait, failures not reported.
    virtual void Open(const QString& file, const QString& workingFolder) = 0;
};

class ISystemInfo {
public:
    virtual ~ISystemInfo() = default;
    virtual platform::TMemoryStatus Query() = 0;
};

class IWavePlayer {
public:
    virtual ~IWavePlayer() = default;
    // Reads the whole file; throws TRoderError "Cannot open file <path>" when it cannot.
    virtual void Load(const QString& path) = 0;
    virtual void PlayLooped() = 0; // asynchronous, endless; silent without audio output
    virtual void Stop() = 0;
    // Gets ready to play, off the UI thread, so that the first play does not wait for it.
    virtual void Prepare() {}
};

class IAppExit {
public:
    virtual ~IAppExit() = default;
    // Takes effect when control returns to the event loop.
    virtual void RequestEnd() = 0;
};

// The set handed to every window. Tests build one with their own fakes.
struct TServices {
    std::shared_ptr<IMessageBoxes> boxes;
    std::shared_ptr<ILauncher> launcher;
    std::shared_ptr<ISystemInfo> systemInfo;
    std::shared_ptr<IWavePlayer> wavePlayer;
    std::shared_ptr<IAppExit> appExit;

    static TServices Real();
};

// Error-box text: a full stop added when the text does not end in one.
QString ErrorBoxText(const QString& text);

// The menu sound's whole file, read once for either player; throws TRoderError
// "Cannot open file <path>" when it cannot be read.
QByteArray ReadSoundFile(const QString& path);

} // namespace roder
