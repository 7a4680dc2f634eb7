#include "widgets/controls/TextShadow.h"

#include <QPainter>

namespace roder {

void DrawShadowedText(QPainter& painter, const QRect& rect, int flags, const QString& text, const QColor& color,
                      TTextShadow shadow)
{
    if (shadow != TTextShadow::None) {
        const QColor light(255, 255, 255, 200);
        const QColor dark(40, 40, 40, 200);
        const bool raised = shadow == TTextShadow::Raised;
        painter.setPen(raised ? light : dark);
        painter.drawText(rect.translated(-1, -1), flags, text);
        painter.setPen(raised ? dark : light);
        painter.drawText(rect.translated(1, 1), flags, text);
    }
    painter.setPen(color);
    painter.drawText(rect, flags, text);
}

} // namespace roder
