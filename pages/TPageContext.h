#pragma once
// What every page and separate window is given when made: the install context,
// the outside-world services, the page host size and the separate windows it may open.
#include <QSize>

#include "gamefiles/TInstallContext.h"
#include "widgets/Services.h"

class QWidget;

namespace roder {

struct TPageContext {
    TInstallContext* install = nullptr; // filled at start-up, fixed once the mode is chosen
    TServices* services = nullptr;
    const QSize* pageHostSize = nullptr; // PageHostSize, kept up to date by the main panel

    // The three separate windows, made once at start (null in tests that do not need them).
    QWidget* missionWindow = nullptr;   // TForm5, opened from the sound page
    QWidget* gunnerArcWindow = nullptr; // TForm6, opened from the gameplay page
    QWidget* mapIconWindow = nullptr;   // TForm8, opened from the gameplay page
};

} // namespace roder
