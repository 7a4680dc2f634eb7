#pragma once
// What the controls keep between the pages made afresh on every press of a page button: the
// shared colour sets the style draws with, the measured captions and their drawn pictures.
// Owned with the program's other drawing caches (widgets/artwork/TDrawingCaches.h, which says
// what each saves); controls given none draw and measure each time.
#include <QCache>
#include <QHash>
#include <QImage>
#include <QPalette>
#include <QPoint>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

namespace roder {

class TControlCaches {
public:
    // The one copy of these colours that drawing uses.
    QPalette SharedPalette(const QPalette& palette);

    // A caption's size under a key of its text, font and framing.
    QSize Measured(const QString& key, const std::function<QSize()>& measure);

    // A caption drawn with its shadow: only the part with ink, and where it lies.
    struct TInked {
        QImage image;
        QPoint at; // in device pixels
    };
    const TInked* Inked(const QString& key) const { return m_inked.object(key); }
    // Kept unless too large; the kept copy, or null.
    const TInked* KeepInked(const QString& key, TInked inked);

    void Clear();

private:
    std::vector<QPalette> m_palettes;
    QHash<QString, QSize> m_measured;
    QCache<QString, TInked> m_inked{1024 * 1024}; // bytes
};

} // namespace roder
