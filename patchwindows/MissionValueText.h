#pragma once
// The text of a mission percentage, both ways, with the user's decimal separator.
//
// Shown: rounded once (halves away from zero) to at most 4 significant digits and at most
// 2 decimals, then written with exactly 2 decimals: 25 -> "25.00", 33.333 -> "33.33".
// When the rounded value reaches 10000 in magnitude it is written with 4 significant
// digits and a signed exponent of at least two digits: 12345 -> "1.235E+04".
//
// Read: blanks, optional sign, digits with at most one separator, optional exponent,
// blanks; converted to the nearest single-precision value. Anything else, and a number
// beyond single precision's range, raises TRoderError "'<text>' is not a valid floating
// point value".
#include <QString>

namespace roder {

QString MissionValueText(float value, const QString& decimalPoint);
float ParseMissionValue(const QString& text, const QString& decimalPoint);

} // namespace roder
