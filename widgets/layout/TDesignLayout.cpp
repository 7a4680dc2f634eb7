/*
 * Remembers each control's geometry and font size once, then lays the controls out from those
 * records for given factors. Record must run while the window still has its design layout. Since
 * Apply computes from the records and not from the current geometry, repeated rescales do not pile
 * up rounding errors.
 */
#include "widgets/layout/TDesignLayout.h"

#include <algorithm>
#include <cmath>

#include "widgets/artwork/TBackdrop.h"
#include "widgets/controls/TFrame.h"

namespace roder {

void TDesignLayout::Record(QWidget* root)
{
    m_entries.clear();
    m_backdrops.clear();
    RecordChildren(root);
    m_recorded = true;
}

void TDesignLayout::RecordChildren(QWidget* parent)
{
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow())
            continue;
        if (qobject_cast<TBackdrop*>(child)) {
            m_backdrops.push_back(child);
            continue;
        }
        const QFont font = child->font();
        // Qt reports a pixel size of -1 for a font set in points.
        const bool pixelFont = font.pixelSize() > 0;
        m_entries.push_back({child, child->geometry(), pixelFont ? font.pixelSize() : font.pointSizeF(), pixelFont});
        if (qobject_cast<TFrame*>(child))
            RecordChildren(child);
    }
}

double TDesignLayout::ScaledFontSize(double designSize, double factor, double minFont, double maxFont)
{
    // The inner max keeps the bounds in order, as std::clamp requires: with minimum 8 and maximum
    // 6 both become 8.
    return std::max(1.0, std::clamp(designSize * factor, minFont, std::max(minFont, maxFont)));
}

void TDesignLayout::Apply(double fx, double fy, double fontFactor, double minFont, double maxFont) const
{
    // A hidden window gets its resize events only when shown; the backdrops must fit now.
    for (const auto& backdrop : m_backdrops) {
        if (backdrop)
            backdrop->setGeometry(backdrop->parentWidget()->rect());
    }
    for (const TEntry& entry : m_entries) {
        if (!entry.control)
            continue;
        const QRect& g = entry.geometry;
        const int left = static_cast<int>(std::lround(g.x() * fx));
        const int top = static_cast<int>(std::lround(g.y() * fy));
        // Edges are rounded, not widths, so neighbours still meet. At factor 1.5, x 5 and width 5
        // give 8 to 15, and a control at x 10 starts at 15.
        const int right = static_cast<int>(std::lround((g.x() + g.width()) * fx));
        const int bottom = static_cast<int>(std::lround((g.y() + g.height()) * fy));
        entry.control->setGeometry(left, top, std::max(1, right - left), std::max(1, bottom - top));

        QFont font = entry.control->font();
        // Designs are drawn at 96 dpi: a point is 96/72 pixels there.
        constexpr double pixelsPerPoint = 96.0 / 72.0;
        // Bounds arrive in points: 9 points become 12 for a pixel font.
        const double bound = entry.pixelFont ? pixelsPerPoint : 1.0;
        const double size = ScaledFontSize(entry.fontSize, fontFactor, minFont * bound, maxFont * bound);
        if (entry.pixelFont)
            font.setPixelSize(static_cast<int>(std::lround(size)));
        else
            font.setPointSizeF(size);
        entry.control->setFont(font);
    }
}

} // namespace roder
