#include "app/WindowFrame.h"

#include <QWidget>

namespace roder {

namespace {

// A thin border that the user cannot drag: the windows keep the size their scaler gives them.
constexpr Qt::WindowFlags FixedFrame =
    Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

} // namespace

void SetFixedFrameWithoutButtons(QWidget* window, QSize clientSize)
{
    window->setWindowFlags(FixedFrame);
    window->setFixedSize(clientSize);
}

void SetFixedFrameWithCloseBox(QWidget* window)
{
    // On Windows a plain window gets its close box only together with the system menu.
    window->setWindowFlags(FixedFrame | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

} // namespace roder
