/*
 * Moves a single focus frame to the marked control that holds the keyboard focus. Follow marks a
 * control with a dynamic property, and its first call also connects to the application's
 * focusChanged, so the QApplication must exist by then. The handler looks upwards from the focused
 * widget for a mark and gives the result to the frame; a null result hides it. The frame's style
 * and its painting both work from Width.
 */
#include "widgets/controls/TFocusFrame.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleHintReturnMask>

namespace roder {

namespace {

const char* const FollowedProperty = "roderFocusFrame";

// The frame's own style: its width outside the control, and it lies above the other controls.
class TFrameStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_FocusFrameHMargin || metric == PM_FocusFrameVMargin)
            return TFocusFrame::Width;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_FocusFrame_AboveWidget)
            return 1;
        if (hint == SH_FocusFrame_Mask) {
            // Only the ring: the control inside shows through.
            if (auto* mask = qstyleoption_cast<QStyleHintReturnMask*>(returnData); mask && option) {
                const int w = TFocusFrame::Width;
                // Around a control of 100 by 30 the frame is 108 by 38, and the middle 100 by 30
                // is cut out of the mask.
                mask->region = QRegion(option->rect) - QRegion(option->rect.adjusted(w, w, -w, -w));
            }
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Focus may sit on an unmarked inner part, so the nearest marked ancestor is taken. The climb
// stops before the window, whose own mark is not looked at.
QWidget* FollowedControl(QWidget* focused)
{
    for (QWidget* w = focused; w && !w->isWindow(); w = w->parentWidget())
        if (w->property(FollowedProperty).toBool())
            return w;
    return nullptr;
}

} // namespace

TFocusFrame::TFocusFrame()
{
    setObjectName(QStringLiteral("focusFrame"));
    static QPointer<QStyle> style;
    // setStyle takes no ownership, so the application owns one style that later frames share.
    if (!style) {
        style = new TFrameStyle;
        style->setParent(qApp);
    }
    setStyle(style);
}

void TFocusFrame::Follow(QWidget* control)
{
    control->setProperty(FollowedProperty, true);
    // The frame lives in the window of the control it goes around, and goes with that window.
    static QPointer<TFocusFrame> frame;
    static bool tracking = false;
    if (tracking)
        return;
    tracking = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        QWidget* control = FollowedControl(now);
        // The pointer is null before the first use and again once a window has taken the frame
        // down with it; a new frame is made when a marked control next gets the focus.
        if (!frame) {
            if (!control)
                return;
            frame = new TFocusFrame;
        }
        frame->setWidget(control);
    });
}

void TFocusFrame::paintEvent(QPaintEvent*)
{
    if (!widget())
        return;
    QPainter painter(this);
    const QRect all = rect();
    constexpr int ring = Width / 2;
    painter.fillRect(all, Outer);
    // With Width 4 this leaves a 2-pixel outer ring; the mask then hides all but the next 2 pixels
    // of the inner colour.
    painter.fillRect(all.adjusted(ring, ring, -ring, -ring), Inner);
}

} // namespace roder
