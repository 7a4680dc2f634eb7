#pragma once
// The application's style: the platform's own, drawing every control with one shared copy of
// each set of colours in use.
//
// Qt's styles keep drawn control frames for reuse, keyed by the identity of the colours they
// were drawn with; a control given colours of its own holds a copy nobody else shares, so
// every control of every page opened added frames that no later page could use, and the cache
// grew with every page opened.
#include <QProxyStyle>

#include "widgets/controls/TControlCaches.h"

namespace roder {

class TAppStyle : public QProxyStyle {
public:
    // `base`: the style drawn through (the platform's when none), owned from then on.
    explicit TAppStyle(QStyle* base = nullptr);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

    // The shared colour sets are kept in `caches` (none: each control's own are drawn with).
    void UseCaches(TControlCaches* caches) { m_caches = caches; }

private:
    TControlCaches* m_caches = nullptr;
};

} // namespace roder
