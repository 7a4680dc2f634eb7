/*
 * Builds the pages' controls from a name, a place and their texts, and keeps label texts from
 * being cut off. Each Make function creates its control through Place, sets it up and returns it,
 * so signals sent during the setup come before the caller can connect. FitLabelsToText measures
 * the labels of one parent and enlarges those too small for their text; FitLabelsAfterEveryRescale
 * runs it at once and again whenever the window's scaler emits afterResize.
 */
#include "widgets/forms/PageControls.h"

#include <QFontMetrics>

#include <algorithm>

#include "widgets/controls/Describe.h"
#include "widgets/controls/Place.h"
#include "widgets/controls/Styling.h"
#include "widgets/controls/TButton.h"
#include "widgets/controls/TCheckBox.h"
#include "widgets/controls/TComboBox.h"
#include "widgets/controls/TLabel.h"
#include "widgets/controls/TSpinEdit.h"
#include "widgets/layout/TProportionalScaler.h"
#include "widgets/layout/TTopLevelWindow.h"

namespace roder {

TLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QPoint place, int fontPixels,
                  TTextShadow shadow)
{
    // Starts with an empty size; adjustSize comes last because the size depends on the font.
    auto* label = Place<TLabel>(parent, name, QRect(place, QSize()), text);
    label->setFont(ArialFont(fontPixels));
    label->SetShadow(shadow);
    label->adjustSize();
    return label;
}

// Labels only grow here, so a second run with the same texts and fonts changes nothing. Labels
// inside nested widgets are not reached and need a call with their own parent.
void FitLabelsToText(QWidget* parent)
{
    for (TLabel* label : parent->findChildren<TLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->text().isEmpty())
            continue;
        const QFontMetrics metrics(label->font());
        const QStringList lines = label->text().split(QLatin1Char('\n'));
        int textWidth = 0;
        int spill = 0; // how far letters reach out of the line's height, which the text is centred by
        for (const QString& line : lines) {
            // Italic letters lean out of their advance.
            const QRect ink = metrics.boundingRect(line);
            // With an advance of 50 and ink from -2 to 51, the line needs max(50, 52) + 2 = 54
            // pixels.
            textWidth = std::max(textWidth,
                                 std::max(metrics.horizontalAdvance(line), ink.right() + 1) - std::min(0, ink.left()));
            // Ink starting 14 above the baseline in a font of ascent 12 spills 2. The largest
            // spill is added twice to the height, so that the centred text has the room on either
            // side.
            spill = std::max({spill, ink.bottom() + 1 - metrics.descent(), -ink.top() - metrics.ascent()});
        }
        // A pixel of margin on each side and one for the shadow.
        const QSize needed(textWidth + 3, metrics.height() * static_cast<int>(lines.size()) + 3 + 2 * spill);
        QRect place = label->geometry();
        const int wider = needed.width() - place.width();
        if (wider > 0) {
            // The edge the text is aligned to stays put. A centred label 7 pixels short gets 3 on
            // the left and 4 on the right.
            if (label->alignment() & Qt::AlignHCenter)
                place.adjust(-wider / 2, 0, wider - wider / 2, 0);
            else if (label->alignment() & Qt::AlignRight)
                place.setLeft(place.left() - wider);
            else
                place.setWidth(needed.width());
        }
        const int taller = needed.height() - place.height();
        if (taller > 0) {
            place.adjust(0, -taller / 2, 0, taller - taller / 2);
            if (place.top() < 0) // a title at the very top grows downwards
                place.moveTop(0);
        }
        label->setGeometry(place);
    }
}

void FitLabelsAfterEveryRescale(TTopLevelWindow* window)
{
    // Covers the labels made so far; later ones wait for the next rescale.
    FitLabelsToText(window);
    // The window is also the connection's context, so the lambda goes with it and cannot run on a
    // destroyed window. Each call adds a connection, so call this once per window.
    QObject::connect(window->Scaler(), &TProportionalScaler::afterResize, window,
                     [window] { FitLabelsToText(window); });
}

TCheckBox* MakeCheckBox(QWidget* parent, const char* name, QRect place, int glyph, const QString& accessibleName,
                        const QString& hint)
{
    auto* box = Place<TCheckBox>(parent, name, place);
    box->SetGlyphSize(glyph);
    box->setChecked(true);
    Describe(box, accessibleName, hint);
    return box;
}

TSpinEdit* MakeSpinEdit(QWidget* parent, const char* name, QRect place, const TSpinSetup& setup,
                        const QString& accessibleName, const QString& hint, int fontPixels)
{
    auto* spin = Place<TSpinEdit>(parent, name, place);
    spin->setFont(ArialFont(fontPixels));
    // The range must come before the value, which is clamped into the current one: in a fresh
    // 0..100 field, 500 would become 100 even if the setup allows 1000.
    spin->SetRange(setup.minValue, setup.maxValue);
    spin->SetSteps(setup.arrowStep, setup.pageStep);
    spin->SetValue(setup.value);
    Describe(spin, accessibleName, hint);
    return spin;
}

TComboBox* MakeList(QWidget* parent, const char* name, QRect place, const QStringList& items, bool typing,
                    const QString& accessibleName, const QString& hint, int fontPixels)
{
    auto* list = Place<TComboBox>(parent, name, place);
    list->setFont(ArialFont(fontPixels));
    list->SetTyping(typing);
    // For a list bound with ListPosition the order of the items is what the file stores: the third
    // item is saved as 2.
    list->SetItems(items);
    Describe(list, accessibleName, hint);
    return list;
}

TButton* MakeButton(QWidget* parent, const char* name, const QString& caption, QRect place, TTextShadow shadow,
                    const QString& hint, const QColor& textColor, int fontPixels)
{
    auto* button = Place<TButton>(parent, name, place, caption);
    button->setFont(ArialFont(fontPixels));
    button->SetShadow(shadow);
    SetTextColor(button, textColor);
    // The button shows the caption as given, while its accessible name goes through OneLine.
    Describe(button, OneLine(caption), hint);
    return button;
}

QString OneLine(const QString& text)
{
    return AccessibleText(text);
}

} // namespace roder
