#include "widgets/artwork/TGradientFill.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>

namespace roder {

TGradientFill::TGradientFill(const QColor& from, const QColor& to, QWidget* parent)
    : TBackdrop(parent), m_from(from), m_to(to)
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
    // megabytes for a repaint that pages, being opaque, mostly spare it.
    QPainter painter(this);
    painter.setClipRegion(event->region());
    Fill(painter, rect(), m_from, m_to);
}

} // namespace roder
