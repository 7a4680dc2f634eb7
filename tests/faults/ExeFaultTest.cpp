// The executable's backup under failing file calls: its name is on the disk before the
// first table write, and a failed step leaves neither a temporary nor a changed baron.exe.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "FaultInjection.h"
#include "patches/TExePatchFile.h"
#include "platform/InOutError.h"
#include "support/FileChecks.h"
#include "support/TempFolder.h"
#include "tools/SyntheticGame.h"

namespace roder {
namespace {

using test::faults::TCall;
using test::faults::TCallRecord;
using test::faults::TFaultScope;

constexpr std::uint32_t RangeOffset = GunnerTableOffset;

bool NobodyHoldsIt(const std::string&)
{
    return false;
}

void WriteRange(const test::TempFolder& folder, float value)
{
    TExePatchFile exe(folder.Root(), &NobodyHoldsIt);
    exe.Open();
    exe.WriteFloat32(RangeOffset, value);
    exe.Close();
}

std::set<std::string> Names(const test::TempFolder& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Root()))
        names.insert(entry.path().filename().string());
    return names;
}

std::size_t Find(const std::vector<TCallRecord>& calls, std::size_t from, TCall call, const std::string& path)
{
    for (std::size_t i = from; i < calls.size(); ++i)
        if (calls[i].call == call && calls[i].path == path)
            return i;
    return calls.size();
}

std::size_t NthOfKind(const std::vector<TCallRecord>& calls, std::size_t index)
{
    std::size_t nth = 0;
    for (std::size_t i = 0; i < index; ++i)
        nth += calls[i].call == calls[index].call;
    return nth;
}

// The folder is synced after the backup gets its name and before baron.exe is written,
// so a power cut cannot leave a changed executable without its backup; a failing sync
// stops the change, the backup (whole and checked) left in place.
TEST(ExeBackupFaults, TheBackupsNameIsDurableBeforeTheFirstTableWrite)
{
    test::TempFolder folder;
    const std::string original = synthetic::SyntheticExeBytes();
    folder.Write("baron.exe", original);
    const std::string exe = folder.Path("baron.exe");
    const std::string backup = folder.Path(ExeBackupName);
    const std::string folderPath = folder.Root().substr(0, folder.Root().size() - 1);
    std::vector<TCallRecord> calls;
    {
        TFaultScope scope(folder.Root());
        WriteRange(folder, 900);
        calls = scope.Calls();
    }
    std::size_t rename = 0;
    while (rename < calls.size() && !(calls[rename].call == TCall::Rename && calls[rename].target == backup))
        ++rename;
    ASSERT_LT(rename, calls.size()) << "no rename to the backup's name";
    const std::size_t sync = Find(calls, rename, TCall::Fsync, folderPath);
    const std::size_t firstWrite = Find(calls, 0, TCall::Pwrite, exe);
    EXPECT_LT(sync, firstWrite) << "baron.exe written before the folder was synced";

    for (const int error : {EIO, EACCES}) {
        SCOPED_TRACE(std::strerror(error));
        std::filesystem::remove(backup);
        folder.Write("baron.exe", original);
        TFaultScope scope(folder.Root());
        scope.Inject({TCall::Fsync, NthOfKind(calls, sync), error});
        const std::string text = test::ErrorText([&] { WriteRange(folder, 900); });
        EXPECT_TRUE(scope.Fired());
        EXPECT_EQ(text, InOutErrorText(error == EIO ? 1117 : ioerr::AccessDenied));
        EXPECT_EQ(folder.Read("baron.exe"), original);
        EXPECT_EQ(folder.Read(ExeBackupName), original);
        EXPECT_EQ(Names(folder), (std::set<std::string>{"baron.exe", ExeBackupName}));
    }
}

// A lock that fails on the backup's fresh temporary, for any cause but another writer
// holding it, removes the temporary.
TEST(ExeBackupFaults, AFailedLockOnTheTemporaryLeavesNothing)
{
    test::TempFolder folder;
    const std::string original = synthetic::SyntheticExeBytes();
    folder.Write("baron.exe", original);
    for (const int error : {ENOLCK, EIO}) {
        SCOPED_TRACE(std::strerror(error));
        TFaultScope scope(folder.Root());
        scope.Inject({TCall::Flock, 0, error});
        EXPECT_NE(test::ErrorText([&] { WriteRange(folder, 900); }), "no error");
        EXPECT_TRUE(scope.Fired());
        EXPECT_EQ(folder.Read("baron.exe"), original);
        EXPECT_EQ(Names(folder), std::set<std::string>{"baron.exe"});
    }
}

} // namespace
} // namespace roder
