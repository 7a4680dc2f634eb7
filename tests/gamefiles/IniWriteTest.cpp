// Writing INI values into real files: one line changed or inserted, every other byte kept.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <locale>
#include <string>

#include "gamefiles/TIniFile.h"
#include "gamefiles/TPanelIniFile.h"
#include "gamefiles/TSimIniFile.h"
#include "platform/Files.h"
#include "platform/GamePaths.h"
#include "platform/InOutError.h"
#include "support/AsUser.h"
#include "support/ResourceLimit.h"
#include "support/TempFolder.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace fs = std::filesystem;
using namespace roder;

namespace {

// Writes values through the INI classes into files in a temporary folder and compares the result
// with the expected text byte by byte. The successful cases cover where a line is replaced or
// inserted, which line ends survive, how floats are formatted and that each write starts from the
// file as it is on disk. The failure cases make the write impossible by attributes, permissions,
// odd text or a size limit, then check the error message and that the file still holds its earlier
// content. The two default texts serve as expected output in several tests.
const char kSimDefaults[] = "[baron]\r\n"
                            "groundgunnernoise=800\r\n"
                            "groundgunnerbase=25\r\n"
                            "groundgunnerconvergence=1020\r\n"
                            "tailgunnernoise=250\r\n"
                            "tailgunnerbase=10\r\n"
                            "tailgunnerconvergence=1350\r\n"
                            "prefspanicchance=150\r\n"
                            "prefspanictime=150\r\n"
                            "bulletmassfactor=1\r\n"
                            "takeoffinterval=0.3\r\n"
                            "prefsExpHard=3000\r\n"
                            "prefsExpEasy=2000\r\n"
                            "prefsGHard=3000\r\n"
                            "prefsGEasy=2000\r\n";

// The order of the lines matters in both default texts: each new key goes after the last entry of
// its section, so the file shows the order in which WriteDefaults writes them.
const char kPanelDefaults[] = "[settings]\r\naczoom=100\r\nfxzoom=100\r\nobjzoom=100\r\nmindist=2000\r\n";

// One write of an integer to rb2sim.ini, with the whole file before and after it.
struct TWriteCase {
    const char* what;
    const char* before; // nullptr: no file
    const char* key;
    std::int32_t value;
    const char* after;
};

// The message of the error a call raises; empty when it raises none.
template <typename F> std::string WriteError(F&& write)
{
    // Only TRoderError and types derived from it are turned into text; any other exception leaves
    // the helper and fails the test. Comparing the result with an expected message therefore also
    // fails when the write wrongly succeeds, since the text is then empty.
    try {
        write();
    } catch (const TRoderError& e) {
        return e.what();
    }
    return {};
}

// Permission bits only, so that they can be compared before and after a write.
fs::perms Mode(const std::string& path)
{
    return fs::status(path).permissions();
}

// Sets the locale for numbers to one with a decimal comma while alive; restores the old ones.
class TCommaLocale {
public:
    // The text returned by setlocale may be overwritten by its next call, so it is copied into a
    // string before the loop below changes the locale.
    TCommaLocale() : m_cLocale(std::setlocale(LC_ALL, nullptr))
    {
        // Names differ between systems, and setlocale returns null and changes nothing for one
        // that is not installed. The first that works is used; if none does, the C locale stays as
        // it was.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "German_Germany.1252"})
            if (std::setlocale(LC_ALL, name)) {
                m_cComma = true;
                break;
            }
        // Streams take their decimal point from the C++ locale, so this half needs no installed
        // locale. The new locale object owns the facet and deletes it. The call returns the
        // previous global locale, which is kept for the destructor.
        m_cpp = std::locale::global(std::locale(std::locale::classic(), new TCommaPunct));
    }
    // The order matters: setting a named C++ locale as global also sets the C locale, so the saved
    // C locale has to be put back last.
    ~TCommaLocale()
    {
        std::locale::global(m_cpp);
        std::setlocale(LC_ALL, m_cLocale.c_str());
    }
    // False means that only the C++ half has a comma, and functions such as snprintf still print a
    // point.
    bool CLocaleHasComma() const { return m_cComma; }

private:
    // Changes the decimal point alone; everything else comes from the classic locale.
    struct TCommaPunct : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    std::string m_cLocale;
    std::locale m_cpp;
    bool m_cComma = false;
};

} // namespace

// Together the cases give these rules: the first matching key in the first matching section is
// replaced, without regard to letter case. A new key goes after the last line of the section that
// is neither blank nor a comment, or else after the header. A section that is not found is
// appended at the end.
TEST(IniWrite, UpdateRulesByteExact)
{
    // A replaced line keeps its key's spelling and its own line end but loses the spaces around
    // key and value. Values are compared as raw text: writing 5 over a quoted "5" still replaces
    // the line. The last value is written as -2147483647 - 1 because 2147483648 does not fit an
    // int, so a minus sign in front of it would not give an int constant.
    const TWriteCase cases[] = {
        {"missing file created", nullptr, "k", 3, "[baron]\r\nk=3\r\n"},
        {"empty file", "", "k", 3, "[baron]\r\nk=3\r\n"},
        {"replace in place keeps spelling and line end", "[baron]\r\n  GroundGunnerBase = 25 \r\nx=1\r\n",
         "groundgunnerbase", 40, "[baron]\r\nGroundGunnerBase=40\r\nx=1\r\n"},
        {"key and section in capitals", "[BARON]\r\nBULLETMASSFACTOR=7\r\n", "bulletmassfactor", 1,
         "[BARON]\r\nBULLETMASSFACTOR=1\r\n"},
        {"quoted value replaced", "[baron]\r\nk=\"5\"\r\n", "k", 5, "[baron]\r\nk=5\r\n"},
        {"inline text is part of the value", "[baron]\r\nk=5 ;five\r\n", "k", 5, "[baron]\r\nk=5\r\n"},
        {"replaced last line gets CRLF", "[baron]\r\nk=1", "k", 2, "[baron]\r\nk=2\r\n"},
        {"new key after last entry, comments and blanks stay below",
         "; top\r\n[baron]\r\na=1\r\n\r\nb=2\r\n; note\r\n\r\n[other]\r\nk=9\r\n", "k", 3,
         "; top\r\n[baron]\r\na=1\r\n\r\nb=2\r\nk=3\r\n; note\r\n\r\n[other]\r\nk=9\r\n"},
        {"new key in a section of comments goes after the header", "[baron]\r\n;k=1\r\n  ;k=2\r\n\r\n", "k", 3,
         "[baron]\r\nk=3\r\n;k=1\r\n  ;k=2\r\n\r\n"},
        {"new key after an unknown line", "[baron]\r\na=1\r\nnoequals\r\n\r\n", "k", 3,
         "[baron]\r\na=1\r\nnoequals\r\nk=3\r\n\r\n"},
        {"new key after a last line without end", "[baron]\r\na=1", "k", 3, "[baron]\r\na=1\r\nk=3\r\n"},
        {"new key after a lone header without end", "[baron]", "k", 3, "[baron]\r\nk=3\r\n"},
        {"missing section appended", "[other]\r\nk=1\r\n\r\n", "k", 3, "[other]\r\nk=1\r\n\r\n[baron]\r\nk=3\r\n"},
        {"missing section, last line without end", "[other]\r\nk=1", "k", 3, "[other]\r\nk=1\r\n[baron]\r\nk=3\r\n"},
        {"duplicate sections: first one", "[baron]\r\na=1\r\n[other]\r\n[Baron]\r\nk=2\r\n", "k", 3,
         "[baron]\r\na=1\r\nk=3\r\n[other]\r\n[Baron]\r\nk=2\r\n"},
        {"duplicate keys: first one", "[baron]\r\nk=1\r\nK=2\r\n", "k", 3, "[baron]\r\nk=3\r\nK=2\r\n"},
        {"entry before any section is not ours", "k=1\r\n[baron]\r\n", "k", 3, "k=1\r\n[baron]\r\nk=3\r\n"},
        {"odd headers", "[other\r\nk=1\r\n  [ baron ]junk]\r\nk=2\r\n", "k", 3,
         "[other\r\nk=1\r\n  [ baron ]junk]\r\nk=3\r\n"},
        {"LF file keeps LF, new lines CRLF", "[baron]\na=1\nb=2\n", "k", 3, "[baron]\na=1\nb=2\nk=3\r\n"},
        {"LF line replaced keeps LF", "[baron]\na=1\nk=2\n", "k", 3, "[baron]\na=1\nk=3\n"},
        {"CR line replaced keeps CR", "[baron]\rk=2\ra=1", "k", 3, "[baron]\rk=3\ra=1"},
        {"BOM kept", "\xEF\xBB\xBF; top\r\n[baron]\r\nk=1\r\n", "k", 3, "\xEF\xBB\xBF; top\r\n[baron]\r\nk=3\r\n"},
        {"BOM hides the first header", "\xEF\xBB\xBF[baron]\r\nk=1\r\n", "k", 3,
         "\xEF\xBB\xBF[baron]\r\nk=1\r\n[baron]\r\nk=3\r\n"},
        {"hash is an ordinary character", "[baron]\r\n#k=1\r\n", "k", 3, "[baron]\r\n#k=1\r\nk=3\r\n"},
        {"negative value", "[baron]\r\nk=1\r\n", "k", -2147483647 - 1, "[baron]\r\nk=-2147483648\r\n"},
    };
    for (const TWriteCase& c : cases) {
        // A new folder for each case, so that a case without a file really starts without one.
        test::TempFolder dir;
        if (c.before)
            dir.Write("rb2sim.ini", c.before);
        TSimIniFile(dir.Root()).WriteInt(c.key, c.value);
        // The description is printed with a failure, as the loop gives no other hint of the case.
        EXPECT_EQ(dir.Read("rb2sim.ini"), c.after) << c.what;
    }
}

TEST(IniWrite, EqualValueChangesNoByte)
{
    // Each file would look different if its line were written anew: the first has extra spaces,
    // the second no final line end, the third CR line ends.
    const char* files[] = {
        "[baron]\r\n  k = 5 \t\r\n",
        "[baron]\nk=5",
        "[baron]\rk=5\r; end",
    };
    for (const char* file : files) {
        test::TempFolder dir;
        dir.Write("rb2sim.ini", file);
        // Equal bytes alone would not show a rewrite with the same content; the unchanged write
        // time does.
        const auto before = fs::last_write_time(dir.Path("rb2sim.ini"));
        // The capital K also shows that the key is matched without regard to case before the
        // values are compared.
        TSimIniFile(dir.Root()).WriteInt("K", 5);
        EXPECT_EQ(dir.Read("rb2sim.ini"), file);
        EXPECT_EQ(fs::last_write_time(dir.Path("rb2sim.ini")), before);
    }
}

TEST(IniWrite, RoundTripOfEveryValueKeepsTheFile)
{
    // Mixes the three kinds of line end. The tailgunnerbase line ends in a lone CR and is followed
    // by an empty line with CRLF. The BOM stands before a comment, so it does not hide the section
    // header, and the last line has no end.
    const std::string file = "\xEF\xBB\xBF; tuning\r\n"
                             "[Baron]\r\n"
                             "GroundGunnerNoise = 640\r\n"
                             "; gunners\n"
                             "tailgunnerbase=12\r"
                             "\r\n"
                             "[other]\r\n"
                             "bulletmassfactor=99\r\n"
                             "bulletmassfactor=3";
    test::TempFolder dir;
    dir.Write("rb2sim.ini", file);
    TSimIniFile ini(dir.Root());
    // The default of 0 is a trap: if a key were not found, 0 would be written and the final
    // comparison would fail.
    for (const char* key : {"groundgunnernoise", "tailgunnerbase"})
        ini.WriteInt(key, ini.ReadInt(key, 0));
    EXPECT_EQ(dir.Read("rb2sim.ini"), file);
}

// The same object writes twice while the file is changed behind its back. Content remembered from
// the first write would drop the comment added in between.
TEST(IniWrite, EveryWriteRereadsTheFile)
{
    test::TempFolder dir;
    TSimIniFile ini(dir.Root());
    ini.WriteInt("a", 1);
    dir.Write("rb2sim.ini", "[baron]\r\na=1\r\n; edited elsewhere\r\n");
    ini.WriteInt("b", 2);
    EXPECT_EQ(dir.Read("rb2sim.ini"), "[baron]\r\na=1\r\nb=2\r\n; edited elsewhere\r\n");
    EXPECT_EQ(ini.ReadInt("b", 0), 2);
}

TEST(IniWrite, DefaultsOfBothFilesByteExact)
{
    test::TempFolder dir;
    // Neither file exists yet, so WriteDefaults has to create both, each with its own section.
    TSimIniFile(dir.Root()).WriteDefaults();
    TPanelIniFile(dir.Root()).WriteDefaults();
    EXPECT_EQ(dir.Read("rb2sim.ini"), kSimDefaults);
    EXPECT_EQ(dir.Read("roder.ini"), kPanelDefaults);
}

TEST(IniWrite, DefaultsOverAnExistingFile)
{
    test::TempFolder dir;
    // Without the section: appended whole, after what was there.
    dir.Write("rb2sim.ini", "[other]\r\nx=1");
    TSimIniFile(dir.Root()).WriteDefaults();
    EXPECT_EQ(dir.Read("rb2sim.ini"), std::string("[other]\r\nx=1\r\n") + kSimDefaults);

    // With changed values: each one put back in place, other lines kept.
    dir.Write("rb2sim.ini", "[baron]\r\ntakeoffinterval=2.5\r\nPREFSGEASY=1\r\nmine=4\r\n");
    TSimIniFile(dir.Root()).WriteDefaults();
    // The two known keys are corrected where they stand. The other twelve each go after the last
    // entry, which puts them below mine=4 in the usual order.
    EXPECT_EQ(dir.Read("rb2sim.ini"), "[baron]\r\ntakeoffinterval=0.3\r\nPREFSGEASY=2000\r\nmine=4\r\n"
                                      "groundgunnernoise=800\r\ngroundgunnerbase=25\r\n"
                                      "groundgunnerconvergence=1020\r\ntailgunnernoise=250\r\n"
                                      "tailgunnerbase=10\r\ntailgunnerconvergence=1350\r\n"
                                      "prefspanicchance=150\r\nprefspanictime=150\r\nbulletmassfactor=1\r\n"
                                      "prefsExpHard=3000\r\nprefsExpEasy=2000\r\nprefsGHard=3000\r\n");
}

TEST(IniWrite, FolderWithoutTrailingSeparator)
{
    test::TempFolder dir;
    std::string folder = dir.Root();
    // Root() ends with a separator, as the paths built elsewhere in these tests rely on; without
    // it the class has to add one, or the file would land beside the folder under a joined name.
    folder.pop_back();
    TPanelIniFile(folder).WriteInt("aczoom", 150);
    EXPECT_EQ(dir.Read("roder.ini"), "[settings]\r\naczoom=150\r\n");
}

TEST(IniWriteFloat, ShortestFormWithAPoint)
{
    // Up to 15 significant digits are kept. That hides the rounding error in 0.1 + 0.2, which
    // needs 17 digits to show, and gives 1/3 fifteen threes. Whole numbers get no point, and very
    // large or small ones use an exponent.
    const std::pair<double, const char*> cases[] = {
        {0.3, "0.3"},
        {1.0, "1"},
        {-2.5, "-2.5"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {123456789012345678.0, "1.23456789012346e+17"},
        {1e-5, "1e-05"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FormatIniFloat(value), text) << value;
}

// Among the defaults only takeoffinterval has a fraction, so a formatter that follows the locale
// would show up as 0,3 in that line.
TEST(IniWriteFloat, PointEvenUnderACommaLocale)
{
    test::TempFolder dir;
    {
        TCommaLocale comma;
        // The probe runs only when a comma locale was found; it guards against a test that passes
        // because the locale had no effect.
        if (comma.CLocaleHasComma()) {
            char probe[16];
            std::snprintf(probe, sizeof probe, "%g", 0.3);
            ASSERT_STREQ(probe, "0,3"); // the locale is really in effect
        }
        TSimIniFile(dir.Root()).WriteDefaults();
        if (!comma.CLocaleHasComma())
            std::printf("no comma C locale installed; checked with a comma numpunct only\n");
    }
    // Read after the locale has been restored, so only the writing took place under the comma.
    EXPECT_EQ(dir.Read("rb2sim.ini"), kSimDefaults);
}

TEST(IniWriteFailure, ReadOnlyFileFailsEveryWriteAndStaysAsItWas)
{
    test::TempFolder dir;
    const std::string sim = "[baron]\r\ngroundgunnerbase=25\r\n";
    const std::string panel = "[settings]\r\naczoom=100\r\n";
    dir.Write("rb2sim.ini", sim);
    dir.Write("roder.ini", panel);
    // The attribute must really be set, or the writes below would succeed for a reason that has
    // nothing to do with the INI classes.
    ASSERT_TRUE(platform::SetReadOnly(dir.Path("rb2sim.ini"), true));
    ASSERT_TRUE(platform::SetReadOnly(dir.Path("roder.ini"), true));
    // Taken after the files were made read-only, so the later comparison shows that no failed
    // write removed the attribute, even for a moment and without setting it back.
    const fs::perms simMode = Mode(dir.Path("rb2sim.ini"));
    const fs::perms panelMode = Mode(dir.Path("roder.ini"));

    TSimIniFile simIni(dir.Root());
    TPanelIniFile panelIni(dir.Root());
    const std::string simError = "Unable to write to " + dir.Root() + "rb2sim.ini";
    const std::string panelError = "Unable to write to " + dir.Root() + "roder.ini";
    EXPECT_EQ(WriteError([&] { simIni.WriteInt("groundgunnerbase", 30); }), simError);
    // An equal value needs no write on an ordinary file, but here it must fail too, so the caller
    // learns of the read-only file whatever the value is.
    EXPECT_EQ(WriteError([&] { simIni.WriteInt("groundgunnerbase", 25); }), simError); // even unchanged
    EXPECT_EQ(WriteError([&] { simIni.WriteInt("newkey", 1); }), simError);
    EXPECT_EQ(WriteError([&] { simIni.WriteFloat("takeoffinterval", 0.3); }), simError);
    EXPECT_EQ(WriteError([&] { simIni.WriteDefaults(); }), simError);
    EXPECT_EQ(WriteError([&] { panelIni.WriteInt("aczoom", 150); }), panelError);
    EXPECT_EQ(WriteError([&] { panelIni.WriteDefaults(); }), panelError);

    EXPECT_EQ(dir.Read("rb2sim.ini"), sim);
    EXPECT_EQ(dir.Read("roder.ini"), panel);
    EXPECT_EQ(Mode(dir.Path("rb2sim.ini")), simMode);
    EXPECT_EQ(Mode(dir.Path("roder.ini")), panelMode);
    // The folder holds just the two INI files; a temporary file left by a failed write would make
    // it three.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Root()), fs::directory_iterator()), 2); // no leftovers
    EXPECT_EQ(simIni.ReadInt("groundgunnerbase", 0), 25);                                      // reads still work
}

// Each text would be read back as something other than what was written, so it is refused before
// the file is touched.
TEST(IniWriteFailure, TextTheFormatCannotHoldIsRefused)
{
    test::TempFolder dir;
    const std::string file = "[baron]\r\nk=1\r\n";
    dir.Write("rb2sim.ini", file);
    // The base class takes the full path and the section name directly, which lets the test choose
    // a section name freely.
    TIniFile ini(dir.Path("rb2sim.ini"), "baron");
    const std::string error = "Unable to write to " + ini.Path();
    // The line break would turn one value into two entries, the second being j=3.
    EXPECT_EQ(WriteError([&] { ini.WriteString("k", "2\r\nj=3"); }), error);
    // Read back, the line k=j=2 would be split at the first equals sign and give key k.
    EXPECT_EQ(WriteError([&] { ini.WriteString("k=j", "2"); }), error);
    // A line that starts with a semicolon is a comment, so the key could never be found again.
    EXPECT_EQ(WriteError([&] { ini.WriteString(";k", "2"); }), error);
    EXPECT_EQ(WriteError([&] { ini.WriteString("", "2"); }), error);
    // A section header ends at the first closing bracket, so this name would be read back as a.
    EXPECT_EQ(WriteError([&] { TIniFile(ini.Path(), "a]b").WriteString("k", "2"); }), error);
    EXPECT_EQ(dir.Read("rb2sim.ini"), file);
}

TEST(IniWriteFailure, MissingFolder)
{
    test::TempFolder dir;
    TSimIniFile ini(dir.Root() + "gone" + platform::PathSeparator());
    EXPECT_EQ(WriteError([&] { ini.WriteDefaults(); }), "Unable to write to " + ini.Path());
    // The write must not create the folder on the way: a wrong game path should be reported, not
    // filled with a new file.
    EXPECT_FALSE(dir.Exists("gone"));
}

TEST(IniWriteFailure, FolderInPlaceOfFile)
{
    test::TempFolder dir;
    // Creates a folder named roder.ini with a file inside, so the path exists but cannot be opened
    // as a file.
    dir.Write("roder.ini/inner", "x");
    TPanelIniFile ini(dir.Root());
    EXPECT_EQ(WriteError([&] { ini.WriteInt("aczoom", 100); }), "Unable to write to " + ini.Path());
    // The folder and its content survive, so the write did not clear the way for itself.
    EXPECT_EQ(dir.Read("roder.ini/inner"), "x");
}

#ifndef _WIN32
// The folder and file belong to whoever runs the check; as root (CI) that is another user,
// since root may write and read anything.
int RunAsOwner(const test::TempFolder& dir, const std::function<int()>& check)
{
    // Both paths are handed over so that the check runs as their owner. The check answers with 0
    // or 1 instead of using the test macros itself.
    return test::RunAsOwnerOf({dir.Root(), dir.Path("rb2sim.ini")}, check);
}

TEST(IniWriteFailure, UnwritableFolder)
{
    test::TempFolder dir;
    const std::string file = "[baron]\r\nk=1\r\n";
    dir.Write("rb2sim.ini", file);
    // Takes the write permission from the folder only. The file stays writable, yet the write must
    // be refused and leave its content whole.
    fs::permissions(dir.Root(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    TSimIniFile ini(dir.Root());
    const std::string expected = "Unable to write to " + ini.Path();
    EXPECT_EQ(RunAsOwner(dir, [&] { return WriteError([&] { ini.WriteInt("k", 2); }) == expected ? 0 : 1; }), 0);
    // Given back once the check is done, since removing entries from a folder needs write
    // permission on it.
    fs::permissions(dir.Root(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(dir.Read("rb2sim.ini"), file);
}

TEST(IniWriteFailure, UnreadableFileIsNotReplaced)
{
    test::TempFolder dir;
    dir.Write("rb2sim.ini", "[baron]\r\nk=1\r\n");
    // Leaves write permission without read. Code that took an unreadable file for an absent one
    // would write a new file with only j in it and lose k.
    fs::permissions(dir.Path("rb2sim.ini"), fs::perms::owner_write);
    TSimIniFile ini(dir.Root());
    const std::string expected = "Unable to write to " + ini.Path();
    EXPECT_EQ(RunAsOwner(dir, [&] { return WriteError([&] { ini.WriteInt("j", 2); }) == expected ? 0 : 1; }), 0);
    // Needed for the comparison below, which reads the file as the test itself.
    fs::permissions(dir.Path("rb2sim.ini"), fs::perms::owner_read, fs::perm_options::add);
    EXPECT_EQ(dir.Read("rb2sim.ini"), "[baron]\r\nk=1\r\n");
}

// A file size limit stands in for a full disk (it holds for root too). WriteDefaults stops
// at the first key that does not fit: the keys before it stay, the file is never cut short.
TEST(IniWriteFailure, FullDiskKeepsEarlierKeysAndAWholeFile)
{
    test::TempFolder dir;
    TSimIniFile ini(dir.Root());
    std::string error;
    {
        // Room for the header and three entries (83 bytes), not four (104).
        test::ResourceLimit small(RLIMIT_FSIZE, 100);
        ASSERT_TRUE(small.Applied());
        // WriteDefaults writes key by key, each time leaving a complete file. The fourth key would
        // bring it to 104 bytes, over the limit of 100, so the state after the third remains.
        error = WriteError([&] { ini.WriteDefaults(); });
    }

    EXPECT_EQ(error, "Unable to write to " + ini.Path());
    EXPECT_EQ(dir.Read("rb2sim.ini"),
              "[baron]\r\ngroundgunnernoise=800\r\ngroundgunnerbase=25\r\ngroundgunnerconvergence=1020\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Root()), fs::directory_iterator()), 1); // no leftovers
}

TEST(IniWrite, KeepsTheFileMode)
{
    test::TempFolder dir;
    dir.Write("roder.ini", "[settings]\r\naczoom=100\r\n");
    // Mode 0640 differs from the usual 0644 of a new file, so a write that replaces the file
    // without carrying its mode over is noticed.
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(dir.Path("roder.ini"), mode);
    TPanelIniFile(dir.Root()).WriteInt("aczoom", 120);
    EXPECT_EQ(dir.Read("roder.ini"), "[settings]\r\naczoom=120\r\n");
    EXPECT_EQ(Mode(dir.Path("roder.ini")), mode);
}

// Where file names are case-sensitive, opening the lower-case name directly would find nothing,
// and a write would create a second file beside the first.
TEST(IniWrite, FindsTheFileInAnotherLetterCase)
{
    test::TempFolder dir;
    dir.Write("RB2SIM.INI", "[BARON]\r\nk=1\r\n");
    TSimIniFile ini(dir.Root());
    EXPECT_EQ(ini.ReadInt("k", 0), 1);
    ini.WriteInt("k", 2);
    EXPECT_EQ(dir.Read("RB2SIM.INI"), "[BARON]\r\nk=2\r\n");
    // Shows that the value went into the existing file and that no lower-case twin was created.
    EXPECT_FALSE(dir.Exists("rb2sim.ini"));
}
#endif
