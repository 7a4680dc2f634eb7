#include "widgets/controls/TControlCaches.h"

#include <memory>

namespace roder {

QPalette TControlCaches::SharedPalette(const QPalette& palette)
{
    // A page has a handful of colour sets; past this many, something makes new ones without
    // end, and they are not kept.
    constexpr std::size_t MaxKept = 64;
    for (const QPalette& known : m_palettes)
        if (known.isCopyOf(palette) || known == palette)
            return known;
    if (m_palettes.size() < MaxKept)
        m_palettes.push_back(palette);
    return palette;
}

QSize TControlCaches::Measured(const QString& key, const std::function<QSize()>& measure)
{
    auto it = m_measured.constFind(key);
    if (it == m_measured.constEnd())
        it = m_measured.insert(key, measure());
    return *it;
}

const TControlCaches::TInked* TControlCaches::KeepInked(const QString& key, TInked inked)
{
    auto kept = std::make_unique<TInked>(std::move(inked));
    const qsizetype bytes = kept->image.sizeInBytes() + static_cast<qsizetype>(sizeof(TInked));
    const TInked* picture = kept.get();
    return m_inked.insert(key, kept.release(), bytes) ? picture : nullptr;
}

void TControlCaches::Clear()
{
    m_palettes.clear();
    m_measured.clear();
    m_inked.clear();
}

} // namespace roder
