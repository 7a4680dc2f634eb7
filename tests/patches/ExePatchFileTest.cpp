// The executable's tables and the build check, on a synthetic baron.exe.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "patches/TExePatchFile.h"
#include "platform/InOutError.h"
#include "support/FileChecks.h"
#include "support/TempFolder.h"
#include "tools/SyntheticGame.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/AsUser.h"
#include "support/FileHolder.h"
#include "support/ResourceLimit.h"
#endif

using namespace roder;
namespace fs = std::filesystem;
namespace syn = roder::synthetic;

namespace {

// Gives each test a fresh folder with a synthetic baron.exe and keeps its starting bytes in
// original. Tests compare the file on disk against that copy, so a change nobody asked for shows
// up as a difference.
class ExePatchFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        syn::TSyntheticOptions options;
        // With these parts switched off baron.exe is the only file in the folder. The backup tests
        // rely on that: they compare the complete list of names, so an extra file made here would
        // break them.
        options.singlePrefs = options.multiPrefs = options.objDat = options.simIni = options.menuSound = false;
        syn::MakeSyntheticGameFolder(dir.Root(), options);
        original = dir.Read("baron.exe");
    }
    std::string Exe() const { return dir.Path("baron.exe"); }

    test::TempFolder dir;
    std::string original;
};

} // namespace

TEST_F(ExePatchFileTest, CheckPassesOnTheKnownBuildAndTouchesNothing)
{
    // A negative count means that open files can't be counted here, and the comparison below is
    // then left out. Otherwise the count before and after must match, which shows that
    // CheckVersion closes the file it opened.
    const int openBefore = test::OpenFileCount();
    EXPECT_TRUE(CheckVersion(dir.Root()));
    EXPECT_EQ(dir.Read("baron.exe"), original);
    EXPECT_FALSE(test::IsReadOnly(Exe()));
    if (openBefore >= 0) {
        EXPECT_EQ(test::OpenFileCount(), openBefore); // left closed
    }
}

TEST_F(ExePatchFileTest, CheckFailsOnAnyOtherFourBytes)
{
    struct Case {
        std::size_t offset;
        std::string bytes;
        const char* why;
    };
    // The build is known by the bytes 02 03 01 04 at CheckValueOffset, low byte first. The first
    // case writes them one byte early, so the check finds 03 01 04 00. Its string needs the
    // explicit length 5 because a plain literal would end at the zero byte.
    const Case cases[] = {
        {CheckValueOffset - 1, std::string("\x02\x03\x01\x04\x00", 5), "the right bytes one earlier"},
        {CheckValueOffset, "\x04\x01\x03\x02", "big-endian order"},
        {CheckValueOffset, "\x02\x03\x01\x05", "last byte off"},
        {CheckValueOffset + 3, "\x05", "high byte off"},
    };
    for (const Case& c : cases) {
        // Starts from the original again, so that a case is judged on its own change and not on
        // those before it.
        std::string bytes = original;
        bytes.replace(c.offset, c.bytes.size(), c.bytes);
        dir.Write("baron.exe", bytes);
        EXPECT_FALSE(CheckVersion(dir.Root())) << c.why;
        // A failed check must leave the file alone too, so the altered bytes have to be there
        // unchanged.
        EXPECT_EQ(dir.Read("baron.exe"), bytes) << c.why;
    }
}

TEST_F(ExePatchFileTest, DefaultTablesReadBack)
{
    TExePatchFile exe(dir.Root());
    exe.Open();
    // The mission table interleaves the two sides: even entries are German, odd ones Allied, and
    // each side adds up to 100. The sums are kept in long double and rounded to single only at the
    // end, so the small errors of the single-precision entries don't spoil the exact comparison.
    long double german = 0, allies = 0;
    for (std::uint32_t i = 0; i < syn::MissionValueCount; ++i) {
        const float value = exe.ReadFloat32(MissionTableOffset + 4 * i);
        EXPECT_EQ(value, syn::DefaultMissionTable[i]);
        (i % 2 == 0 ? german : allies) += value;
    }
    for (const auto& g : syn::DefaultGunnerTable)
        EXPECT_EQ(exe.ReadFloat32(g.offset), g.value) << g.offset;
    EXPECT_EQ(exe.ReadUInt32(CheckValueOffset), ExpectedCheckValue);
    exe.Close();
    EXPECT_EQ(static_cast<float>(german), 100.0f);
    EXPECT_EQ(static_cast<float>(allies), 100.0f);
}

TEST_F(ExePatchFileTest, WritesRoundToSingleAndTouchOnlyTheirFourBytes)
{
    TExePatchFile exe(dir.Root());
    exe.Open();
    exe.WriteFloat32(1484476, 33.333L);
    // Singles just above 1 are 2^-23 apart. 1 + 2^-24 lies midway between 1 and 1 + 2^-23 and goes
    // to 1, whose last bit is even. 1 + 3 * 2^-24 lies midway between 1 + 2^-23 and 1 + 2^-22 and
    // goes up to the latter. 1 + 0.75 * 2^-23 is no tie: rounding gives 1 + 2^-23, where cutting
    // off would give 1.
    exe.WriteFloat32(1484528, 1.0L + std::ldexp(1.0L, -24));         // halfway: to even, 1
    exe.WriteFloat32(1580220, 1.0L + 3 * std::ldexp(1.0L, -24));     // halfway: to even, up
    exe.WriteFloat32(1580112, 1.0L + std::ldexp(1.0L, -23) * 0.75L); // nearest, not truncated
    EXPECT_EQ(exe.ReadFloat32(1484476), 33.333f);
    EXPECT_EQ(exe.ReadFloat32(1484528), 1.0f);
    EXPECT_EQ(exe.ReadFloat32(1580220), 1.0f + std::ldexp(1.0f, -22));
    EXPECT_EQ(exe.ReadFloat32(1580112), 1.0f + std::ldexp(1.0f, -23));
    exe.Close();
    const std::string after = dir.Read("baron.exe");
    // Each pair is an offset and a length. A write wider than a single, such as eight bytes of a
    // double, would spill outside its pair and fail here.
    EXPECT_TRUE(test::OnlyChangedWithin(original, after, {{1484476, 4}, {1484528, 4}, {1580220, 4}, {1580112, 4}}));
    EXPECT_EQ(test::FloatAt(after, 1484476), 33.333f);
}

TEST_F(ExePatchFileTest, OnlyBaronExeCounts)
{
    // Another variant alone: the check and the tables still want baron.exe.
    std::filesystem::rename(Exe(), dir.Path("barong.exe"));
    EXPECT_EQ(test::ErrorText<TInOutError>([&] { CheckVersion(dir.Root()); }), "File not found");
    EXPECT_EQ(test::ErrorText<TInOutError>([&] { TExePatchFile(dir.Root()).Open(); }), "File not found");
#ifndef _WIN32
    // A folder copied from Windows with its names in capitals.
    std::filesystem::rename(dir.Path("barong.exe"), dir.Path("BARON.EXE"));
    // On a file system that tells letter case apart, this passes only if the name is looked up
    // without regard to case.
    EXPECT_TRUE(CheckVersion(dir.Root()));
#endif
}

// Even uses that merely read are refused while the file is read-only, so a caller learns this
// before it has values to save. The attribute is checked after each use because clearing it to get
// the change through would be wrong as well.
TEST_F(ExePatchFileTest, ReadOnlyExecutableIsRefusedAndKeepsItsAttribute)
{
    test::PermissionsGuard guard(Exe());
    ASSERT_TRUE(guard.MakeReadOnly());
    const std::function<void()> uses[] = {
        [&] { CheckVersion(dir.Root()); },
        [&] {
            TExePatchFile exe(dir.Root());
            exe.Open();
            exe.ReadFloat32(1484472);
        },
        [&] {
            TExePatchFile exe(dir.Root());
            exe.Open();
            exe.WriteFloat32(1484472, 1250.0L);
        },
    };
    for (const auto& use : uses) {
        EXPECT_EQ(test::ErrorText<TInOutError>(use), "File access denied");
        EXPECT_TRUE(test::IsReadOnly(Exe()));
    }
    EXPECT_EQ(dir.Read("baron.exe"), original);
}

TEST_F(ExePatchFileTest, ShortFileFailsAtTheFirstFieldThatDoesNotFit)
{
    // One byte short of the check value.
    dir.Write("baron.exe", original.substr(0, CheckValueOffset + 3));
    // Three of the four bytes are there. A partial value must raise an error and not be compared
    // as if it were complete.
    EXPECT_EQ(test::ErrorText<TInOutError>([&] { CheckVersion(dir.Root()); }), "Read beyond end of file");

    // The file now ends after byte 1484499. The field at 1484492 takes bytes 1484492 to 1484495
    // and still reads, while the one at 1484504 starts past the end. Open succeeds on the short
    // file, so the error comes from the read itself.
    dir.Write("baron.exe", original.substr(0, 1484500));
    TExePatchFile exe(dir.Root());
    exe.Open();
    EXPECT_EQ(exe.ReadFloat32(1484492), -15.0f);
    EXPECT_EQ(test::ErrorText<TInOutError>([&] { exe.ReadFloat32(1484504); }), "Read beyond end of file");
}

namespace {

constexpr std::uint32_t RangeOffset = 1484472; // the gunners' engaging range

// The backup before the first change, and no change while another process holds the file.
class ExeBackupTest : public ExePatchFileTest {
protected:
    // One handler's change: open, write the range, close.
    void WriteRange(float value) const
    {
        // A new object for each change means that the backup decision is made again each time from
        // what is in the folder, not from something remembered since the last change.
        TExePatchFile exe(dir.Root());
        exe.Open();
        exe.WriteFloat32(RangeOffset, value);
        exe.Close();
    }
    // Gives the message of the TInOutError that the change raised, or "no error" when it went
    // through.
    std::string WriteRangeError(float value) const
    {
        return test::ErrorText<TInOutError>([&] { WriteRange(value); });
    }

    // A backup made from an earlier state of the executable: its size, other bytes.
    std::string OlderCopy() const
    {
        // The range is 1250 in the original and 1 here, with the size unchanged. A test can
        // therefore tell a backup that was kept from one that was written anew.
        std::string older = original;
        test::PutFloat(older, RangeOffset, 1.0f);
        return older;
    }

    std::set<std::string> Names() const
    {
        // Takes in folders, links and left-over temporary files alike, without going into
        // subfolders. Comparing the whole set thus catches anything a change left behind.
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.Root()))
            names.insert(entry.path().filename().string());
        return names;
    }
};

const std::set<std::string> ExeOnly = {"baron.exe"};
const std::set<std::string> ExeAndBackup = {"baron.exe", ExeBackupName};

} // namespace

TEST_F(ExeBackupTest, TheFirstChangeKeepsTheOriginalWithItsModeAndTimes)
{
    const std::string exe = dir.Path("baron.exe");
    // Far enough in the past that a copy stamped with the time of its making can't match by
    // chance.
    const auto written = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    fs::last_write_time(exe, written);
#ifndef _WIN32
    // The mode comes to 0740, which a newly created file would hardly get by default, so a
    // matching backup shows that the mode was carried over.
    fs::permissions(exe,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::owner_exec);
    // The first entry is the access time, the second the modification time. They differ so that a
    // swap shows, and both have nanoseconds so that a copy cut to whole seconds shows.
    const struct timespec times[2] = {{1000000000, 123456789}, {1100000000, 987654321}};
    ASSERT_EQ(::utimensat(AT_FDCWD, exe.c_str(), times, 0), 0);
#endif
    // Read back from the disk, so that the comparison uses the time as the file system stored it,
    // with whatever precision it has.
    const fs::file_time_type before = fs::last_write_time(exe);

    // Reading makes no backup.
    TExePatchFile reader(dir.Root());
    reader.Open();
    EXPECT_EQ(reader.ReadFloat32(RangeOffset), 1250.0f);
    reader.Close();
    EXPECT_EQ(Names(), ExeOnly);

    WriteRange(900);
    const std::string backup = dir.Path(ExeBackupName);
#ifndef _WIN32
    struct stat st {};
    ASSERT_EQ(::stat(backup.c_str(), &st), 0);
#endif
    EXPECT_EQ(dir.Read(ExeBackupName), original);
    EXPECT_EQ(test::FloatAt(dir.Read("baron.exe"), RangeOffset), 900.0f);
    EXPECT_EQ(fs::last_write_time(backup), before);
    EXPECT_EQ(Names(), ExeAndBackup); // no temporary file left
#ifndef _WIN32
    EXPECT_EQ(fs::status(backup).permissions(), fs::status(exe).permissions());
    // The access time is whatever our own reads left; the modification time is the one
    // that tells which state the copy holds.
    EXPECT_EQ(st.st_mtim.tv_sec, times[1].tv_sec);
    EXPECT_EQ(st.st_mtim.tv_nsec, times[1].tv_nsec);
#endif

    // The second change finds the backup and leaves it as the first one made it, as it
    // does a backup of any content that was there before, of the executable's size.
    WriteRange(800);
    // The executable held 900 before this second change. A backup made anew would hold 900 as
    // well, and not the original 1250.
    EXPECT_EQ(dir.Read(ExeBackupName), original);
    const std::string older = OlderCopy();
    dir.Write(ExeBackupName, older);
    WriteRange(700);
    EXPECT_TRUE(dir.Read(ExeBackupName) == older); // no bytes printed
    EXPECT_EQ(test::FloatAt(dir.Read("baron.exe"), RangeOffset), 700.0f);
    EXPECT_EQ(Names(), ExeAndBackup);
}

TEST_F(ExeBackupTest, OnlyTheKnownBuildIsBackedUp)
{
    std::string other = original;
    // One more than the expected value makes this an unknown build. The change still goes through
    // without an error, but leaves no backup.
    test::PutInt32(other, CheckValueOffset, static_cast<std::int32_t>(ExpectedCheckValue + 1));
    dir.Write("baron.exe", other);
    WriteRange(900);
    EXPECT_EQ(Names(), ExeOnly);
}

#ifndef _WIN32

TEST_F(ExeBackupTest, ABackupThatCannotBeMadeStopsTheChange)
{
    struct Case {
        const char* why;
        // Sets up the obstacle, runs the check under it and returns the check's result, where 0
        // means that the expected error came. It has to lift the obstacle again, since the folder
        // is read afterwards.
        std::function<int(const std::function<int()>&)> under;
        const char* error;
    };
    const Case cases[] = {
        {"a full disk: room for every table write, not for the copy",
         [](const std::function<int()>& check) {
             static_assert(syn::ExeFileSize > CheckValueOffset + 4);
             // The limit stops writes at or beyond this offset in a file. Table fields lie below
             // it and could still be written, but a full copy of the executable can't, which the
             // assertion above makes sure of. The error must therefore come from the backup.
             test::ResourceLimit limit(RLIMIT_FSIZE, CheckValueOffset);
             // If the limit can't be set, any result but 0 makes the case fail instead of passing
             // untested.
             return limit.Applied() ? check() : 125;
         },
         "Disk full"},
        {"a read-only folder",
         [this](const std::function<int()>& check) {
             fs::permissions(dir.Root(), fs::perms::owner_read | fs::perms::owner_exec);
             // Root isn't held back by permission bits, so the check has to run as an ordinary
             // user. That user may still write to the existing executable but can't create a new
             // file beside it.
             const int result = test::RunAsOwnerOf({dir.Root(), dir.Path("baron.exe")}, check);
             fs::permissions(dir.Root(), fs::perms::owner_all);
             return result;
         },
         "File access denied"},
    };
    for (const Case& c : cases) {
        const std::string expected = c.error;
        EXPECT_EQ(c.under([&] { return WriteRangeError(900) == expected ? 0 : 1; }), 0) << c.why;
        // The backup comes before the write. When it fails, the executable must still have its old
        // bytes, and no half-made copy may remain.
        EXPECT_EQ(dir.Read("baron.exe"), original) << c.why;
        EXPECT_EQ(Names(), ExeOnly) << c.why;
    }
}

TEST_F(ExeBackupTest, AProcessThatMayNotBeLookedAtDoesNotCount)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to hold the file as a user the check cannot look at";
    test::FileHolder holder(dir.Path("baron.exe"), test::THold::Open);
    ASSERT_TRUE(holder.Holding());
    EXPECT_EQ(WriteRangeError(900), "I/O error 32"); // root looks at every process
    // The owner of the files can't see what a process of root has open. The holder then goes
    // unnoticed and the change is made, where refusing whenever some process can't be examined
    // would block ordinary users for good.
    EXPECT_EQ(test::RunAsOwnerOf({dir.Root(), dir.Path("baron.exe")},
                                 [&] { return WriteRangeError(800) == "no error" ? 0 : 1; }),
              0);
    EXPECT_EQ(test::FloatAt(dir.Read("baron.exe"), RangeOffset), 800.0f);
    EXPECT_EQ(dir.Read(ExeBackupName), original);
}

#endif

#ifndef _WIN32
// In a folder copied from Windows the executable may be "BARON.EXE": the backup takes the
// executable's name as it is on the disk, so copying it back over that name restores it
// instead of making a second executable beside the first. A backup made earlier under
// another letter case is found, and no second one is made.
TEST_F(ExeBackupTest, TheBackupIsNamedAfterTheExecutableOnTheDisk)
{
    // In the last two rows a backup exists under another letter case than the executable's. It has
    // to serve as the backup, so the name expected afterwards is the earlier one and not one built
    // from the executable's name.
    const struct {
        const char* exeName;
        const char* earlierBackup; // null: none yet
        const char* backupName;    // the one there afterwards
    } rows[] = {
        {"baron.exe", nullptr, "baron.exe.roder-backup"},
        {"BARON.EXE", nullptr, "BARON.EXE.roder-backup"},
        {"Baron.Exe", nullptr, "Baron.Exe.roder-backup"},
        {"BARON.EXE", "baron.exe.roder-backup", "baron.exe.roder-backup"},
        {"baron.exe", "BARON.EXE.RODER-BACKUP", "BARON.EXE.RODER-BACKUP"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.exeName) + (row.earlierBackup ? std::string(" beside ") + row.earlierBackup : ""));
        // The rows share one folder. An executable left from the row before, spelled in another
        // case, would be a second match for the name.
        for (const std::string& name : Names())
            fs::remove(dir.Path(name));
        dir.Write(row.exeName, original);
        if (row.earlierBackup)
            dir.Write(row.earlierBackup, OlderCopy());
        WriteRange(900);
        // Exactly two names may be there. In the fourth row, a new BARON.EXE.roder-backup beside
        // the earlier backup would make a third.
        EXPECT_EQ(Names(), (std::set<std::string>{row.exeName, row.backupName}));
        EXPECT_TRUE(dir.Read(row.backupName) == (row.earlierBackup ? OlderCopy() : original)); // no bytes printed
        EXPECT_EQ(test::FloatAt(dir.Read(row.exeName), RangeOffset), 900.0f);
    }
}
#endif

// A backup is a regular file of the executable's size. Anything else under its name, in
// any letter case, refuses the change with a message of its own before anything is
// written, and is left as it is.
TEST_F(ExeBackupTest, ABackupNameTakenByWhatIsNoBackupRefusesTheChange)
{
    // The two files of a wrong length by one byte show that the size must match exactly. The hard
    // link is a regular file of the right size, yet it is no backup: it shares its data with the
    // executable, so the change would alter both.
    const struct {
        const char* what;
        const char* name;
        std::function<void(const std::string& path)> make;
    } rows[] = {
        {"a folder", ExeBackupName, [](const std::string& path) { fs::create_directory(path); }},
        {"an empty file", ExeBackupName, [this](const std::string&) { dir.Write(ExeBackupName, ""); }},
        {"a file one byte short", ExeBackupName,
         [this](const std::string&) { dir.Write(ExeBackupName, original.substr(1)); }},
        {"a file one byte longer", ExeBackupName,
         [this](const std::string&) { dir.Write(ExeBackupName, original + "x"); }},
        {"a second name of the executable", ExeBackupName,
         [this](const std::string& path) { fs::create_hard_link(dir.Path("baron.exe"), path); }},
        {"a folder under another letter case", "BARON.EXE.RODER-BACKUP",
         [](const std::string& path) { fs::create_directory(path); }},
#ifndef _WIN32
        {"a FIFO", ExeBackupName, [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
        {"a dangling link", ExeBackupName,
         [this](const std::string& path) { fs::create_symlink(dir.Path("gone"), path); }},
        {"a link to a copy of the executable", ExeBackupName,
         [this](const std::string& path) {
             // The link leads to a file with the right size and content, so the refusal can only
             // be due to the name being a link.
             dir.Write("copy.exe", original);
             fs::create_symlink(dir.Path("copy.exe"), path);
         }},
#endif
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A row may leave a folder behind, hence remove_all. For a link it removes the link itself
        // and not what it points to.
        for (const std::string& name : Names())
            fs::remove_all(dir.Path(name));
        dir.Write("baron.exe", original);
        row.make(dir.Path(row.name));
        // Taken after the obstacle is in place, so the later comparison also shows that it wasn't
        // removed or renamed.
        const std::set<std::string> before = Names();
        // The message gives the name as it is spelled on the disk, for example
        // BARON.EXE.RODER-BACKUP beside baron.exe, so that the user can find what to move away.
        EXPECT_EQ(test::ErrorText([&] { WriteRange(900); }),
                  std::string("The backup name ") + row.name +
                      " is taken by something that is not a copy of baron.exe. Move it away and save again.");
        EXPECT_TRUE(dir.Read("baron.exe") == original);
        EXPECT_EQ(Names(), before);
    }
}
