#pragma once
// The design place, size and font size of every control of a window, recorded once, so
// the scalers can lay the controls out again in proportion. Controls inside a TFrame are
// recorded too; the inner parts of composite controls, backdrops, embedded pages and
// separate windows are not.
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <vector>

namespace roder {

class TDesignLayout {
public:
    void Record(QWidget* root);
    bool IsRecorded() const { return m_recorded; }

    // Places every control at its design bounds scaled by (fx, fy) and sets its font size to
    // the design size times fontFactor, kept within [minFont, maxFont] points (a pixel-sized
    // font is bounded by the same points at the design's 96 dpi).
    void Apply(double fx, double fy, double fontFactor, double minFont, double maxFont) const;

    // A design font size scaled and kept in bounds (never below 1).
    static double ScaledFontSize(double designSize, double factor, double minFont, double maxFont);

private:
    struct TEntry {
        QPointer<QWidget> control;
        QRect geometry;
        double fontSize; // pixels when pixelFont, else points
        bool pixelFont;
    };
    void RecordChildren(QWidget* parent);

    std::vector<TEntry> m_entries;
    std::vector<QPointer<QWidget>> m_backdrops; // refitted to their parents on every Apply
    bool m_recorded = false;
};

} // namespace roder
