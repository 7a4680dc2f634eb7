/*
 * Turns the page's current size into ratios against its design size and applies the recorded
 * layout with them.
 */
#include "widgets/layout/TPageScaler.h"

#include <QWidget>

#include <algorithm>

namespace roder {

TPageScaler::TPageScaler(QWidget* page, QSize designSize) : m_page(page), m_designSize(designSize) {}

void TPageScaler::Record()
{
    m_layout.Record(m_page);
}

void TPageScaler::Apply() const
{
    if (!m_layout.IsRecorded() || m_designSize.isEmpty())
        return;
    // At 1.5 times the design width and 1.25 times the height, fonts grow by 1.25.
    const double fx = double(m_page->width()) / m_designSize.width();
    const double fy = double(m_page->height()) / m_designSize.height();
    m_layout.Apply(fx, fy, std::min(fx, fy), MinFontSize, MaxFontSize);
}

} // namespace roder
