#pragma once
// Everything the program keeps so that a page opens without drawing again what an earlier one
// drew. One is made by the application shell, for its run, and reached by the pages and
// windows through their context (the style is handed the controls' part); windows and
// controls given none draw everything each time.
//
// What each saves, a page opened again from the panel, click to painted (median of five runs
// per page of `roder_bench_child --child=pages KEY` on Xvfb: the page opened again with its
// caches, then with the caption parts cleared, then the pictures too, then all):
//
//   cache              kept                                saves
//   -----------------  ----------------------------------  ----------------------------------
//   pictures           each background drawn once, in its  drawing it at each open: 14-16 ms
//                      256 colours at 32 bits a pixel      of a 16-21 ms open (2-4 ms kept)
//   caption pictures   each page caption with its shadow,  three runs of glyphs per caption:
//                      the inked part only (1 MB at most)  0.3-1.1 ms per open
//   caption sizes      each caption's measured size        laying each caption out per label
//                                                          (cleared with the caption pictures)
//   palettes           one copy of each colour set used    memory, not time: Qt's style keys
//                                                          its kept control frames by colour
//                                                          set; without one copy they grew to
//                                                          10 MB instead of 128 KB
//
// The paint-ahead (app/) fills the caption parts, and Qt's own glyph and polish caches,
// before the player opens a page (a first open then takes what opening it again takes, within
// 0.2 ms); the drawing thread fills the pictures. Clear() makes them cold again.
#include "widgets/artwork/TPictureCache.h"
#include "widgets/controls/TControlCaches.h"

namespace roder {

struct TDrawingCaches {
    TPictureCache pictures;
    TControlCaches controls;

    // Back to cold: every kept picture, caption and colour set goes (for a first open again).
    void Clear()
    {
        pictures.Clear();
        controls.Clear();
    }
};

} // namespace roder
