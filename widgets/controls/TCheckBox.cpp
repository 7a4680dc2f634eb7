#include "widgets/controls/TCheckBox.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <map>

#include "widgets/controls/TFocusFrame.h"

namespace roder {

namespace {

// The application's style with check boxes of one glyph size. One is shared by every box of
// that size: fresh pages make their boxes each time they open, and a style sheet per box
// (parsed, polished and drawn through the sheet's style) made up most of their cost.
class TGlyphStyle : public QProxyStyle {
public:
    explicit TGlyphStyle(int pixels) : m_pixels(pixels) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_IndicatorWidth || metric == PM_IndicatorHeight)
            return m_pixels;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    int m_pixels;
};

QStyle* GlyphStyle(int pixels)
{
    static std::map<int, QPointer<QStyle>> styles;
    QPointer<QStyle>& style = styles[pixels];
    if (!style) {
        style = new TGlyphStyle(pixels);
        style->setParent(qApp); // gone with the application, after its widgets
    }
    return style;
}

} // namespace

TCheckBox::TCheckBox(QWidget* parent) : QCheckBox(parent)
{
    TFocusFrame::Follow(this);
}

TCheckBox::TCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent)
{
    TFocusFrame::Follow(this);
}

void TCheckBox::SetGlyphSize(int pixels)
{
    setStyle(GlyphStyle(pixels));
}

void TCheckBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    if (!option.text.isEmpty()) {
        QStyleOptionButton caption = option;
        caption.rect = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
        painter.drawControl(QStyle::CE_CheckBoxLabel, caption);
    }

    // The box is drawn here: a light rim, a dark border and a light face, so that it shows on
    // any picture (the style's is a white square with a faint edge), never larger than the
    // control, which shrinks with the page.
    const int glyph = style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this);
    const int side = std::min({glyph, width(), height()});
    const QRect box(0, (height() - side) / 2, side, side);
    const bool enabled = isEnabled();
    painter.fillRect(box, BoxRim);
    painter.fillRect(box.adjusted(1, 1, -1, -1), enabled ? BoxBorder : DisabledBorder);
    const QRect face = box.adjusted(3, 3, -3, -3);
    painter.fillRect(face, !enabled ? DisabledFace : isDown() ? PressedFace : BoxFace);
    if (checkState() == Qt::Unchecked)
        return;

    const double pen = std::max(2.0, side / 8.0);
    const QRectF inside = QRectF(face).adjusted(pen / 2 + 0.5, pen / 2 + 0.5, -pen / 2 - 0.5, -pen / 2 - 0.5);
    QPainterPath tick;
    tick.moveTo(inside.left(), inside.top() + inside.height() * 0.55);
    tick.lineTo(inside.left() + inside.width() * 0.38, inside.bottom());
    tick.lineTo(inside.right(), inside.top());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(enabled ? TickColour : DisabledBorder, pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPath(tick);
}

bool TCheckBox::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

} // namespace roder
