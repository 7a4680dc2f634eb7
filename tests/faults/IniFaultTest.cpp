// INI files under failing file calls: a write only ever writes back what it read in
// full, a file that cannot be looked at is never taken for a missing one, temporary
// files never pile up, and the rename is made durable.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "FaultInjection.h"
#include "gamefiles/TIniFile.h"
#include "gamefiles/TSimIniFile.h"
#include "platform/AtomicReplace.h"
#include "support/AsUser.h"
#include "support/FileChecks.h"
#include "support/TempFolder.h"
#include "tools/SyntheticGame.h"

namespace roder {
namespace {

using test::faults::TCall;
using test::faults::TFault;
using test::faults::TFaultScope;

// A long rb2sim.ini: more than one read's worth, so a read can fail part-way.
std::string LongSimIni()
{
    std::string text = synthetic::SyntheticSimIniText();
    for (int i = 0; text.size() < 20000; ++i)
        text += "; note " + std::to_string(i) + " kept as the player wrote it\r\n";
    return text;
}

// The calls a clean run of action makes under the folder.
std::vector<test::faults::TCallRecord> LearnCalls(const test::TempFolder& folder, const std::function<void()>& action)
{
    TFaultScope scope(folder.Root());
    action();
    return scope.Calls();
}

// The kind and position within its kind of the occurrence-th call of a function on a
// path; fails the test when there is none.
TFault FaultAt(const std::vector<test::faults::TCallRecord>& calls, const std::string& function,
               const std::string& path, int occurrence, int error)
{
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].function != function || calls[i].path != path || occurrence-- > 0)
            continue;
        std::size_t nth = 0;
        for (std::size_t j = 0; j < i; ++j)
            nth += calls[j].call == calls[i].call;
        return {calls[i].call, nth, error};
    }
    ADD_FAILURE() << "no call " << function << " on " << path;
    return {TCall::Stat, 1000000, error};
}

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

std::vector<std::string> FolderEntries(const test::TempFolder& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Root()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A write that meets a failing look at the file (a read cut short, a stat that fails)
// reports "Unable to write to" and leaves the file exactly as it was.
TEST(IniFaults, AFailedLookAtTheFileFailsTheWriteAndChangesNothing)
{
    const struct {
        const char* function;
        int occurrence;
        int error;
    } rows[] = {
        {"read", 0, EIO},                       // the first read
        {"read", 1, EIO},                       // part-way through the file
        {"read", 1, EACCES}, {"fstat", 0, EIO}, // the file's size
        {"stat", 0, EIO},                       // whether the file is there
        {"stat", 0, EACCES}, {"stat", 0, EMFILE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.function) + " #" + std::to_string(row.occurrence) + " " +
                     std::strerror(row.error));
        test::TempFolder folder;
        folder.Write("rb2sim.ini", LongSimIni());
        ::chmod(folder.Path("rb2sim.ini").c_str(), 0640);
        TSimIniFile ini(folder.Root());
        const auto calls = LearnCalls(folder, [&] { ini.WriteInt("bulletmassfactor", 7); });
        folder.Write("rb2sim.ini", LongSimIni());

        TFaultScope scope(folder.Root());
        scope.Inject(FaultAt(calls, row.function, ini.Path(), row.occurrence, row.error));
        EXPECT_EQ(test::ErrorText([&] { ini.WriteInt("bulletmassfactor", 7); }), "Unable to write to " + ini.Path());
        EXPECT_TRUE(scope.Fired());
        EXPECT_EQ(folder.Read("rb2sim.ini"), LongSimIni());
        EXPECT_EQ(ModeOf(ini.Path()) & 07777, 0640u);
        EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"rb2sim.ini"});
    }
}

// The replacement refuses to go on when it cannot tell what the target is: it would
// lose the permissions, or write a file over a link.
TEST(IniFaults, TheReplacementFailsWhenTheTargetCannotBeLookedAt)
{
    const struct {
        bool link;
        const char* function;
        int occurrence; // among that function's calls on the path
    } rows[] = {
        {false, "stat", 0},  // the permissions to keep
        {false, "lstat", 1}, // whether it is a link
        {true, "lstat", 1},
        {false, "access", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.function) + (row.link ? " through a link" : ""));
        test::TempFolder folder;
        folder.Write("real.ini", "[a]\r\nb=1\r\n");
        ::chmod(folder.Path("real.ini").c_str(), 0640);
        const std::string path = folder.Path("a.ini");
        if (row.link)
            std::filesystem::create_symlink(folder.Path("real.ini"), path);
        else
            std::filesystem::copy_file(folder.Path("real.ini"), path);
        const mode_t mode = ModeOf(path);
        const auto calls = LearnCalls(folder, [&] { ASSERT_TRUE(platform::ReplaceFileAtomically(path, "new")); });
        folder.Write("real.ini", "[a]\r\nb=1\r\n");
        if (!row.link)
            folder.Write("a.ini", "[a]\r\nb=1\r\n");

        TFaultScope scope(folder.Root());
        scope.Inject(FaultAt(calls, row.function, path, row.occurrence, EIO));
        EXPECT_FALSE(platform::ReplaceFileAtomically(path, "new"));
        EXPECT_TRUE(scope.Fired());
        EXPECT_EQ(ModeOf(path), mode);
        EXPECT_EQ(folder.Read("a.ini"), "[a]\r\nb=1\r\n");
        EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"a.ini", "real.ini"}));
    }
}

// The temporary file has one name per target. One that a dead writer left is removed
// by the next write; one that a live writer holds makes the write fail, untouched.
TEST(IniFaults, ALeftoverTemporaryIsRemovedUnlessItsWriterLives)
{
    for (const bool alive : {false, true}) {
        SCOPED_TRACE(alive ? "live writer" : "dead writer");
        test::TempFolder folder;
        folder.Write("rb2sim.ini", "[baron]\r\nbulletmassfactor=1\r\n");
        const std::string temp = folder.Path(std::string("rb2sim.ini") + platform::TempSuffix);
        folder.Write("rb2sim.ini" + std::string(platform::TempSuffix), "[baron]\r\nhalf");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t writer = -1;
        if (alive) {
            writer = ::fork();
            if (writer == 0) {
                const int fd = ::open(temp.c_str(), O_RDONLY);
                const char done = ::flock(fd, LOCK_EX) == 0 ? 1 : 0;
                [[maybe_unused]] const ssize_t put = ::write(ready[1], &done, 1);
                ::pause();
                ::_exit(0);
            }
            char done = 0;
            ASSERT_EQ(::read(ready[0], &done, 1), 1);
            ASSERT_EQ(done, 1);
        }
        ::close(ready[0]);
        ::close(ready[1]);

        TSimIniFile ini(folder.Root());
        const std::string error = test::ErrorText([&] { ini.WriteInt("bulletmassfactor", 5); });
        if (alive) {
            EXPECT_EQ(error, "Unable to write to " + ini.Path());
            EXPECT_EQ(folder.Read("rb2sim.ini"), "[baron]\r\nbulletmassfactor=1\r\n");
            EXPECT_EQ(folder.Read("rb2sim.ini" + std::string(platform::TempSuffix)), "[baron]\r\nhalf");
            ::kill(writer, SIGKILL);
            ::waitpid(writer, nullptr, 0);
        } else {
            EXPECT_EQ(error, "no error");
            EXPECT_EQ(folder.Read("rb2sim.ini"), "[baron]\r\nbulletmassfactor=5\r\n");
            EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"rb2sim.ini"});
        }
    }
}

// Where the rename that never replaces is not to be had (EINVAL on some network file
// systems), a new file is made by a link, and the temporary's name must go after it: a
// failure to remove it fails the save, and no second name of the file is left.
TEST(IniFaults, AFileMadeByALinkKeepsNoSecondName)
{
    for (const bool unlinkFails : {false, true}) {
        SCOPED_TRACE(unlinkFails ? "the unlink fails" : "the unlink works");
        test::TempFolder folder;
        TSimIniFile ini(folder.Root()); // no file yet
        const std::string temp = ini.Path() + platform::TempSuffix;
        const auto calls = LearnCalls(folder, [&] { ini.WriteInt("bulletmassfactor", 5); });
        std::filesystem::remove(ini.Path());

        TFaultScope scope(folder.Root());
        scope.Inject(FaultAt(calls, "renameat2", temp, 0, EINVAL));
        if (unlinkFails)
            scope.Inject({TCall::Unlink, 0, EIO}); // the first: none comes before the link
        const std::string error = test::ErrorText([&] { ini.WriteInt("bulletmassfactor", 5); });
        EXPECT_TRUE(scope.Fired());
        EXPECT_EQ(error, unlinkFails ? "Unable to write to " + ini.Path() : "no error");
        EXPECT_EQ(folder.Read("rb2sim.ini"), "[baron]\r\nbulletmassfactor=5\r\n");
        EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"rb2sim.ini"});
    }
}

// After the rename the folder is synced, so the new name survives a power cut; a
// failing sync is reported, with the new text already in place.
TEST(IniFaults, TheFolderIsSyncedAfterTheRename)
{
    test::TempFolder folder;
    folder.Write("rb2sim.ini", "[baron]\r\nbulletmassfactor=1\r\n");
    TSimIniFile ini(folder.Root());
    const auto calls = LearnCalls(folder, [&] { ini.WriteInt("bulletmassfactor", 3); });
    const std::string folderPath = folder.Root().substr(0, folder.Root().size() - 1);
    std::size_t rename = calls.size();
    for (std::size_t i = 0; i < calls.size(); ++i)
        if (calls[i].call == TCall::Rename && calls[i].target == ini.Path())
            rename = i;
    ASSERT_LT(rename, calls.size());
    bool synced = false;
    for (std::size_t i = rename + 1; i < calls.size(); ++i)
        synced = synced || (calls[i].call == TCall::Fsync && calls[i].path == folderPath);
    EXPECT_TRUE(synced);

    folder.Write("rb2sim.ini", "[baron]\r\nbulletmassfactor=1\r\n");
    TFaultScope scope(folder.Root());
    scope.Inject(FaultAt(calls, "fsync", folderPath, 0, EIO));
    EXPECT_EQ(test::ErrorText([&] { ini.WriteInt("bulletmassfactor", 3); }), "Unable to write to " + ini.Path());
    EXPECT_EQ(folder.Read("rb2sim.ini"), "[baron]\r\nbulletmassfactor=3\r\n");
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"rb2sim.ini"});
}

// A process that holds a file's lock until told to let go, as another writer saving it.
class TLockHolder {
public:
    explicit TLockHolder(const std::string& path)
    {
        int toChild[2], fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            const int fd = ::open(path.c_str(), O_RDONLY);
            char state = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 1 : 0;
            [[maybe_unused]] ssize_t put = ::write(fromChild[1], &state, 1);
            char go = 0;
            if (::read(toChild[0], &go, 1) == 1)
                ::close(fd);
            put = ::write(fromChild[1], &state, 1);
            ::pause();
            ::_exit(0);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        m_tell = toChild[1];
        m_hear = fromChild[0];
        char state = 0;
        m_holding = ::read(m_hear, &state, 1) == 1 && state == 1;
    }
    ~TLockHolder()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        ::close(m_tell);
        ::close(m_hear);
    }
    bool Holding() const { return m_holding; }
    // Returns once the lock is let go.
    void Release()
    {
        char state = 0;
        if (m_holding && ::write(m_tell, "r", 1) == 1 && ::read(m_hear, &state, 1) == 1)
            m_holding = false;
    }

private:
    pid_t m_pid = -1;
    int m_tell = -1;
    int m_hear = -1;
    bool m_holding = false;
};

// A writer that finds the file locked by another writer waits for it and then saves,
// reading the file as the other left it; one that never lets go makes the save fail,
// after a bounded wait, with the file untouched.
TEST(IniFaults, AWriterWaitsForTheLockAnotherWriterHolds)
{
    for (const bool letGo : {true, false}) {
        SCOPED_TRACE(letGo ? "lets go" : "never lets go");
        test::TempFolder folder;
        folder.Write("rb2sim.ini", "[baron]\r\nbulletmassfactor=1\r\n");
        TSimIniFile ini(folder.Root());
        TLockHolder other(ini.Path());
        ASSERT_TRUE(other.Holding());

        TFaultScope scope(folder.Root());
        std::size_t locksTried = 0;
        scope.AfterEachCall([&](std::size_t index) {
            const auto& call = scope.Calls()[index];
            if (call.call != TCall::Flock || call.path != ini.Path() || locksTried++ > 0)
                return;
            // The first try found it held; the other writer changes the file and lets go.
            folder.Write("rb2sim.ini", "[baron]\r\nbulletmassfactor=1\r\nprefspanictime=300\r\n");
            if (letGo)
                other.Release();
        });
        const std::string error = test::ErrorText([&] { ini.WriteInt("bulletmassfactor", 5); });
        EXPECT_GT(locksTried, 1u) << "the writer did not wait for the lock";
        if (letGo) {
            EXPECT_EQ(error, "no error");
            EXPECT_EQ(folder.Read("rb2sim.ini"), "[baron]\r\nbulletmassfactor=5\r\nprefspanictime=300\r\n");
        } else {
            EXPECT_EQ(error, "Unable to write to " + ini.Path());
            EXPECT_EQ(folder.Read("rb2sim.ini"), "[baron]\r\nbulletmassfactor=1\r\nprefspanictime=300\r\n");
        }
        EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"rb2sim.ini"});
    }
}

// Another writer takes our fresh temporary for a stale one, removes it and makes its
// own under the same name: ours is gone, and theirs must not be removed by us.
TEST(IniFaults, AWriterNeverRemovesATemporaryItDoesNotHold)
{
    test::TempFolder folder;
    TSimIniFile ini(folder.Root()); // no file yet: both writers make it
    const std::string temp = ini.Path() + platform::TempSuffix;
    std::unique_ptr<TLockHolder> theirs;
    TFaultScope scope(folder.Root());
    bool removed = false;
    scope.AfterEachCall([&](std::size_t index) {
        const auto& call = scope.Calls()[index];
        if (call.path != temp)
            return;
        if (!removed && call.call == TCall::Open) {
            // Taken for stale before our lock: locked, removed, let go.
            const int fd = ::open(temp.c_str(), O_RDONLY);
            removed = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(temp.c_str()) == 0;
            ::close(fd);
        } else if (removed && !theirs && call.function == std::string("lstat") &&
                   !folder.Exists("rb2sim.ini" + std::string(platform::TempSuffix))) {
            // Just as we find the name free, the other writer makes its own, held while it writes.
            folder.Write("rb2sim.ini" + std::string(platform::TempSuffix), "theirs");
            theirs = std::make_unique<TLockHolder>(temp);
        }
    });
    const std::string error = test::ErrorText([&] { ini.WriteInt("bulletmassfactor", 5); });
    ASSERT_TRUE(removed);
    if (theirs) {
        EXPECT_EQ(folder.Read("rb2sim.ini" + std::string(platform::TempSuffix)), "theirs");
    } else { // we made a temporary of our own again
        EXPECT_EQ(error, "no error");
        EXPECT_EQ(folder.Read("rb2sim.ini"), "[baron]\r\nbulletmassfactor=5\r\n");
    }
}

// Calls on a fresh temporary that fail after it was made (its lock, the owner it is given)
// leave no temporary behind, and the file as it was. A user who may not give the file
// away keeps it as their own, and the save goes on.
TEST(IniFaults, AFailureOnTheTemporaryLeavesNothingAndOnlyEpermOnTheOwnerIsForgiven)
{
    const struct {
        const char* function;
        int error;
        bool lands;
    } rows[] = {
        {"flock", ENOLCK, false}, {"flock", EIO, false},   {"fchown", EIO, false},
        {"fchown", EROFS, false}, {"fchown", EPERM, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.function) + " " + std::strerror(row.error));
        test::TempFolder folder;
        const std::string before = "[baron]\r\nbulletmassfactor=1\r\n";
        folder.Write("rb2sim.ini", before);
        TSimIniFile ini(folder.Root());
        const std::string temp = ini.Path() + platform::TempSuffix;
        // Root saving a player's file: a failed owner change would make it root's.
        const bool root = ::geteuid() == 0;
        if (root) {
            ASSERT_EQ(::chown(ini.Path().c_str(), test::kNobody, test::kNobody), 0);
        }
        const auto calls = LearnCalls(folder, [&] { ini.WriteInt("bulletmassfactor", 7); });
        folder.Write("rb2sim.ini", before);
        if (root) {
            ASSERT_EQ(::chown(ini.Path().c_str(), test::kNobody, test::kNobody), 0);
        }

        TFaultScope scope(folder.Root());
        scope.Inject(FaultAt(calls, row.function, temp, 0, row.error));
        const std::string error = test::ErrorText([&] { ini.WriteInt("bulletmassfactor", 7); });
        EXPECT_TRUE(scope.Fired());
        EXPECT_EQ(error, row.lands ? "no error" : "Unable to write to " + ini.Path());
        EXPECT_EQ(folder.Read("rb2sim.ini"), row.lands ? "[baron]\r\nbulletmassfactor=7\r\n" : before);
        struct stat st {};
        ASSERT_EQ(::stat(ini.Path().c_str(), &st), 0);
        if (root && !row.lands) {
            EXPECT_EQ(st.st_uid, test::kNobody);
        }
        EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"rb2sim.ini"});
    }
}

} // namespace
} // namespace roder
