/*
 * Runs one way of saving again and again, making each file call it makes fail in turn with each of
 * a list of errors, and checks the error text and the folder after every run. Sweep first does a
 * clean run, recording the calls and a snapshot of the folder after each one; the snapshot before
 * a call then tells what the folder must look like when that call fails. This needs a reset that
 * brings back the same start and a run that makes the same calls each time. Snapshots share the
 * bytes of unchanged files to keep memory small.
 */
#include "Sweep.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/AtomicReplace.h"
#include "platform/InOutError.h"

namespace fs = std::filesystem;

namespace roder::test::faults {

namespace {

#ifdef _WIN32
// The errors Windows gives a save: a file another program holds or locks, a full disk.
const int kErrors[] = {ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION, ERROR_LOCK_VIOLATION, ERROR_DISK_FULL,
                       ERROR_HANDLE_DISK_FULL};
#else
// Each call is tried with all of these. An error added here needs a case in FileErrorText unless
// it is reported as a device error.
const int kErrors[] = {EIO, ENOSPC, EACCES, EMFILE};
#endif

#ifdef _WIN32
// Shared for deleting too: a file just renamed through a writer's handle is still open
// there with delete access, which the C library's own reads do not share.
std::string ReadBytes(const std::string& path)
{
    const HANDLE handle =
        ::CreateFileW(fs::path(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // The message takes the place of the bytes, so an unreadable file shows up as a difference and
    // not as an empty file.
    if (handle == INVALID_HANDLE_VALUE)
        return "(unreadable: error " + std::to_string(::GetLastError()) + ")";
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    while (::ReadFile(handle, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    ::CloseHandle(handle);
    return bytes;
}
#else
// In one read: a sweep reads the folder thousands of times, the executable among it.
std::string ReadBytes(const std::string& path)
{
    // Opened at the end, so the position is the size. A file that cannot be opened gives an empty
    // string.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in.tellg();
    if (!in || size < 0)
        return std::string();
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    in.read(bytes.data(), size);
    // Cut to what was really read, in case the file got shorter after its size was taken.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}
#endif

// The error text of a fixed-offset file for an error (the short write: a full disk).
std::string FileErrorText(int error)
{
#ifdef _WIN32
    // Zero is the short write, which is reported like a full disk.
    switch (error) {
    case 0:
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return InOutErrorText(ioerr::DiskFull);
    default:
        return InOutErrorText(error); // "File access denied", "I/O error 32"...
    }
#else
    switch (error) {
    case 0:
    case ENOSPC:
        return InOutErrorText(ioerr::DiskFull);
    case EACCES:
    case EPERM:
        return InOutErrorText(ioerr::AccessDenied);
    case EMFILE:
        return InOutErrorText(ioerr::TooManyOpenFiles);
    default:
        // EIO ends up here, the one error of kErrors without a case of its own.
        return InOutErrorText(1117); // a device error
    }
#endif
}

std::string ErrorName(int error)
{
#ifdef _WIN32
    return "error " + std::to_string(error);
#else
    return std::strerror(error);
#endif
}

bool IsAttributeCall(const TCallRecord& call)
{
    // The names are compared as strings because the record holds a plain pointer; comparing that
    // with a literal would compare addresses.
    return call.call == TCall::Chmod &&
           (call.function == std::string("chmod") || call.function == std::string("SetFileAttributesW"));
}

bool IsAttributeLook(const TCallRecord& call)
{
    return call.function == std::string("stat") || call.function == std::string("GetFileAttributesW");
}

bool EndsWith(const std::string& text, const std::string& end)
{
    // The length is checked first, as the subtraction would wrap round for a text shorter than the
    // ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The file a call works for: a temporary stands for its target, a folder for the file
// the calls before it worked on.
std::string OwnerOf(const std::vector<TCallRecord>& calls, std::size_t index)
{
    // Walks back from the call itself to the first one: index 2 looks at calls 2, 1 and 0. A
    // folder sync after a rename so finds the file that was renamed.
    for (std::size_t i = index + 1; i-- > 0;) {
        std::string path = calls[i].path;
        if (EndsWith(path, platform::TempSuffix))
            path.resize(path.size() - std::strlen(platform::TempSuffix));
        if (!fs::is_directory(path))
            return path;
    }
    return calls[index].path;
}

// The read-only attribute's steps (its stat and its chmod) may fail without an error.
bool IsAttributeStep(const std::vector<TCallRecord>& calls, std::size_t index)
{
    if (IsAttributeCall(calls[index]))
        return true;
    // A look at the attributes counts only when the very next call changes them on the same path;
    // any other stat must report its failure.
    return IsAttributeLook(calls[index]) && index + 1 < calls.size() && IsAttributeCall(calls[index + 1]) &&
           calls[index + 1].path == calls[index].path;
}

std::string Describe(const TFolderState& want, const TFolderState& got)
{
    std::ostringstream out;
    // Files that should be there come first, then those that should not. Sizes read as found for
    // wanted: "10 for 20" means 10 bytes where 20 were expected.
    for (const auto& [name, state] : want) {
        const auto it = got.find(name);
        if (it == got.end())
            out << " " << name << " missing;";
        else if (!(it->second == state))
            out << " " << name
                << (*it->second.bytes != *state.bytes ? " bytes differ (" + std::to_string(it->second.bytes->size()) +
                                                            " for " + std::to_string(state.bytes->size()) + ");"
                                                      : " mode/owner differ;");
    }
    for (const auto& [name, state] : got)
        if (!want.count(name))
            out << " " << name << " left;";
    return out.str();
}

} // namespace

bool TFileState::operator==(const TFileState& other) const
{
    // Compares the bytes and not the pointers, so snapshots that share no memory can still be
    // equal.
    return *bytes == *other.bytes && mode == other.mode && owner == other.owner && group == other.group;
}

TFolderState ReadFolderState(const std::string& root, const TFolderState* previous)
{
    TFolderState state;
    std::error_code ec;
    // An error turns the iterator into the end one, so a folder that cannot be read gives a short
    // or empty state and no exception.
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
#ifdef _WIN32
        std::error_code looked;
        const fs::file_status status = fs::status(it->path(), looked);
        if (looked || !fs::is_regular_file(status))
            continue;
        const unsigned mode = static_cast<unsigned>(status.permissions() & fs::perms::all);
        // Held at zero on Windows, so only bytes and mode decide there.
        const unsigned owner = 0, group = 0;
#else
        struct stat st {};
        // Only regular files enter the state; a folder left behind is not seen by the comparison.
        if (::stat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        const unsigned mode = st.st_mode & 07777, owner = st.st_uid, group = st.st_gid;
#endif
        // The part after root, so that root + name gives the path again.
        const std::string name = it->path().string().substr(root.size());
        auto bytes = std::make_shared<const std::string>(ReadBytes(it->path().string()));
        // Takes over the earlier snapshot's bytes when they are equal. A sweep keeps one snapshot
        // per call, and without this each would hold its own copy of the executable.
        if (previous) {
            const auto old = previous->find(name);
            if (old != previous->end() && *old->second.bytes == *bytes)
                bytes = old->second.bytes;
        }
        state[name] = {bytes, mode, owner, group};
    }
    return state;
}

void RestoreFolderState(const std::string& root, const TFolderState& state)
{
    const TFolderState now = ReadFolderState(root, &state);
    std::error_code ignored;
    const auto writable = [&](const std::string& path) {
        // A read-only file would refuse the rewrite below. Errors are ignored, since the path may
        // not exist yet.
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ignored);
    };
    for (const auto& [name, file] : now)
        if (!state.count(name)) {
            writable(root + name);
            fs::remove(root + name, ignored);
        }
    for (const auto& [name, file] : state) {
        const auto it = now.find(name);
        // Files that already match are not written again, which saves time over thousands of
        // resets.
        if (it != now.end() && it->second == file)
            continue;
        const std::string path = root + name;
        writable(path);
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(file.bytes->data(), static_cast<std::streamsize>(file.bytes->size()));
        // The mode is set last, because the step that made the file writable may have added bits
        // to it.
        fs::permissions(path, static_cast<fs::perms>(file.mode), ignored);
    }
}

std::string TSweepFigures::Summary() const
{
    std::ostringstream out;
    // Failed, recovered, ignored and wrong add up to the runs, except when the clean run fails:
    // that gives one wrong and no runs.
    out << calls << " calls, " << runs << " runs: " << failed << " failed as expected, " << recovered << " recovered, "
        << ignored << " ignored attribute steps, " << wrong << " wrong; runs by kind:";
    for (const auto& [kind, count] : runsByKind)
        out << " " << kind << " " << count;
    return out.str();
}

TSweepFigures Sweep(const std::string& root, const TSweepPath& path)
{
    TSweepFigures figures;
    path.reset();
    const TFolderState before = ReadFolderState(root);
    // states[i] is the folder after call i, so the folder just before call i is states[i - 1], or
    // before when i is 0.
    std::vector<TFolderState> states; // after each call of the clean run
    std::vector<TCallRecord> calls;
    std::string cleanError;
    {
        TFaultScope scope(root);
        scope.AfterEachCall([&](std::size_t) { states.push_back(ReadFolderState(root, &before)); });
        cleanError = path.run();
        // Copied, as the scope's own list goes away at the closing brace.
        calls = scope.Calls();
    }
    const TFolderState clean = ReadFolderState(root, &before);
    figures.calls = calls.size();
    // A snapshot is needed for every call; with one missing, the later ones would be matched to
    // the wrong calls.
    if (!cleanError.empty() || states.size() != calls.size()) {
        ++figures.wrong;
        figures.wrongRuns.push_back(path.name + ": the clean run failed: " + cleanError);
        return figures;
    }
    // Files of neither the starting nor the final state are temporaries; files new in the
    // final state may be missing after a failure.
    std::set<std::string> added;
    for (const auto& [name, file] : clean)
        if (!before.count(name))
            added.insert(name);

    for (std::size_t i = 0; i < calls.size(); ++i) {
        const TCallRecord& call = calls[i];
        const bool write = call.call == TCall::Write || call.call == TCall::Pwrite;
        std::vector<int> failures(std::begin(kErrors), std::end(kErrors));
        // Zero asks for a short write, which makes sense only for calls that write data.
        if (write)
            failures.push_back(0);
#ifndef _WIN32
        // A user who may not give a file away or change its mode.
        if (call.call == TCall::Chmod || call.call == TCall::Fchown)
            failures.push_back(EPERM);
#endif
        const bool folderCall = fs::is_directory(call.path);
        const std::string kind = std::string(folderCall ? "folder " : "") + CallName(call.call);
        for (const int error : failures) {
            ++figures.runs;
            ++figures.runsByKind[kind];
            path.reset();
            std::string text;
            bool fired = false;
            {
                TFaultScope scope(root);
                std::size_t nth = 0;
                // The fault is placed by its position among calls of the same kind, so the earlier
                // ones of that kind are counted.
                for (std::size_t j = 0; j < i; ++j)
                    nth += calls[j].call == call.call;
                scope.Inject({call.call, nth, error});
                text = path.run();
                // Asked before the scope ends, as the answer lives in it.
                fired = scope.Fired();
            }
            const TFolderState after = ReadFolderState(root, &before);

            // Just before the failing call, plus the half of a short write, temporaries gone.
            TFolderState expected;
            // Temporaries are left out, so a failing run must have removed its own.
            for (const auto& [name, file] : i == 0 ? before : states[i - 1])
                if (before.count(name) || clean.count(name))
                    expected[name] = file;
            // A folder's path may lack the trailing separator: with the root "/tmp/x/" and the
            // path "/tmp/x" the start is held to 6, giving an empty name where 7 would throw.
            const std::string relative = call.path.substr(std::min(root.size(), call.path.size()));
            // A short write to a temporary changes nothing here, as temporaries are not in the
            // expected state. Only a file written in place gets the half.
            if (error == 0 && expected.count(relative)) {
                std::string bytes = *expected[relative].bytes;
                const std::string half = call.data.substr(0, call.data.size() / 2);
                // For 10 bytes written at offset 100 of a 102-byte file, the half is 5 bytes and
                // the file grows to 105. The work is done on a copy, as other snapshots share the
                // old bytes.
                if (bytes.size() < call.offset + half.size())
                    bytes.resize(call.offset + half.size(), '\0');
                bytes.replace(call.offset, half.size(), half);
                expected[relative].bytes = std::make_shared<const std::string>(bytes);
            }
            // A new file may be there or not after a failure, but if it is there it must match the
            // expected state.
            for (const std::string& name : added)
                if (!after.count(name))
                    expected.erase(name);

            const std::string owner = OwnerOf(calls, i);
            const bool ini = EndsWith(owner, ".ini");
            const bool attribute = !ini && IsAttributeStep(calls, i);
            // INI files report one text with the path, whatever the error; other files report a
            // text that depends on the error.
            const std::string causeText = ini ? "Unable to write to " + owner : FileErrorText(error);
            const bool textFits = text == causeText || (attribute && text == InOutErrorText(ioerr::AccessDenied));

            TFolderState ignoredState = clean;
            // When the failure of an attribute step is passed over, the file ends up with its
            // final bytes but the mode it had before the step.
            if (attribute && ignoredState.count(relative) && expected.count(relative))
                ignoredState[relative].mode = expected[relative].mode;

            // An error text needs the folder as it was before the call; no text needs the full
            // result. A fault that never fired fits none of the good outcomes and counts as wrong.
            if (fired && !text.empty() && textFits && after == expected) {
                ++figures.failed;
            } else if (fired && text.empty() && after == clean) {
                ++figures.recovered;
            } else if (fired && text.empty() && attribute && after == ignoredState) {
                ++figures.ignored;
            } else {
                ++figures.wrong;
                // Only the first 12 are described; the count goes on.
                if (figures.wrongRuns.size() < 12) {
                    std::ostringstream out;
                    out << path.name << ": call " << i << " " << call.function << " " << relative << " failing with "
                        << (error ? ErrorName(error) : "a short write") << (fired ? "" : " (never came)") << ": box \""
                        << text << "\", expected \"" << causeText << "\";"
                        << (text.empty() ? Describe(clean, after) : Describe(expected, after));
                    figures.wrongRuns.push_back(out.str());
                }
            }
        }
    }
    // Leaves the folder in its starting state for whatever uses it next.
    path.reset();
    return figures;
}

void PreferRamDisk()
{
#ifndef _WIN32
    // Replaces a TMPDIR that is already set, and has an effect only on temporary folders made
    // after this call.
    if (::access("/dev/shm", W_OK) == 0)
        ::setenv("TMPDIR", "/dev/shm", 1);
#endif
}

} // namespace roder::test::faults
