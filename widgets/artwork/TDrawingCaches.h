#pragma once
// Everything the program keeps so that a page opens without drawing again what an earlier one
// drew. One is made by the application shell, for its run, and reached by the pages and
// windows through their context (the style is handed the controls' part); windows and
// controls given none draw everything each time.
//
// What each saves (FIGURES):
//
//   cache               kept                                 saves
//   ------------------  -----------------------------------  -----------------------------------
//   pictures            each background, drawn once, in its  drawing the picture at every page
//                       256 colours at 32 bits a pixel       open: FIGURE_PICTURES
//   caption pictures    each page caption with its shadow,   three runs of glyphs per caption
//                       the inked part only (1 MB at most)   per paint: FIGURE_CAPTIONS
//   caption sizes       each caption's measured size         laying each caption out per label
//   palettes            one copy of each set of colours      Qt's style keeping new control
//                                                            frames for every page opened
//
// The paint-ahead (app/) fills the caption parts, and Qt's own glyph and polish caches,
// before the player opens a page; the drawing thread fills the pictures.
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
