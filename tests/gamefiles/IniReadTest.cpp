// Reading INI values: the integer rule, and which line of a real file a key is read from.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "gamefiles/TIniFile.h"
#include "gamefiles/TPanelIniFile.h"
#include "gamefiles/TSimIniFile.h"
#include "support/TempFolder.h"

using namespace roder;

namespace {

// Checks how INI values are read: first the rule that turns text into a 32-bit number, then the
// search for section and key in files written to a temporary folder. The reading classes open
// those files by folder and name, and ReadInt gives the caller's default for whatever is missing
// or unreadable. This default is -7, a number that stands in none of the files, so a result of -7
// can't be a value that was read.
constexpr std::int32_t kDefault = -7;

// An expected value of nullopt means the text is refused as a whole; no leading part such as the
// 12 of \"12a\" is taken.
struct TIntCase {
    const char* text;
    std::optional<std::int32_t> expected;
};

} // namespace

// Blanks and tabs around the number are dropped. The value decides, not the number of digits: 23
// zeros before 12 still give 12, and leading zeros don't mean octal. Hex starts with 0x or $,
// takes no sign and ends at 0x7FFFFFFF, so 0x80000000 is refused rather than turned negative.
TEST(IniIntRule, TextToNumber)
{
    const TIntCase cases[] = {
        {"0", 0},
        {"42", 42},
        {"  42  ", 42},
        {"\t42\t", 42},
        {"+42", 42},
        {"-42", -42},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"0000000000000000000000012", 12},
        {"0x1F", 31},
        {"0X1f", 31},
        {" 0x10 ", 16},
        {"0x7FFFFFFF", 2147483647},
        {"0x80000000", std::nullopt},
        {"0x000000000000000000001", 1},
        {"0x", std::nullopt},
        {"0X", std::nullopt},
        {"0xG", std::nullopt},
        {"0x-1", std::nullopt},
        {"-0x10", std::nullopt},
        {"$10", 16},
        {"$ff", 255},
        {"$", std::nullopt},
        {"$-1", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"--1", std::nullopt},
        {"+-1", std::nullopt},
        {"5 ;comment", std::nullopt},
    };
    for (const TIntCase& c : cases)
        EXPECT_EQ(ParseIniInt(c.text), c.expected) << '"' << c.text << '"';
}

// The key is looked up in section baron of rb2sim.ini; the file text is written byte for byte,
// line ends included.
struct TReadCase {
    const char* what;
    const char* file; // nullptr: no file
    const char* key;
    std::int32_t expected;
};

// The first section of the name and the first key in it count. In \"first section wins\" the key
// stands only in the second [Baron], so the default comes back. A byte order mark belongs to its
// line: before \"[baron]\" it makes the line no header, and k=5 below it then lies outside any
// section.
TEST(IniRead, KeyLookupInRealFiles)
{
    const TReadCase cases[] = {
        {"plain", "[baron]\r\ngroundgunnerbase=30\r\n", "groundgunnerbase", 30},
        {"no file", nullptr, "groundgunnerbase", kDefault},
        {"no section", "[other]\r\ngroundgunnerbase=30\r\n", "groundgunnerbase", kDefault},
        {"no key", "[baron]\r\nx=30\r\n", "groundgunnerbase", kDefault},
        {"word", "[baron]\r\nk=lots\r\n", "k", kDefault},
        {"empty", "[baron]\r\nk=\r\n", "k", kDefault},
        {"hex", "[baron]\r\nk=0x1A\r\n", "k", 26},
        {"dollar hex", "[baron]\r\nk=$1A\r\n", "k", 26},
        {"key in capitals", "[baron]\r\nBULLETMASSFACTOR=9\r\n", "bulletmassfactor", 9},
        {"section in capitals", "[BARON]\r\nk=9\r\n", "k", 9},
        {"blanks around", "  [ baron ]  \r\n\t k \t=\t 9 \t\r\n", "k", 9},
        {"double quotes", "[baron]\r\nk=\"7\"\r\n", "k", 7},
        {"single quotes", "[baron]\r\nk='7'\r\n", "k", 7},
        {"blanks inside quotes", "[baron]\r\nk=\" 7 \"\r\n", "k", 7},
        {"mismatched quotes", "[baron]\r\nk=\"7'\r\n", "k", kDefault},
        {"one quote", "[baron]\r\nk=\"7\r\n", "k", kDefault},
        {"no inline comment", "[baron]\r\nk=5 ;five\r\n", "k", kDefault},
        {"comment line", "[baron]\r\n;k=5\r\n", "k", kDefault},
        {"indented comment", "[baron]\r\n  ;k=5\r\n", "k", kDefault},
        {"hash is no comment", "[baron]\r\n#k=5\r\n", "#k", 5},
        {"first key wins", "[baron]\r\nk=1\r\nK=2\r\n", "k", 1},
        {"first section wins", "[baron]\r\na=1\r\n[Baron]\r\nk=2\r\n", "k", kDefault},
        {"key after another section", "[baron]\r\n[other]\r\nk=2\r\n", "k", kDefault},
        {"before any section", "k=5\r\n[baron]\r\n", "k", kDefault},
        {"header without bracket", "[baron\r\nk=5\r\n", "k", 5},
        {"text after bracket", "[baron]junk]\r\nk=5\r\n", "k", 5},
        {"name ends at first bracket", "[baron]x]\r\nk=5\r\n[baron]x\r\n", "k", 5},
        {"empty section name", "[]\r\nk=5\r\n", "k", kDefault},
        {"BOM hides first header", "\xEF\xBB\xBF[baron]\r\nk=5\r\n", "k", kDefault},
        {"BOM then later header", "\xEF\xBB\xBF; top\r\n[baron]\r\nk=5\r\n", "k", 5},
        {"LF lines", "[baron]\nk=5\n", "k", 5},
        {"CR lines", "[baron]\rk=5\r", "k", 5},
        {"last line without end", "[baron]\r\nk=5", "k", 5},
        {"line without equals", "[baron]\r\nk\r\nk=5\r\n", "k", 5},
        {"value holds equals", "[baron]\r\nk=5=6\r\n", "k", kDefault},
        {"out of range", "[baron]\r\nk=4294967296\r\n", "k", kDefault},
    };
    for (const TReadCase& c : cases) {
        // A new folder for each case, so the case without a file really finds none.
        test::TempFolder dir;
        if (c.file)
            dir.Write("rb2sim.ini", c.file);
        EXPECT_EQ(TSimIniFile(dir.Root()).ReadInt(c.key, kDefault), c.expected) << c.what;
        // Without a file there is nothing to compare.
        if (c.file) {
            EXPECT_EQ(dir.Read("rb2sim.ini"), c.file) << c.what << ": a read changed the file";
        }
    }
}

TEST(IniRead, ValueTextIsUnquotedNotTrimmedInside)
{
    test::TempFolder dir;
    // Blanks outside the quotes go and those inside stay. The value of c opens and closes with
    // different quotes, so it keeps both.
    dir.Write("rb2sim.ini", "[baron]\r\na= \" x y \" \r\nb=  plain  text \r\nc=\"x'\r\n");
    const TIniFile ini(dir.Path("rb2sim.ini"), "baron");
    EXPECT_EQ(ini.ReadString("a"), " x y ");
    EXPECT_EQ(ini.ReadString("b"), "plain  text");
    EXPECT_EQ(ini.ReadString("c"), "\"x'");
    // A missing key gives nullopt here, which keeps it apart from a key with an empty value.
    EXPECT_EQ(ini.ReadString("d"), std::nullopt);
}

// A stored 300 comes back as 300. A word, an empty value and a missing key all end in the default
// passed with the call.
TEST(IniRead, PanelFileOutOfControlRangeIsReadAsStored)
{
    test::TempFolder dir;
    dir.Write("roder.ini", "[settings]\r\naczoom=300\r\nfxzoom=big\r\nobjzoom=\r\n");
    const TPanelIniFile ini(dir.Root());
    EXPECT_EQ(ini.ReadInt("aczoom", 100), 300); // clamping is the control's business
    EXPECT_EQ(ini.ReadInt("fxzoom", 100), 100);
    EXPECT_EQ(ini.ReadInt("objzoom", 100), 100);
    EXPECT_EQ(ini.ReadInt("mindist", 2000), 2000);
}

TEST(IniRead, ReadsTheGameFolderFileOnly)
{
    test::TempFolder dir;
    // Four different numbers for the same key, so a read from the wrong file or the wrong section
    // shows in the result.
    dir.Write("rb2sim.ini", "[baron]\r\nk=1\r\n[settings]\r\nk=5\r\n");
    dir.Write("roder.ini", "[baron]\r\nk=3\r\n[settings]\r\nk=2\r\n");
    EXPECT_EQ(TSimIniFile(dir.Root()).ReadInt("k", 0), 1);
    EXPECT_EQ(TPanelIniFile(dir.Root()).ReadInt("k", 0), 2);
    // The folder already ends with its separator, so the name follows directly.
    EXPECT_EQ(TSimIniFile(dir.Root()).Path(), dir.Root() + "rb2sim.ini");
    EXPECT_EQ(TPanelIniFile(dir.Root()).Path(), dir.Root() + "roder.ini");
}

TEST(IniRead, FolderInPlaceOfFileGivesDefault)
{
    test::TempFolder dir;
    // Writing a file below it makes rb2sim.ini itself a folder. It exists but can't be read as a
    // file, and that counts like a missing one.
    dir.Write("rb2sim.ini/inner", "x");
    EXPECT_EQ(TSimIniFile(dir.Root()).ReadInt("k", kDefault), kDefault);
}
