#include "widgets/controls/TLabel.h"

#include <QMouseEvent>
#include <QPainter>

namespace roder {

TLabel::TLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

TLabel::TLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
}

void TLabel::SetShadow(TTextShadow shadow)
{
    m_shadow = shadow;
    update();
}

void TLabel::SetOpaque(bool opaque)
{
    setAutoFillBackground(opaque);
}

QSize TLabel::sizeHint() const
{
    // Room for the shadow on both sides.
    return QLabel::sizeHint() + QSize(2, 2);
}

void TLabel::paintEvent(QPaintEvent* event)
{
    if (m_shadow == TTextShadow::None || text().isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    painter.setFont(font());
    const QColor color = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole());
    const int flags = static_cast<int>(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
    DrawShadowedText(painter, contentsRect().adjusted(1, 1, -1, -1), flags, text(), color,
                     isEnabled() ? m_shadow : TTextShadow::None);
}

void TLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLabel::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

} // namespace roder
