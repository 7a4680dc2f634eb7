#pragma once
// What every page and separate window is given when made: the install context,
// the outside-world services, the page host size, the drawing caches and the separate windows
// it may open.
#include <QSize>

#include "gamefiles/TInstallContext.h"
#include "services/Services.h"
#include "widgets/artwork/TDrawingCaches.h"
#include "widgets/layout/TTopLevelWindow.h"

namespace roder {

struct TPageContext {
    TInstallContext* install = nullptr; // filled at start-up, fixed once the mode is chosen
    TServices* services = nullptr;
    const QSize* pageHostSize = nullptr; // PageHostSize, kept up to date by the main panel
    TDrawingCaches* caches = nullptr;    // the shell's; none: everything drawn each time

    TPictureCache* Pictures() const { return caches ? &caches->pictures : nullptr; }
    TControlCaches* Captions() const { return caches ? &caches->controls : nullptr; }

    // The three separate windows, made once at start (null in tests that do not need them).
    // Pages open them with Open(): shown (and loaded) when hidden, else brought to the front.
    TTopLevelWindow* missionWindow = nullptr;   // TForm5, opened from the sound page
    TTopLevelWindow* gunnerArcWindow = nullptr; // TForm6, opened from the gameplay page
    TTopLevelWindow* mapIconWindow = nullptr;   // TForm8, opened from the gameplay page
};

} // namespace roder
