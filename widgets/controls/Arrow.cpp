/*
 * Builds the triangle as a path sized from the rect, then fills it between a save and a restore,
 * so the caller's pen, brush and render hint survive.
 */
#include "widgets/controls/Arrow.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QWidget>

#include <algorithm>

namespace roder {

void DrawArrow(QPainter& painter, const QRect& rect, int direction, const QWidget* control)
{
    // Half the smaller of the width and twice the height, made odd and at least 5: a 16 by 10 rect
    // gives 8, then 9, with a height of 5.
    const int width = std::max(5, (std::min(rect.width(), rect.height() * 2) / 2) | 1);
    const int height = width / 2 + 1;
    const int left = rect.left() + (rect.width() - width) / 2;
    const int top = rect.top() + (rect.height() - height) / 2;
    QPainterPath triangle;
    if (direction > 0) {
        triangle.moveTo(left, top + height);
        triangle.lineTo(left + width, top + height);
        triangle.lineTo(left + width / 2.0, top);
    } else {
        triangle.moveTo(left, top);
        triangle.lineTo(left + width, top);
        triangle.lineTo(left + width / 2.0, top + height);
    }
    triangle.closeSubpath();
    const QColor colour =
        control->isEnabled() ? control->palette().color(QPalette::Active, QPalette::ButtonText) : DisabledArrow;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(triangle);
    painter.restore();
}

} // namespace roder
