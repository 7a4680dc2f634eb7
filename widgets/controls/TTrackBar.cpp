#include "widgets/controls/TTrackBar.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>

#include "widgets/controls/TFocusFrame.h"

namespace roder {

TTrackBar::TTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setRange(0, 100);
    setTickInterval(5);
    setTickPosition(QSlider::TicksBelow);
    setSingleStep(1);
    setPageStep(5);
    setFocusPolicy(Qt::StrongFocus);
    TFocusFrame::Follow(this);
    // The handle looks pressed while held, however it came to be held.
    connect(this, &QSlider::sliderPressed, this, qOverload<>(&QWidget::update));
    connect(this, &QSlider::sliderReleased, this, qOverload<>(&QWidget::update));
}

void TTrackBar::SetPosition(int position)
{
    setValue(std::clamp(position, minimum(), maximum()));
}

int TTrackBar::TickX(int position) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const int handle = style()->pixelMetric(QStyle::PM_SliderLength, &option, this);
    return QStyle::sliderPositionFromValue(minimum(), maximum(), position, width() - handle) + handle / 2;
}

QRect TTrackBar::GrooveRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
}

QRect TTrackBar::HandleRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    // Within the bar, rim included (a bar shrunk with its page is lower than the style's
    // handle), and above the ticks, which stay whole.
    QRect area = rect().adjusted(1, 1, -1, -1);
    if (tickPosition() != QSlider::NoTicks && tickInterval() > 0)
        area.setBottom(TickTop() - 2);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this) & area;
}

int TTrackBar::TickTop() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    return std::min(groove.bottom() + 3, TickBottom() - 1);
}

int TTrackBar::TickBottom() const
{
    return height() - 2;
}

void TTrackBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (tickPosition() != QSlider::NoTicks && tickInterval() > 0) {
        const int top = TickTop();
        const int bottom = TickBottom();
        for (int position = minimum(); position <= maximum(); position += tickInterval()) {
            const int x = TickX(position);
            painter.setPen(QPen(TickEdge, 1));
            painter.drawLine(x - 1, top, x - 1, bottom);
            painter.drawLine(x + 1, top, x + 1, bottom);
            painter.setPen(QPen(TickColour, 1));
            painter.drawLine(x, top, x, bottom);
        }
    }

    // The groove and the handle are drawn here, a dark edge around a light face, where the
    // style places them (and takes the mouse): the style's own fade into the pictures.
    const QColor edge = isEnabled() ? PartEdge : DisabledEdge;
    const QRect groove = GrooveRect();
    constexpr int thickness = 6;
    const QRect channel(groove.left() + 1, groove.center().y() - thickness / 2 + 1, groove.width() - 2, thickness);
    painter.fillRect(channel, edge);
    painter.fillRect(channel.adjusted(1, 1, -1, -1), PartFace);

    // With a light rim that shows it on dark pictures.
    const QRect knob = HandleRect().adjusted(0, 0, -1, -1);
    painter.fillRect(knob.adjusted(-1, -1, 2, 2), PartFace);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(!isEnabled() ? DisabledFace : isSliderDown() ? PressedFace : PartFace);
    painter.drawRect(knob);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(knob.adjusted(1, 1, -1, -1));
}

} // namespace roder
