#include "widgets/controls/TLabel.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace roder {
namespace {

// The smallest rectangle holding every pixel that is not fully transparent.
QRect InkedRect(const QImage& image)
{
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// A greyed-out caption is the same grey everywhere: the platforms' own greys lie on either side
// of mid-grey (light on Linux, dark on Windows), and no picture behind could suit both.
void SetGreyedColour(QWidget* label)
{
    QPalette colours = label->palette();
    colours.setColor(QPalette::Disabled, QPalette::WindowText, QColor(96, 96, 96));
    label->setPalette(colours);
}

} // namespace

TLabel::TLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    SetGreyedColour(this);
}

TLabel::TLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    // The format first: set after the text, it would lay the text out a second time.
    setTextFormat(Qt::PlainText);
    SetGreyedColour(this);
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
    if (!m_caches || !pixmap().isNull())
        return QLabel::sizeHint() + QSize(2, 2); // room for the shadow on both sides
    const QMargins m = contentsMargins();
    QString key = font().key();
    for (qintptr n : {static_cast<qintptr>(alignment()), qintptr(wordWrap()), qintptr(margin()), qintptr(indent()),
                      qintptr(frameWidth()), qintptr(m.left()), qintptr(m.top()), qintptr(m.right()),
                      qintptr(m.bottom()), reinterpret_cast<qintptr>(style())})
        key += QLatin1Char('|') + QString::number(n);
    key += QLatin1Char('|') + text();
    return m_caches->Measured(key, [this] { return QLabel::sizeHint() + QSize(2, 2); });
}

void TLabel::paintEvent(QPaintEvent* event)
{
    if (m_shadow == TTextShadow::None || text().isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QColor color = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole());
    const int flags = static_cast<int>(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
    const TTextShadow shadow = isEnabled() ? m_shadow : TTextShadow::None;
    const QRect textRect = contentsRect().adjusted(1, 1, -1, -1);
    auto drawText = [&](QPainter& onto) {
        onto.setFont(font());
        DrawShadowedText(onto, textRect, flags, text(), color, shadow);
    };

    if (!m_caches) {
        drawText(painter);
        return;
    }
    // Every fresh page paints the same captions: each is drawn once, with its shadow, into a
    // picture that later labels only copy (one copy instead of three runs of glyphs). Only the
    // part with ink is kept: a label is mostly empty around its text.
    const qreal ratio = devicePixelRatioF();
    const QString key = QStringLiteral("%1|%2|%3|%4|%5,%6,%7,%8|%9|%10|")
                            .arg(font().key())
                            .arg(color.rgba())
                            .arg(static_cast<int>(shadow))
                            .arg(flags)
                            .arg(textRect.x())
                            .arg(textRect.y())
                            .arg(textRect.width())
                            .arg(textRect.height())
                            .arg(size().width() * 65536 + size().height())
                            .arg(ratio) +
                        text();
    const TControlCaches::TInked* picture = m_caches->Inked(key);
    if (!picture) {
        QImage whole((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        whole.setDevicePixelRatio(ratio);
        whole.fill(Qt::transparent);
        QPainter textPainter(&whole);
        drawText(textPainter);
        textPainter.end();
        TControlCaches::TInked inked;
        const QRect ink = InkedRect(whole);
        inked.image = whole.copy(ink);
        inked.image.setDevicePixelRatio(ratio);
        inked.at = ink.topLeft();
        picture = m_caches->KeepInked(key, std::move(inked));
        if (!picture) {
            drawText(painter); // too large to keep
            return;
        }
    }
    if (!picture->image.isNull())
        painter.drawImage(QPointF(picture->at) / ratio, picture->image);
}

void TLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLabel::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

} // namespace roder
