#pragma once
// The borders of the program's top-level windows, as Windows draws them from the window's
// styles and X11 window managers from its hints.
#include <QWidget>

namespace roder {

enum class TWindowBorder {
    FixedNoButtons, // fixed size, a caption without buttons
    FixedCloseOnly, // fixed size, only the close box
    Fixed,          // fixed size, minimise and close boxes
    Sizable,        // minimise, maximise and close boxes, a border to drag
};

Qt::WindowFlags BorderFlags(TWindowBorder border);
bool IsFixed(TWindowBorder border);

// Writes the window's Motif hints for its border before it is mapped. Qt's own always allow
// resizing and a resize handle, so a window manager would offer both on a fixed window.
// Nothing to do outside X11.
void PublishBorderHints(QWidget* window, TWindowBorder border);

} // namespace roder
