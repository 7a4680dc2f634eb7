#include "widgets/controls/TTrackBar.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>

namespace roder {

TTrackBar::TTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setRange(0, 100);
    setTickInterval(5);
    setTickPosition(QSlider::TicksBelow);
    setSingleStep(1);
    setPageStep(5);
    setFocusPolicy(Qt::StrongFocus);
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
    QStyleOptionSlider option;
    initStyleOption(&option);
    // The styles draw their ticks in a grey that fades into the pictures behind the bars.
    option.subControls &= ~QStyle::SC_SliderTickmarks;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);

    if (tickPosition() == QSlider::NoTicks || tickInterval() <= 0)
        return;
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

} // namespace roder
