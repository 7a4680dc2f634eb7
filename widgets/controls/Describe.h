#pragma once
// What assistive technology is told about a control: its accessible name (the text of
// its label, group or row first, e.g. "Rear Mount Min Elevation"; a button its caption)
// and its hint, which is also the tooltip shown by the hint window.
#include <QString>

class QWidget;

namespace roder {

// Sets tooltip = hint, accessibleName = name, accessibleDescription = hint.
void Describe(QWidget* control, const QString& accessibleName, const QString& hint = QString());
// A caption as one line for assistive technology: line breaks become single blanks.
QString AccessibleText(const QString& caption);

// Changes only the hint (tooltip and accessible description), e.g. a volume bar's "75%".
void SetHint(QWidget* control, const QString& hint);

} // namespace roder
