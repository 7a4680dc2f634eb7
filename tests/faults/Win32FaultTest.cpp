// The executable's backup under failing Win32 calls: its name is on the disk (the renamed
// handle flushed) before the first table write, and a failed flush stops the change.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <windows.h>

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

// The recording run and each failing run go through this same sequence, so a call position learned
// in the first holds in the others. An error thrown by a step skips the rest and reaches the
// caller.
void WriteRange(const test::TempFolder& folder, float value)
{
    TExePatchFile exe(folder.Root(), [](const std::string&) { return false; });
    exe.Open();
    exe.WriteFloat32(GunnerTableOffset, value);
    exe.Close();
}

std::set<std::string> Names(const test::TempFolder& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Root()))
        names.insert(entry.path().filename().string());
    return names;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    // The size test comes first because the unsigned subtraction would wrap for a text shorter
    // than the ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(Win32BackupFaults, TheBackupsNameIsDurableBeforeTheFirstTableWrite)
{
    test::TempFolder folder;
    const std::string original = synthetic::SyntheticExeBytes();
    folder.Write("baron.exe", original);
    std::vector<TCallRecord> calls;
    {
        TFaultScope scope(folder.Root());
        WriteRange(folder, 900);
        calls = scope.Calls();
    }
    std::size_t rename = 0;
    while (rename < calls.size() &&
           !(calls[rename].call == TCall::Rename && EndsWith(calls[rename].target, ExeBackupName)))
        ++rename;
    ASSERT_LT(rename, calls.size()) << "no rename to the backup's name";
    // Starts at the rename, so a flush made earlier doesn't count. With none after it, flush ends
    // at calls.size() and the comparison with firstWrite fails.
    std::size_t flush = rename;
    while (flush < calls.size() && calls[flush].call != TCall::Fsync)
        ++flush;
    // Searches from the very first call, so a table write ahead of the rename is caught too.
    std::size_t firstWrite = 0;
    while (firstWrite < calls.size() &&
           !(calls[firstWrite].call == TCall::Write && EndsWith(calls[firstWrite].path, "baron.exe")))
        ++firstWrite;
    ASSERT_LT(firstWrite, calls.size());
    EXPECT_LT(flush, firstWrite) << "baron.exe written before the backup's rename was flushed";

    // Counts the flushes before the one wanted: for Write, Fsync, Rename, Fsync, flush is 3 and
    // nth is 1.
    std::size_t nth = 0;
    for (std::size_t i = 0; i < flush; ++i)
        nth += calls[i].call == TCall::Fsync;
    const struct {
        DWORD error;
        const char* text;
    } rows[] = {
        {ERROR_ACCESS_DENIED, "File access denied"},
        {ERROR_LOCK_VIOLATION, "I/O error 33"},
        {ERROR_DISK_FULL, "Disk full"},
        {ERROR_HANDLE_DISK_FULL, "Disk full"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.error);
        // The previous run left a backup; with it gone, this run has to make one again and nth
        // still points at the same flush.
        std::filesystem::remove(folder.Path(ExeBackupName));
        folder.Write("baron.exe", original);
        TFaultScope scope(folder.Root());
        scope.Inject({TCall::Fsync, nth, static_cast<int>(row.error)});
        EXPECT_EQ(test::ErrorText([&] { WriteRange(folder, 900); }), row.text);
        // Guards against a row whose fault was never reached.
        EXPECT_TRUE(scope.Fired());
        EXPECT_TRUE(folder.Read("baron.exe") == original);
        EXPECT_TRUE(folder.Read(ExeBackupName) == original);
        // The backup stays, since its rename came before the failed flush, but a leftover
        // temporary file would show here.
        EXPECT_EQ(Names(folder), (std::set<std::string>{"baron.exe", ExeBackupName}));
    }
}

} // namespace
} // namespace roder
#endif
