/*
 * Sets up a horizontal slider's range, ticks, steps and focus; SetPosition limits its argument, so
 * -5 becomes 0.
 */
#include "widgets/TTrackBar.h"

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

} // namespace roder
