/*
 * Shows what lies behind it, as both kinds of background filling are off, and turns left-button
 * double clicks into a signal.
 */
#include "widgets/controls/TPaintBox.h"

#include <QMouseEvent>

namespace roder {

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::CrossCursor);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

void TPaintBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

} // namespace roder
