#include "patchwindows/MissionValueText.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "platform/InOutError.h"

namespace roder {

namespace {

// A non-negative decimal number as its digits and the count of them before the point.
struct TDecimal {
    std::string digits; // '0'..'9'
    int pointPos = 0;
};

// The exact decimal expansion of a float (every float has at most 149 decimals).
TDecimal ExactDecimal(float magnitude)
{
    char buffer[256];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(magnitude), std::chars_format::fixed, 160);
    const std::string text(buffer, result.ptr);
    const auto point = text.find('.');
    return {text.substr(0, point) + text.substr(point + 1), static_cast<int>(point)};
}

// Keeps `kept` digits, rounding halves away from zero (the expansion is exact, so a first
// dropped digit of 5 or more is at least half a unit). A carry out adds a leading 1.
void RoundTo(TDecimal& number, int kept)
{
    if (kept < 0) {
        number = {"0", 1};
        return;
    }
    const bool up = kept < static_cast<int>(number.digits.size()) && number.digits[kept] >= '5';
    number.digits.resize(kept, '0');
    if (up) {
        int i = kept - 1;
        for (; i >= 0 && number.digits[i] == '9'; --i)
            number.digits[i] = '0';
        if (i >= 0) {
            ++number.digits[i];
        } else {
            number.digits.insert(number.digits.begin(), '1');
            ++number.pointPos;
        }
    }
    if (static_cast<int>(number.digits.size()) < number.pointPos)
        number.digits.resize(number.pointPos, '0'); // rounded to tens or more: the units are zeros
}

int FirstNonZero(const TDecimal& number)
{
    const auto at = number.digits.find_first_not_of('0');
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

std::string IntegerDigits(const TDecimal& number)
{
    std::string whole = number.digits.substr(0, number.pointPos);
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    return whole.empty() ? "0" : whole;
}

QString FixedText(const TDecimal& rounded, bool negative, const QString& point)
{
    std::string decimals = rounded.digits.substr(rounded.pointPos);
    decimals.resize(2, '0');
    QString text = QString::fromStdString(IntegerDigits(rounded)) + point + QString::fromStdString(decimals);
    return negative ? QStringLiteral("-") + text : text;
}

QString ExponentText(TDecimal number, bool negative, const QString& point)
{
    RoundTo(number, FirstNonZero(number) + 4);
    const int first = FirstNonZero(number); // moves up by one when 9.9996E+04 became 1.000E+05
    const int exponent = number.pointPos - first - 1;
    std::string mantissa = number.digits.substr(first, 4);
    mantissa.resize(4, '0');
    QString text =
        QString::fromLatin1(mantissa.substr(0, 1).c_str()) + point + QString::fromLatin1(mantissa.substr(1).c_str());
    const QString digits = QString::number(std::abs(exponent)).rightJustified(2, QLatin1Char('0'));
    text += (exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) + digits;
    return negative ? QStringLiteral("-") + text : text;
}

[[noreturn]] void NotAFloat(const QString& text)
{
    throw TRoderError(("'" + text + "' is not a valid floating point value").toStdString());
}

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

QString MissionValueText(float value, const QString& decimalPoint)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");

    const TDecimal exact = ExactDecimal(std::fabs(value));
    const int first = FirstNonZero(exact);
    if (first < 0)
        return FixedText({"000", 1}, false, decimalPoint);

    // One rounding at the coarser of the two limits: the 4th significant digit or the 2nd decimal.
    const int magnitude = exact.pointPos - first - 1; // value = d.ddd x 10^magnitude
    const int decimals = std::min(2, 3 - magnitude);
    TDecimal rounded = exact;
    RoundTo(rounded, exact.pointPos + decimals);
    if (IntegerDigits(rounded).size() >= 5)
        return ExponentText(exact, value < 0, decimalPoint);
    const bool zero = FirstNonZero(rounded) < 0;
    return FixedText(rounded, value < 0 && !zero, decimalPoint);
}

float ParseMissionValue(const QString& text, const QString& decimalPoint)
{
    int i = 0;
    const int end = static_cast<int>(text.size());
    while (i < end && IsBlank(text[i]))
        ++i;
    int last = end;
    while (last > i && IsBlank(text[last - 1]))
        --last;

    std::string ascii; // the number with a '.' for the separator, for from_chars
    std::string mantissa;
    int digitsBeforePoint = -1;
    bool negative = false;
    if (i < last && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    while (i < last) {
        if (IsDigit(text[i])) {
            mantissa += static_cast<char>(text[i].unicode());
            ascii += mantissa.back();
            ++i;
        } else if (digitsBeforePoint < 0 && !decimalPoint.isEmpty() &&
                   QStringView(text).sliced(i, last - i).startsWith(decimalPoint)) {
            digitsBeforePoint = static_cast<int>(mantissa.size());
            ascii += '.';
            i += static_cast<int>(decimalPoint.size());
        } else {
            break;
        }
    }
    const int mantissaDigits = static_cast<int>(mantissa.size());
    if (digitsBeforePoint < 0)
        digitsBeforePoint = mantissaDigits;
    if (mantissaDigits == 0)
        NotAFloat(text);
    long long exponent = 0;
    if (i < last && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        bool negativeExponent = false;
        if (i < last && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
            negativeExponent = text[i] == QLatin1Char('-');
            ++i;
        }
        if (i == last || !IsDigit(text[i]))
            NotAFloat(text);
        for (; i < last && IsDigit(text[i]); ++i)
            exponent = std::min(exponent * 10 + (text[i].unicode() - '0'), 1'000'000'000LL);
        if (negativeExponent)
            exponent = -exponent;
        ascii += 'e' + std::to_string(exponent);
    }
    if (i != last)
        NotAFloat(text);

    float value = 0;
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // The decimal exponent of the leading digit tells overflow from underflow.
        const long long leading = digitsBeforePoint - static_cast<long long>(mantissa.find_first_not_of('0')) - 1;
        if (leading + exponent >= 0)
            NotAFloat(text); // beyond single precision
        value = 0;           // below its smallest value
    } else if (result.ec != std::errc() || result.ptr != ascii.data() + ascii.size()) {
        NotAFloat(text);
    }
    return negative ? -value : value;
}

} // namespace roder
