#pragma once
// How the shell makes the settings pages and the separate windows, so tests can put
// their own in place of the real ones.
#include <QWidget>

#include <functional>

#include "widgets/forms/TPageContext.h"

namespace roder {

struct TWindowFactories {
    using TPageMaker = std::function<QWidget*(const TPageContext&)>;
    using TWindowMaker = std::function<TTopLevelWindow*(const TPageContext&)>;

    TPageMaker graphics;    // TForm4
    TPageMaker flyNow;      // TfFlyNow
    TPageMaker sound;       // TfMusic
    TPageMaker gameplay;    // Tfgameplay
    TWindowMaker mission;   // TForm5
    TWindowMaker gunnerArc; // TForm6
    TWindowMaker mapIcons;  // TForm8

    // The program's own pages and windows.
    static TWindowFactories Default();
};

} // namespace roder
