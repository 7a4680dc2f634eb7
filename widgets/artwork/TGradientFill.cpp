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
    // A window repaints its backdrop behind every page it shows: the gradient is worked out
    // once per size and then only copied where the window asks.
    const qreal ratio = devicePixelRatioF();
    if (m_cache.isNull() || m_cache.deviceIndependentSize().toSize() != size() || m_cache.devicePixelRatio() != ratio) {
        m_cache = QPixmap((QSizeF(size()) * ratio).toSize());
        m_cache.setDevicePixelRatio(ratio);
        QPainter cachePainter(&m_cache);
        Fill(cachePainter, rect(), m_from, m_to);
    }
    QPainter painter(this);
    for (const QRect& r : event->region())
        painter.drawPixmap(r, m_cache, QRectF(QRectF(r).topLeft() * ratio, QSizeF(r.size()) * ratio));
}

} // namespace roder
