#include "widgets/controls/TLabel.h"

#include <QHash>
#include <QMouseEvent>
#include <QPainter>

namespace roder {

TLabel::TLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

TLabel::TLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    // The format first: set after the text, it would lay the text out a second time.
    setTextFormat(Qt::PlainText);
    setText(text);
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
    // Pages are made afresh each time they open, with the same labels: each text is measured
    // once per font and framing rather than once per label made.
    static QHash<QString, QSize> measured;
    if (!pixmap().isNull())
        return QLabel::sizeHint() + QSize(2, 2);
    const QMargins m = contentsMargins();
    QString key = font().key();
    for (qintptr n : {static_cast<qintptr>(alignment()), qintptr(wordWrap()), qintptr(margin()), qintptr(indent()),
                      qintptr(frameWidth()), qintptr(m.left()), qintptr(m.top()), qintptr(m.right()),
                      qintptr(m.bottom()), reinterpret_cast<qintptr>(style())})
        key += QLatin1Char('|') + QString::number(n);
    key += QLatin1Char('|') + text();
    auto it = measured.constFind(key);
    if (it == measured.constEnd())
        it = measured.insert(key, QLabel::sizeHint() + QSize(2, 2)); // room for the shadow on both sides
    return *it;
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
