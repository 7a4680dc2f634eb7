/*
 * Collects the window's direct children that accept Tab focus, sorts them by region and position,
 * and links each to the next.
 */
#include "widgets/layout/TReadingOrder.h"

#include <QWidget>

#include <algorithm>
#include <tuple>
#include <vector>

namespace roder {

void SetReadingOrder(QWidget* window, std::initializer_list<QRect> regions)
{
    struct TStop {
        std::size_t region;
        QPoint place;
        QWidget* control;
    };
    std::vector<TStop> stops;
    for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!(control->focusPolicy() & Qt::TabFocus))
            continue;
        const QPoint place = control->geometry().topLeft();
        // A control in no region gets the index one past the last, which sorts it to the end.
        const auto region =
            std::find_if(regions.begin(), regions.end(), [&](const QRect& r) { return r.contains(place); });
        stops.push_back({static_cast<std::size_t>(region - regions.begin()), place, control});
    }
    // Region outranks height: a control at y 300 in region 0 precedes one at y 5 in region 1.
    // Controls at the same place keep their child order.
    std::stable_sort(stops.begin(), stops.end(), [](const TStop& a, const TStop& b) {
        return std::tuple(a.region, a.place.y(), a.place.x()) < std::tuple(b.region, b.place.y(), b.place.x());
    });
    for (std::size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1].control, stops[i].control);
}

} // namespace roder
