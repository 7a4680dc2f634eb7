/*
 * Builds ready-to-use controls for the pages, one call per control. Each maker has Place create
 * the widget under the given parent, sets its font or style and its starting state, and returns
 * the pointer so the page can bind it. Controls the user operates also get an accessible name and
 * a hint through Describe, while plain labels do not. MakeLabelledList combines two of the makers.
 */
#include "pages/PageControls.h"

#include "widgets/Describe.h"
#include "widgets/Place.h"
#include "widgets/Styling.h"
#include "widgets/TButton.h"
#include "widgets/TCheckBox.h"
#include "widgets/TComboBox.h"
#include "widgets/TLabel.h"
#include "widgets/TSpinEdit.h"

namespace roder {

TLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QPoint place, int fontPixels,
                  TTextShadow shadow)
{
    auto* label = Place<TLabel>(parent, name, QRect(place, QSize()), text);
    label->setFont(ArialFont(fontPixels));
    label->SetShadow(shadow);
    // Placed with an empty size, the label takes its size from the text here, after the font that
    // decides it. A measured width of 100 then becomes 114 with the extra room.
    label->adjustSize();
    // Room beyond the text: scaled down, a font keeps whole pixels and its glyphs their hinted
    // widths, so the text shrinks less than the label's box does; italic letters also lean
    // out of their advance.
    label->resize(label->width() + label->width() / 10 + 4, label->height());
    return label;
}

TCheckBox* MakeCheckBox(QWidget* parent, const char* name, QRect place, int glyph, const QString& accessibleName,
                        const QString& hint)
{
    auto* box = Place<TCheckBox>(parent, name, place);
    // One number serves as width and height, so the indicator is square.
    box->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: %1px; height: %1px; }").arg(glyph));
    // Starts ticked and stays so until a page loads a stored value into it.
    box->setChecked(true);
    Describe(box, accessibleName, hint);
    return box;
}

TSpinEdit* MakeSpinEdit(QWidget* parent, const char* name, QRect place, const TSpinSpec& spec,
                        const QString& accessibleName, const QString& hint, int fontPixels)
{
    auto* spin = Place<TSpinEdit>(parent, name, place);
    spin->setFont(ArialFont(fontPixels));
    // The range goes in before the value, so the starting value meets the limits of this spec and
    // not those the control was created with.
    spin->SetRange(spec.minValue, spec.maxValue);
    spin->SetSteps(spec.arrowStep, spec.pageStep);
    spin->SetValue(spec.value);
    Describe(spin, accessibleName, hint);
    return spin;
}

TComboBox* MakeList(QWidget* parent, const char* name, QRect place, const QStringList& items, bool typing,
                    const QString& accessibleName, const QString& hint, int fontPixels)
{
    auto* list = Place<TComboBox>(parent, name, place);
    list->setFont(ArialFont(fontPixels));
    list->SetTyping(typing);
    list->SetItems(items);
    Describe(list, accessibleName, hint);
    return list;
}

TComboBox* MakeLabelledList(QWidget* parent, const TLabelledList& row, bool typing)
{
    const QString label = QString::fromLatin1(row.label);
    MakeLabel(parent, row.labelName, label, row.labelPlace);
    // The visible label text doubles as the list's accessible name, so the two cannot drift apart.
    return MakeList(parent, row.list, row.place, row.items, typing, label, QString::fromLatin1(row.hint));
}

TButton* MakeButton(QWidget* parent, const char* name, const QString& caption, QRect place, TTextShadow shadow,
                    const QString& hint, const QColor& textColor, int fontPixels)
{
    auto* button = Place<TButton>(parent, name, place, caption);
    button->setFont(ArialFont(fontPixels));
    button->SetShadow(shadow);
    SetTextColor(button, textColor);
    // The button shows the caption as given, but its accessible name uses the OneLine form.
    Describe(button, OneLine(caption), hint);
    return button;
}

QString OneLine(const QString& text)
{
    return AccessibleText(text);
}

} // namespace roder
