#pragma once
// The layout resizer of the settings pages: records each control's design bounds and font
// against the page's design size; after every resize it scales the bounds by
// the width and height ratios and the fonts by the smaller ratio, kept between 8 and 48 points.
#include <QSize>

#include "widgets/controls/DesignSize.h"
#include "widgets/layout/TDesignLayout.h"

class QWidget;

namespace roder {

class TPageScaler {
public:
    static constexpr double MinFontSize = 8;
    static constexpr double MaxFontSize = 48;

    explicit TPageScaler(QWidget* page, QSize designSize = kDesignSize);

    void Record();      // call once the controls stand at their design places
    void Apply() const; // for the page's current size; nothing before Record()
    bool IsRecorded() const { return m_layout.IsRecorded(); }
    QSize DesignSize() const { return m_designSize; }

private:
    QWidget* m_page;
    QSize m_designSize;
    TDesignLayout m_layout;
};

} // namespace roder
