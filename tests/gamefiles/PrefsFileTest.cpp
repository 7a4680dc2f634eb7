// The preferences file access object on real files.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "gamefiles/TPrefsFile.h"
#include "platform/Files.h"
#include "platform/InOutError.h"
#include "support/FileChecks.h"
#include "support/ResourceLimit.h"
#include "support/TempFolder.h"
#include "tools/SyntheticGame.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace roder;
namespace syn = roder::synthetic;

namespace {

// Gives each test a fresh synthetic game folder with the single and multiplayer preferences files
// in it. The programs and objdat.dat are left out, since the tests work on preferences alone.
// GoogleTest builds a new fixture object per test, so bytes and file modes changed by one test do
// not reach the next.
class PrefsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        syn::TSyntheticOptions options;
        options.exeNames.clear();
        options.objDat = false;
        syn::MakeSyntheticGameFolder(dir.Root(), options);
    }
    std::string SinglePath() const { return dir.Path(syn::SinglePrefsName); }

    test::TempFolder dir;
};

} // namespace

TEST_F(PrefsFileTest, ReadsEveryFieldOfAReadOnlyFileAndLeavesItReadOnly)
{
    for (const bool multi : {false, true}) {
        const std::string name = multi ? syn::MultiPrefsName : syn::SinglePrefsName;
        // Starting read-only makes both steps visible: Open has to clear the attribute, or writing
        // would be refused, and Close has to set it again.
        ASSERT_TRUE(platform::SetReadOnly(dir.Path(name), true));
        TPrefsFile prefs;
        prefs.Open(dir.Path(name));
        EXPECT_FALSE(test::IsReadOnly(dir.Path(name))) << "cleared while open";
        // The mask is a 16-bit field at offset 2, so it is read apart from the 32-bit fields in
        // the loop below.
        EXPECT_EQ(prefs.ReadUInt16(2), syn::SyntheticMapIconMask(multi));
        for (const auto& field : syn::SyntheticPrefsValues(multi))
            EXPECT_EQ(prefs.ReadInt32(field.offset), field.value) << name << " +" << field.offset;
        prefs.Close();
        EXPECT_TRUE(test::IsReadOnly(dir.Path(name)));
    }
}

TEST_F(PrefsFileTest, MereLoadMakesAWritableFileReadOnly)
{
    // The file must start writable; otherwise the read-only state at the end would not show that
    // Close set it.
    ASSERT_FALSE(test::IsReadOnly(SinglePath()));
    const std::string before = dir.Read(syn::SinglePrefsName);
    TPrefsFile prefs;
    prefs.Open(SinglePath());
    // The value is of no interest: one read without any write is enough to count as a load.
    prefs.ReadInt32(212);
    prefs.Close();
    EXPECT_TRUE(test::IsReadOnly(SinglePath()));
    EXPECT_EQ(dir.Read(syn::SinglePrefsName), before);
}

#ifndef _WIN32
// A file the group may write stays one the group may write: a load leaves it read-only
// (no write bit at all) and the next open gives back what the umask lets.
static mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    // The mask drops the file type bits and keeps the permissions. A failed stat gives 0, which
    // matches neither mode expected below.
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST_F(PrefsFileTest, AGroupWritableFileIsGroupWritableAgainWhenOpened)
{
    for (const mode_t mask : {mode_t{022}, mode_t{002}}) {
        SCOPED_TRACE(testing::Message() << "umask " << std::oct << mask);
        // The round before left the file at 0444, so the mode is set anew. chmod is not subject to
        // the umask, which makes 0664 exact under either mask.
        ASSERT_EQ(::chmod(SinglePath().c_str(), 0664), 0);
        // The umask belongs to the whole process, so the old one is kept and put back before the
        // checks.
        const mode_t before = ::umask(mask);
        TPrefsFile prefs;
        prefs.Open(SinglePath());
        prefs.ReadInt32(212);
        prefs.Close();
        const mode_t loaded = ModeOf(SinglePath());
        // This second open is the one under test: it starts from the 0444 that the load left.
        prefs.Open(SinglePath());
        const mode_t open = ModeOf(SinglePath());
        prefs.Close();
        ::umask(before);
        EXPECT_EQ(loaded, 0444u);
        // Write permission is offered to everyone and then cut by the umask: 0666 without 022 is
        // 0644, without 002 it is 0664.
        EXPECT_EQ(open, mask == 002 ? 0664u : 0644u);
    }
}
#endif

TEST_F(PrefsFileTest, WritesTouchOnlyTheirFieldsLittleEndian)
{
    const std::string before = dir.Read(syn::SinglePrefsName);
    TPrefsFile prefs;
    prefs.Open(SinglePath());
    prefs.WriteInt32(244, -2); // out of order on purpose
    // Four different bytes, so that a wrong byte order shows: they must be stored as 04 03 02 01.
    prefs.WriteInt32(4, 0x01020304);
    prefs.WriteUInt16(2, 0x12345u); // only the low 16 bits
    prefs.Close();

    const std::string after = dir.Read(syn::SinglePrefsName);
    // Each pair is an offset and a length; a changed byte outside these ranges fails the check.
    EXPECT_TRUE(test::OnlyChangedWithin(before, after, {{2, 2}, {4, 4}, {244, 4}}));
    EXPECT_EQ(after.substr(2, 6), std::string("\x45\x23\x04\x03\x02\x01", 6));
    // -2 is 0xFFFFFFFE, hence FE first and then three times FF.
    EXPECT_EQ(after.substr(244, 4), std::string("\xFE\xFF\xFF\xFF", 4));
    EXPECT_EQ(after.substr(0, 2), before.substr(0, 2)); // the slot's lower half is the game's
    EXPECT_TRUE(test::IsReadOnly(SinglePath()));
}

TEST_F(PrefsFileTest, WritePastTheEndExtendsWithZeros)
{
    dir.Write("short.dat", "ABCDEFGH");
    TPrefsFile prefs;
    prefs.Open(dir.Path("short.dat"));
    prefs.WriteInt32(20, 7);
    EXPECT_EQ(prefs.ReadInt32(20), 7);
    prefs.Close();
    // The file held 8 bytes and the field starts at 20, so bytes 8 to 19 are the 12 zeros. The
    // lengths are given because a plain literal would end at its first zero byte.
    EXPECT_EQ(dir.Read("short.dat"), std::string("ABCDEFGH") + std::string(12, '\0') + std::string("\x07\0\0\0", 4));
}

TEST_F(PrefsFileTest, OpenFailuresByCause)
{
    // With the folder gone, the multiplayer path fails for a missing folder, which is reported
    // differently from a missing file.
    std::filesystem::remove_all(dir.Path("data/multi"));
    std::filesystem::create_directories(dir.Path("data/folder.dat"));
    const std::pair<std::string, const char*> cases[] = {
        {dir.Path("data/missing.dat"), "File not found"},
        {dir.Path(syn::MultiPrefsName), "Invalid filename"}, // multiplayer without data/multi
        {dir.Path("data/folder.dat"), "File access denied"},
    };
    for (const auto& [path, text] : cases) {
        TPrefsFile prefs;
        // The path is copied into the capture by name because a lambda cannot capture a structured
        // binding by reference in C++17.
        EXPECT_EQ(test::ErrorText<TInOutError>([&, p = path] { prefs.Open(p); }), text) << path;
    }
    EXPECT_FALSE(dir.Exists("data/missing.dat")); // never created
}

TEST_F(PrefsFileTest, FailedReadLeavesFileWritableAndReleasesIt)
{
    // 212 bytes: the field at 212 is the first that does not fit.
    dir.Write("cut.dat", dir.Read(syn::SinglePrefsName).substr(0, 212));
    // Set read-only first, so that the final check proves that Open cleared the attribute and that
    // the failure did not bring it back.
    ASSERT_TRUE(platform::SetReadOnly(dir.Path("cut.dat"), true));
    const int openBefore = test::OpenFileCount();
    std::int32_t renderer = -1;
    const std::string text = test::ErrorText<TInOutError>([&] {
        // The object lives inside the lambda: the error skips Close, and its destruction on the
        // way out has to release the file handle.
        TPrefsFile prefs;
        prefs.Open(dir.Path("cut.dat"));
        renderer = prefs.ReadInt32(196); // the field before it stands
        prefs.ReadInt32(212);
        prefs.Close();
    });
    EXPECT_EQ(text, "Read beyond end of file");
    EXPECT_EQ(renderer, 12);
    EXPECT_FALSE(test::IsReadOnly(dir.Path("cut.dat")));
    // A negative count means there is nothing to compare, so the check is skipped.
    if (openBefore >= 0) {
        EXPECT_EQ(test::OpenFileCount(), openBefore);
    }
}

#ifdef __linux__
TEST_F(PrefsFileTest, NoFreeFileHandleIsTooManyOpenFiles)
{
    // An error raised and shown before the limit: the sanitizers' runtime needs file
    // handles of its own the first time it checks the error's type.
    TPrefsFile missing;
    ASSERT_EQ(test::ErrorText<TInOutError>([&] { missing.Open(dir.Path("data/missing.dat")); }), "File not found");

    ASSERT_TRUE(platform::SetReadOnly(SinglePath(), true));
    std::string text;
    {
        // A limit of 0 refuses new handles while those already open keep working. The block
        // confines the limit, so the checks below run without it.
        test::ResourceLimit noHandles(RLIMIT_NOFILE, 0);
        ASSERT_TRUE(noHandles.Applied());
        TPrefsFile prefs;
        text = test::ErrorText<TInOutError>([&] { prefs.Open(SinglePath()); });
    }
    EXPECT_EQ(text, "Too many open files");
    EXPECT_FALSE(test::IsReadOnly(SinglePath())); // cleared before the open, not set again
}

TEST_F(PrefsFileTest, FailedWriteKeepsEarlierFieldsAndLeavesFileWritable)
{
    const std::string before = dir.Read(syn::SinglePrefsName);
    const std::string text = test::ErrorText<TInOutError>([&] {
        TPrefsFile prefs;
        prefs.Open(SinglePath());
        // Applied after Open so that only the writes meet it. The field at 36 ends at byte 40 and
        // fits; the one at 212 lies wholly beyond 200.
        test::ResourceLimit limit(RLIMIT_FSIZE, 200);
        prefs.WriteInt32(36, 0);
        prefs.WriteInt32(212, 640); // past the limit
        // Not reached, as the write before it throws. Had it run, the bytes at 48 would fall
        // outside the range allowed below.
        prefs.WriteInt32(48, 0);
        prefs.Close();
    });
    EXPECT_EQ(text, "Disk full");
    const std::string after = dir.Read(syn::SinglePrefsName);
    EXPECT_TRUE(test::OnlyChangedWithin(before, after, {{36, 4}}));
    EXPECT_EQ(test::Int32At(after, 36), 0);
    EXPECT_FALSE(test::IsReadOnly(SinglePath()));
}
#endif
