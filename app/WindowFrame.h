#pragma once
// Window frames of the start-up windows and the main panel.
#include <QSize>

class QWidget;

namespace roder {

// A fixed single border with a caption but no caption buttons, at a fixed client size.
void SetFixedFrameWithoutButtons(QWidget* window, QSize clientSize);
// A fixed single border whose caption has only the close box.
void SetFixedFrameWithCloseBox(QWidget* window);

} // namespace roder
