#include "widgets/artwork/TGradientFill.h"

#include <QLinearGradient>
#include <QPainter>

namespace roder {

TGradientFill::TGradientFill(const QColor& from, const QColor& to, QWidget* parent)
    : TBackdrop(parent), m_from(from), m_to(to)
{
}

void TGradientFill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, m_from);
    gradient.setColorAt(1, m_to);
    painter.fillRect(rect(), gradient);
}

} // namespace roder
