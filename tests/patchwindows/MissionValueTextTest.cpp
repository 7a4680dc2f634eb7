// The mission percentages as text, both ways.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "patchwindows/MissionValueText.h"
#include "platform/InOutError.h"
#include "support/FileChecks.h"

namespace roder {
namespace {

// Checks the two conversions first one by one against fixed tables, then against each other.
// MissionValueText turns a float into text, and ParseMissionValue turns text into a float or fails
// with a message that quotes the text. Both take the decimal separator as an argument at each
// call, so the cases can mix point and comma freely and run in any order.
const QString Point = QStringLiteral(".");
const QString Comma = QStringLiteral(",");

struct ShownCase {
    float value;
    const char* point;
    const char* text;
};

// Rounding goes to four significant digits first and then to two decimals, which shows once the
// whole part has three digits: 123.456 becomes 123.5 and is shown as 123.50, while 33.336 becomes
// 33.34 either way. From 10000 on, after rounding, the same four digits go into exponent notation,
// so 12345 gives 1.235E+04.
TEST(MissionValueText, ShowsTwoDecimalsAfterRoundingToFourDigits)
{
    const std::vector<ShownCase> cases = {
        {25, ".", "25.00"},        {100, ".", "100.00"},
        {12.5f, ".", "12.50"},     {33.333f, ".", "33.33"},
        {33.336f, ".", "33.34"},   {0, ".", "0.00"},
        {-0.0f, ".", "0.00"},      {-7.5f, ".", "-7.50"},
        {-0.001f, ".", "0.00"}, // rounds to zero: no "-0.00"
        {0.125f, ".", "0.13"},  // an exact half goes away from zero
        {-0.125f, ".", "-0.13"},   {99.996f, ".", "100.00"},
        {123.456f, ".", "123.50"}, // four significant digits win over two decimals
        {999.96f, ".", "1000.00"}, {1234.567f, ".", "1235.00"},
        {9999.4f, ".", "9999.00"}, {9999.6f, ".", "1.000E+04"}, // rounds up to 10000: exponent notation
        {10000, ".", "1.000E+04"}, {12345, ".", "1.235E+04"},
        {99999, ".", "1.000E+05"}, {-250000, ".", "-2.500E+05"},
        {1e20f, ".", "1.000E+20"}, {12.5f, ",", "12,50"},
        {-0.5f, ",", "-0,50"},     {12345, ",", "1,235E+04"},
    };
    for (const ShownCase& c : cases)
        EXPECT_EQ(MissionValueText(c.value, QString::fromLatin1(c.point)).toStdString(), c.text)
            << "value " << c.value << " separator " << c.point;
}

struct ReadCase {
    const char* text;
    const char* point;
    float value;
};

// The comparison is exact, so a text has to give the very float its literal gives. A number too
// small for a float, such as 1e-60, is accepted as 0.
TEST(MissionValueText, ReadsSignDigitsSeparatorExponentAndBlanks)
{
    const std::vector<ReadCase> cases = {
        {"25", ".", 25},
        {"  12.5 ", ".", 12.5f},
        {"+3", ".", 3},
        {"-0.5", ".", -0.5f},
        {".5", ".", 0.5f},
        {"5.", ".", 5},
        {"33.33", ".", 33.33f}, // nearest single-precision value
        {"1.5E+01", ".", 15},
        {"1e2", ".", 100},
        {"2.5e-1", ".", 0.25f},
        {"1.000E+04", ".", 10000},
        {"1e-60", ".", 0},
        {"12,5", ",", 12.5f},
        {"-1,235E+04", ",", -12350},
    };
    for (const ReadCase& c : cases)
        EXPECT_EQ(ParseMissionValue(QString::fromLatin1(c.text), QString::fromLatin1(c.point)), c.value)
            << "text '" << c.text << "'";
}

// Only the separator passed in counts: "12,5" fails with a point and "12.5" fails with a comma. A
// number too large for a float, such as 1e50, is refused rather than turned into infinity.
TEST(MissionValueText, RefusesAnythingElseWithItsText)
{
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"", "."},   {" ", "."},    {"abc", "."}, {"1.2.3", "."}, {"12,5", "."}, {"12.5", ","},
        {"1e", "."}, {"1e+", "."},  {"--1", "."}, {"1 2", "."},   {"1-", "."},   {"e5", "."},
        {".", "."},  {"1e50", "."}, {"25%", "."}, {"0x10", "."},  {"INF", "."},  {"NAN", "."},
    };
    for (const auto& [text, point] : cases) {
        const QString input = QString::fromLatin1(text);
        EXPECT_EQ(test::ErrorText([&] { ParseMissionValue(input, QString::fromLatin1(point)); }),
                  // (not "'" + std::string(text): GCC 12 at -O3 wrongly warns of overlapping copies)
                  std::string("'").append(text).append("' is not a valid floating point value"))
            << "text '" << text << "'";
    }
}

TEST(MissionValueText, ShownTextReadsBackAsTheRoundedValue)
{
    for (float value : {25.0f, 33.333f, -12.345f, 0.004f, 9999.4f, 12345.0f, -250000.0f}) {
        for (const QString& point : {Point, Comma}) {
            const QString text = MissionValueText(value, point);
            // Texts are compared, not floats, because showing a value drops digits: 33.333 is
            // shown as 33.33 and reads back as a different float, which again shows as 33.33.
            EXPECT_EQ(MissionValueText(ParseMissionValue(text, point), point), text);
        }
    }
}

} // namespace
} // namespace roder
