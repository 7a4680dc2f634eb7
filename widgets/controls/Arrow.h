#pragma once
// The arrows of spin edits and lists: a solid triangle in the caption's colour (the styles'
// own are drawn half transparent, under 3:1 on their buttons), mid grey when disabled.
#include <QColor>
#include <QRect>

class QPainter;
class QWidget;

namespace roder {

inline const QColor DisabledArrow{96, 96, 96};

// Points up (direction > 0) or down, centred in `rect`, in the control's caption colour.
void DrawArrow(QPainter& painter, const QRect& rect, int direction, const QWidget* control);

} // namespace roder
