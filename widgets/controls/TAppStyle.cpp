/*
 * Passes each drawing call on to the base style, exchanging the palette in the option for the
 * caches' shared one on the way. The three overrides differ only in the option kinds they list;
 * the template picks the kind that fits and calls back with the altered copy. The caches are
 * borrowed, so they must outlive the drawing done with them.
 */
#include "widgets/controls/TAppStyle.h"

#include <QPalette>
#include <QStyleOption>

#include <type_traits>

namespace roder {

namespace {

// Draws with a copy of the option holding the shared palette, for the kinds of option that
// controls hand to the style; any other is drawn as it comes.
template <typename... TOptions, typename TDraw>
void WithSharedPalette(TControlCaches* caches, const QStyleOption* option, TDraw&& draw)
{
    bool drawn = !caches;
    auto tryKind = [&](auto* kind) {
        using TOption = std::remove_pointer_t<decltype(kind)>;
        // The type must match exactly, since a copy made as a base kind would lose the fields that
        // the style reads from the derived one. Once one kind has drawn, the rest of the list is
        // skipped.
        if (drawn || option->type != TOption::Type)
            return;
        // The caller's option is const and stays as it was; the copy lives only for this one draw.
        TOption copy(*static_cast<const TOption*>(option));
        copy.palette = caches->SharedPalette(copy.palette);
        draw(&copy);
        drawn = true;
    };
    (tryKind(static_cast<TOptions*>(nullptr)), ...);
    if (!drawn)
        draw(option);
}

} // namespace

TAppStyle::TAppStyle(QStyle* base) : QProxyStyle(base) {}

void TAppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const
{
    // A null option has no type to read, so it goes straight to the base style.
    if (!option)
        return QProxyStyle::drawPrimitive(element, option, painter, widget);
    WithSharedPalette<QStyleOption, QStyleOptionButton, QStyleOptionFrame, QStyleOptionToolButton>(
        m_caches, option, [&](const QStyleOption* o) { QProxyStyle::drawPrimitive(element, o, painter, widget); });
}

void TAppStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const
{
    if (!option)
        return QProxyStyle::drawControl(element, option, painter, widget);
    WithSharedPalette<QStyleOption, QStyleOptionButton, QStyleOptionComboBox, QStyleOptionFrame, QStyleOptionMenuItem,
                      QStyleOptionToolButton>(
        m_caches, option, [&](const QStyleOption* o) { QProxyStyle::drawControl(element, o, painter, widget); });
}

void TAppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                   const QWidget* widget) const
{
    if (!option)
        return QProxyStyle::drawComplexControl(control, option, painter, widget);
    WithSharedPalette<QStyleOptionComboBox, QStyleOptionSpinBox, QStyleOptionSlider, QStyleOptionToolButton>(
        m_caches, option, [&](const QStyleOption* o) {
            // The cast back holds because every kind listed derives from QStyleOptionComplex, and
            // an option of another kind came in as one.
            QProxyStyle::drawComplexControl(control, static_cast<const QStyleOptionComplex*>(o), painter, widget);
        });
}

} // namespace roder
