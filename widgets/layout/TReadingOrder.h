#pragma once
// Tab order in reading order: a window's controls taken region by region (its columns, say,
// left column first), each region top to bottom and then left to right. A control belongs to
// the first region that holds its top-left corner; controls in none come last. Call it once
// the controls stand at their design places.
#include <QRect>

#include <initializer_list>

class QWidget;

namespace roder {

void SetReadingOrder(QWidget* window, std::initializer_list<QRect> regions);

} // namespace roder
