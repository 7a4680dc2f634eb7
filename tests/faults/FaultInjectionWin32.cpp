// The fault layer on Windows: the platform's Win32 calls all pass through its seam, where
// the calls on files under the watched folder are recorded, and the chosen ones fail with
// the error Windows gives (or, for a write, transfer half their bytes).
#include "FaultInjection.h"

#include <windows.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/Win32Support.h"

namespace roder::test::faults {

namespace {

using platform::TWin32Call;
using platform::TWin32CallInfo;

// Sorts a Win32 call into the kind that faults are counted by, using the same kinds as TFault. A
// call with no case of its own counts as Stat, so a new TWin32Call value shifts the Stat positions
// until it gets a case.
TCall KindOf(const TWin32CallInfo& info)
{
    switch (info.call) {
    case TWin32Call::CreateFile:
        return TCall::Open;
    case TWin32Call::ReadFile:
        return TCall::Read;
    case TWin32Call::WriteFile:
        return TCall::Write;
    case TWin32Call::FlushFileBuffers:
        return TCall::Fsync;
    case TWin32Call::SetFilePointerEx:
        return TCall::Seek;
    case TWin32Call::SetFileAttributes:
        return TCall::Chmod;
    case TWin32Call::DeleteFile:
        return TCall::Unlink;
    case TWin32Call::CloseHandle:
        return TCall::Close;
    case TWin32Call::SetFileInformationByHandle:
        // One function does three jobs, so the info class decides. Before adds the same
        // distinction to the recorded name.
        if (info.infoClass == FileRenameInfo)
            return TCall::Rename;
        if (info.infoClass == FileDispositionInfo)
            return TCall::Unlink;
        return TCall::Futimens; // the attributes and the times together
    default:
        return TCall::Stat;
    }
}

std::string Narrow(const std::wstring& wide)
{
    return platform::Narrow(wide);
}

// The records' function names outlive the scope that made them.
const char* Interned(const std::string& name)
{
    // Made with new and never deleted, so the pointers stay good even during shutdown. The nodes
    // of a set do not move when others are added, so earlier c_str() results stay valid.
    static auto* const names = new std::set<std::string>;
    return names->insert(name).first->c_str();
}

class TSeam : public platform::TWin32Seam {
public:
    std::string folder; // with a trailing separator
    std::vector<TCallRecord> calls;
    std::size_t perKind[CallKinds] = {};
    std::vector<TFault> faults;
    bool fired = false;
    std::function<void(std::size_t)> hook;
    bool paused = false;

    bool Under(const std::string& path) const
    {
        // Compares without the trailing separator, ignoring case. With the folder "C:\t\",
        // "c:\T\a.ini" and "C:\t" itself match, but "C:\tmp" does not: its character at index 4 is
        // no separator.
        return path.size() >= folder.size() - 1 && _strnicmp(path.c_str(), folder.c_str(), folder.size() - 1) == 0 &&
               (path.size() == folder.size() - 1 || path[folder.size() - 1] == '\\' || path[folder.size() - 1] == '/');
    }

    DWORD Before(const TWin32CallInfo& info) override
    {
        if (paused)
            return 0;
        const std::string path = Narrow(info.path);
        if (!Under(path)) {
            m_watched = false;
            return 0;
        }
        m_watched = true;
        const TCall call = KindOf(info);
        std::string name = info.function;
        if (info.call == TWin32Call::SetFileInformationByHandle)
            name += call == TCall::Rename ? "(rename)" : call == TCall::Unlink ? "(delete)" : "(basic)";
        TCallRecord record{call, Interned(name), path, Narrow(info.target), info.offset, {}};
        if (info.data)
            record.data.assign(static_cast<const char*>(info.data), info.size);
        calls.push_back(std::move(record));
        // Counts from zero over the whole scope, not from the Inject call. A call that is made to
        // fail takes a position too.
        const std::size_t nth = perKind[static_cast<int>(call)]++;
        const auto it = std::find_if(faults.begin(), faults.end(),
                                     [&](const TFault& fault) { return fault.call == call && fault.nth == nth; });
        if (it == faults.end())
            return 0;
        // Zero from this method means "go ahead", so a fault with error 0 is turned into the
        // short-write marker.
        const DWORD error = it->error == 0 ? platform::SeamShortWrite : static_cast<DWORD>(it->error);
        // A fault is used once. Fired turns true only when the last pending one has been used.
        faults.erase(it);
        fired = faults.empty();
        // A short write still happens: its state is looked at afterwards.
        m_watched = error == platform::SeamShortWrite;
        return error;
    }

    void After(const TWin32CallInfo&) override
    {
        if (paused || !m_watched || !hook)
            return;
        // Paused while the hook runs, so file calls made by the hook are not recorded, take no
        // position and do not call the hook again.
        paused = true;
        hook(calls.size() - 1);
        paused = false;
    }

private:
    bool m_watched = false;
};

TSeam* g_scope = nullptr;

} // namespace

TFaultScope::TFaultScope(const std::string& folder)
{
    g_scope = new TSeam;
    const char last = folder.empty() ? '\0' : folder.back();
    // The folder must be set before the seam goes in, as Under subtracts one from its length.
    g_scope->folder = last == '\\' || last == '/' ? folder : folder + '\\';
    platform::SetWin32Seam(g_scope);
}

TFaultScope::~TFaultScope()
{
    // The seam is taken out before it is deleted, so no later call can reach freed memory.
    platform::SetWin32Seam(nullptr);
    delete g_scope;
    g_scope = nullptr;
}

void TFaultScope::Inject(const TFault& fault)
{
    g_scope->faults.push_back(fault);
    g_scope->fired = false;
}

void TFaultScope::AfterEachCall(std::function<void(std::size_t)> hook)
{
    g_scope->hook = std::move(hook);
}

const std::vector<TCallRecord>& TFaultScope::Calls() const
{
    // Belongs to the scope: copy it to keep it past the scope's end.
    return g_scope->calls;
}

bool TFaultScope::Fired() const
{
    return g_scope->fired;
}

std::size_t TFaultScope::NthOfKind(std::size_t index) const
{
    // Gives the number to put in TFault::nth for a recorded call. For Open, Write, Write, index 2
    // gives 1, as one Write comes before it.
    std::size_t nth = 0;
    for (std::size_t i = 0; i < index; ++i)
        nth += g_scope->calls[i].call == g_scope->calls[index].call;
    return nth;
}

void Unwatched(const std::function<void()>& action)
{
    // Keeps the earlier value, so a nested use, or one inside a hook, does not switch recording
    // back on too soon.
    const bool was = g_scope && g_scope->paused;
    if (g_scope)
        g_scope->paused = true;
    action();
    if (g_scope)
        g_scope->paused = was;
}

} // namespace roder::test::faults
