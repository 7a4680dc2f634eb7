#include "widgets/controls/TCheckBox.h"

#include "widgets/controls/TFocusFrame.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>

#include <map>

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

bool TCheckBox::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

} // namespace roder
