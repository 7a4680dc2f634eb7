#include "widgets/artwork/TGradientFill.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>

namespace roder {

TGradientFill::TGradientFill(const QColor& from, const QColor& to, QWidget* parent, bool keepDrawn)
    : TBackdrop(parent), m_from(from), m_to(to), m_keepDrawn(keepDrawn)
{
    setAttribute(Qt::WA_OpaquePaintEvent, from.alpha() == 255 && to.alpha() == 255);
}

void TGradientFill::Fill(QPainter& painter, const QRect& rect, const QColor& from, const QColor& to)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(rect, gradient);
}

void TGradientFill::paintEvent(QPaintEvent* event)
{
    // Drawn where the window asks rather than kept as a picture: a window-sized copy would hold
    // megabytes for a repaint that pages, being opaque, mostly spare it. A window that opens
    // again and again keeps one: a diagonal gradient gives every pixel a colour of its own,
    // which each opening paid for anew.
    QPainter painter(this);
    painter.setClipRegion(event->region());
    if (!m_keepDrawn) {
        Fill(painter, rect(), m_from, m_to);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_drawn.size() != pixels) {
        const bool opaque = testAttribute(Qt::WA_OpaquePaintEvent);
        m_drawn = QImage(pixels, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        m_drawn.setDevicePixelRatio(ratio);
        m_drawn.fill(Qt::transparent);
        QPainter drawing(&m_drawn);
        Fill(drawing, rect(), m_from, m_to);
    }
    painter.drawImage(QPointF(0, 0), m_drawn);
}

} // namespace roder
