#include "app/WindowFrame.h"

#include <QWidget>

namespace roder {

void SetFixedFrameWithoutButtons(QWidget* window, QSize clientSize)
{
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->setFixedSize(clientSize);
}

void SetFixedFrameWithCloseBox(QWidget* window)
{
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

} // namespace roder
