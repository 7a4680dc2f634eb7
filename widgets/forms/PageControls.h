#pragma once
// Making the styled controls of the settings pages and windows at their design places,
// named after their components and described for hints and assistive technology.
#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "widgets/controls/Styling.h"
#include "widgets/controls/TextShadow.h"

namespace roder {

class TButton;
class TCheckBox;
class TComboBox;
class TLabel;
class TSpinEdit;
class TTopLevelWindow;

// A label sized to its text; "\n" breaks lines.
TLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QPoint place, int fontPixels = 19,
                  TTextShadow shadow = TTextShadow::Raised);
// After a rescale: labels grow to hold their text again, as labels sized to their text do. A
// scaled font keeps whole pixels and its glyphs their hinted widths, so the text shrinks less
// than the label's box. Left-aligned labels keep their left edge, centred ones their centre.
void FitLabelsToText(QWidget* parent);
// The same for a separate window: now and after each rescale of its proportional scaler.
void FitLabelsAfterEveryRescale(TTopLevelWindow* window);
// A check box without a caption of its own; glyph is the side of its tick box.
TCheckBox* MakeCheckBox(QWidget* parent, const char* name, QRect place, int glyph, const QString& accessibleName,
                        const QString& hint);

struct TSpinSetup {
    int minValue;
    int maxValue;
    int arrowStep;
    int pageStep;
    int value; // at design
};
TSpinEdit* MakeSpinEdit(QWidget* parent, const char* name, QRect place, const TSpinSetup& setup,
                        const QString& accessibleName, const QString& hint, int fontPixels = 16);
// A drop-down list with no item selected; typing allowed or not.
TComboBox* MakeList(QWidget* parent, const char* name, QRect place, const QStringList& items, bool typing,
                    const QString& accessibleName, const QString& hint, int fontPixels = 16);

TButton* MakeButton(QWidget* parent, const char* name, const QString& caption, QRect place, TTextShadow shadow,
                    const QString& hint, const QColor& textColor = QColor(Qt::black), int fontPixels = 19);

// A multi-line label text as one accessible name ("Bullet Mass\nFactor" -> "Bullet Mass Factor").
QString OneLine(const QString& text);

} // namespace roder
