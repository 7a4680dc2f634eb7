// The interposed file functions. Everything here must stay usable before main and from
// any library: no allocation unless a call is watched, no locks (the tests run the
// program's file work on one thread).
#undef _FORTIFY_SOURCE
#include "FaultInjection.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace roder::test::faults {

namespace {

// The single process-wide state behind both sides: TFaultScope holds no data of its own and fills
// this in, and the interposed functions consult it on each call. Recording a call appends to calls
// and bumps its perKind counter together, so a fault's nth and a position in calls stay
// comparable.
struct TState {
    // Read by every file call of every thread, so no string that could move meanwhile.
    std::atomic<bool> active{false};
    char folder[4096] = {}; // with a trailing separator
    std::size_t folderLength = 0;
    std::vector<TCallRecord> calls;
    std::size_t perKind[CallKinds] = {};
    std::vector<TFault> faults; // those still to come
    std::size_t injected = 0;
    TFault fault{}; // the last one that came
    bool fired = false;
    std::function<void(std::size_t)> hook;
    // Indexed by descriptor number; an empty string marks a descriptor that is not watched.
    std::vector<std::string> fds; // path per watched descriptor
};

// Built on first use, so a library's start-up code can call a file function before this file's
// globals would have been set up.
TState& State()
{
    static TState* state = new TState; // never destroyed: calls may come after exit starts
    return *state;
}

// Calls made while handling a call (or from a hook or Unwatched) pass straight through.
thread_local int t_depth = 0;

// A counter, not a flag, so guards can nest: a hook that calls Unwatched is still passed through
// after the inner guard ends. The destructor restores it when an exception leaves the scope.
struct TDepth {
    TDepth() { ++t_depth; }
    ~TDepth() { --t_depth; }
};

// RTLD_NEXT skips the definition in this executable and finds the library's own; a plain lookup
// would return the wrapper and recurse without end. F is not checked against the symbol, so each
// caller must spell the signature exactly.
template <typename F> F Real(const char* name)
{
    void* symbol = ::dlsym(RTLD_NEXT, name);
    if (!symbol) {
        ::fprintf(stderr, "fault injection: no %s\n", name);
        ::abort();
    }
    return reinterpret_cast<F>(symbol);
}

bool Under(const char* path)
{
    const TState& s = State();
    if (!path || s.folderLength == 0)
        return false;
    const std::size_t n = s.folderLength;
    // The second test accepts the folder itself without its separator, which is how a sync of the
    // folder is seen. With the folder "/tmp/x/" (n = 7), "/tmp/x/a" and "/tmp/x" match and
    // "/tmp/xy" does not. Reading path[n - 1] is in bounds because the first n - 1 characters have
    // just matched.
    return std::strncmp(path, s.folder, n) == 0 || (std::strncmp(path, s.folder, n - 1) == 0 && path[n - 1] == '\0');
}

// The depth comes first, so calls made by a hook or by a wrapper's own work are neither recorded
// nor counted and cannot shift the nth of a later call.
bool Watching(const char* path)
{
    return t_depth == 0 && State().active && Under(path);
}

// Negative numbers are refused before the cast, which would turn -1 into a huge index. A
// descriptor beyond the table was never tracked, so it counts as unwatched.
bool WatchingFd(int fd)
{
    const TState& s = State();
    return t_depth == 0 && s.active && fd >= 0 && static_cast<std::size_t>(fd) < s.fds.size() &&
           !s.fds[static_cast<std::size_t>(fd)].empty();
}

// Does no range check: callers must have had true from WatchingFd for the same descriptor.
const std::string& PathOf(int fd)
{
    return State().fds[static_cast<std::size_t>(fd)];
}

// Records the call; true when it is the one to fail (errno set for an errno fault).
bool Record(TCall call, const char* function, const std::string& path, bool& shortWrite, std::uint64_t offset = 0,
            const void* data = nullptr, std::size_t size = 0, const char* target = nullptr)
{
    TState& s = State();
    TCallRecord record{call, function, path, target ? target : "", offset, {}};
    if (data)
        record.data.assign(static_cast<const char*>(data), size);
    s.calls.push_back(std::move(record));
    // Counted from 0 since the scope began, and failed calls count too. A fault of {Fsync, 1}
    // therefore hits the second Fsync, whether it came through fsync or fdatasync; one injected
    // after its position has passed never comes.
    const std::size_t nth = s.perKind[static_cast<int>(call)]++;
    shortWrite = false;
    const auto it = std::find_if(s.faults.begin(), s.faults.end(),
                                 [&](const TFault& fault) { return fault.call == call && fault.nth == nth; });
    if (it == s.faults.end())
        return false;
    // Copied out before the erase, because the wrappers read the error from State().fault after
    // this returns.
    s.fault = *it;
    s.faults.erase(it);
    // With two faults injected, the first to come leaves this false and the second sets it.
    s.fired = s.faults.empty();
    shortWrite = s.fault.error == 0;
    return true;
}

// Hands the hook the index of the call just recorded, which is still the last one because the
// hook's own calls are not recorded. Calls failed with an errno return before reaching this,
// except close and fclose, which do their real work even then.
void AfterCall()
{
    TState& s = State();
    if (s.hook)
        s.hook(s.calls.size() - 1);
}

void Track(int fd, const char* path)
{
    TState& s = State();
    if (fd < 0)
        return;
    // Grows with some room to spare: descriptor 1030 against 1024 slots gives 1094. Assigning the
    // path also replaces a name left by an earlier use of the number.
    if (static_cast<std::size_t>(fd) >= s.fds.size())
        s.fds.resize(static_cast<std::size_t>(fd) + 64);
    s.fds[static_cast<std::size_t>(fd)] = path;
}

// One path call: recorded, maybe failed, else passed on.
// A call on a name (and, for a rename or a link, the name it makes), failed or recorded when
// `watched`.
template <typename Pass>
int NameCall(TCall call, const char* function, const char* path, const char* target, bool watched, Pass pass)
{
    if (!watched)
        return pass();
    // Held until the return, so that file calls made inside the real function or the hook pass
    // straight through.
    const TDepth depth;
    bool shortWrite = false;
    if (Record(call, function, path, shortWrite, 0, nullptr, 0, target)) {
        errno = State().fault.error;
        return -1;
    }
    const int result = pass();
    // The hook may make file calls that change errno, and the program must see the value the real
    // call left.
    const int saved = errno;
    AfterCall();
    errno = saved;
    return result;
}

// For calls with one name, which both decides whether the call is watched and goes into the
// record.
template <typename Pass> int PathCall(TCall call, const char* function, const char* path, Pass pass)
{
    return NameCall(call, function, path, nullptr, Watching(path), pass);
}

// The return type follows the real function, so read and pread keep their ssize_t while fsync,
// flock and the like return int; -1 fits both.
template <typename Pass> auto FdCall(TCall call, const char* function, int fd, Pass pass) -> decltype(pass())
{
    if (!WatchingFd(fd))
        return pass();
    const TDepth depth;
    bool shortWrite = false;
    if (Record(call, function, PathOf(fd), shortWrite)) {
        errno = State().fault.error;
        return -1;
    }
    const auto result = pass();
    const int saved = errno;
    AfterCall();
    errno = saved;
    return result;
}

// A write: a short one transfers the first half of the bytes.
template <typename Pass>
ssize_t WriteCall(TCall call, const char* function, int fd, const void* buffer, std::size_t n, std::uint64_t offset,
                  Pass pass)
{
    if (!WatchingFd(fd))
        return pass(n);
    const TDepth depth;
    bool shortWrite = false;
    if (Record(call, function, PathOf(fd), shortWrite, offset, buffer, n)) {
        if (!shortWrite) {
            errno = State().fault.error;
            return -1;
        }
        // The real function writes the first half and its own count is returned, so the caller
        // sees a partial success and not an error: 9 bytes become 4, and 1 byte becomes 0. The
        // record still holds all n bytes the call was given.
        const ssize_t result = pass(n / 2);
        AfterCall();
        return result;
    }
    const ssize_t result = pass(n);
    const int saved = errno;
    AfterCall();
    errno = saved;
    return result;
}

template <typename Real> int OpenCall(const char* function, const char* path, int flags, mode_t mode, Real real)
{
    if (!Watching(path))
        return real(path, flags, mode);
    const TDepth depth;
    bool shortWrite = false;
    if (Record(TCall::Open, function, path, shortWrite)) {
        errno = State().fault.error;
        return -1;
    }
    const int fd = real(path, flags, mode);
    const int saved = errno;
    // Done before the hook runs, so later calls on the descriptor are recognised. A failed open
    // gives -1, which Track ignores.
    Track(fd, path);
    AfterCall();
    errno = saved;
    return fd;
}

using OpenFn = int (*)(const char*, int, ...);

mode_t ModeArgument(int flags, va_list args)
{
    // The caller passes a mode only with these flags, and reading an argument that was not passed
    // is undefined. O_TMPFILE consists of several bits, one shared with O_DIRECTORY, so the whole
    // mask is compared. The argument is read as int, the type it is widened to if mode_t is
    // narrower.
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

} // namespace

TFaultScope::TFaultScope(const std::string& folder)
{
    const TDepth depth;
    TState& s = State();
    // The watch goes off before the fields change and on again as the last step, so no call is
    // matched against a half-filled state. The folder must not be empty, since back() is read
    // next.
    s.active = false;
    const std::string withSeparator = folder.back() == '/' ? folder : folder + '/';
    if (withSeparator.size() >= sizeof s.folder)
        ::abort();
    std::memcpy(s.folder, withSeparator.c_str(), withSeparator.size() + 1);
    s.folderLength = withSeparator.size();
    s.calls.clear();
    std::fill(std::begin(s.perKind), std::end(s.perKind), 0);
    s.faults.clear();
    s.fired = false;
    s.hook = nullptr;
    // Descriptors opened before the scope have no name here, so calls on them go unrecorded even
    // when their file lies under the folder.
    s.fds.assign(1024, std::string());
    s.active = true;
}

// Empties the calls, so a test that looks at them later must copy them while the scope lives.
// Descriptors still open are closed unrecorded.
TFaultScope::~TFaultScope()
{
    const TDepth depth;
    TState& s = State();
    s.active = false;
    s.hook = nullptr;
    s.calls.clear();
}

// Can be called several times to line up faults in one run; each is matched by its own kind and
// position, in whatever order they come.
void TFaultScope::Inject(const TFault& fault)
{
    State().faults.push_back(fault);
    State().fired = false;
}

void TFaultScope::AfterEachCall(std::function<void(std::size_t)> hook)
{
    State().hook = std::move(hook);
}

// Refers to the live list, which grows with each watched call; an element's address may not
// survive the next one.
const std::vector<TCallRecord>& TFaultScope::Calls() const
{
    return State().calls;
}

bool TFaultScope::Fired() const
{
    return State().fired;
}

// Turns a position in a recorded run into the nth to inject in a repeat of it. After Open, Read,
// Fsync, Read, index 3 gives 1, the second Read. The index must be below the number of calls.
std::size_t TFaultScope::NthOfKind(std::size_t index) const
{
    const std::vector<TCallRecord>& calls = State().calls;
    std::size_t nth = 0;
    for (std::size_t i = 0; i < index; ++i)
        nth += calls[i].call == calls[index].call;
    return nth;
}

// Works through the depth, which is kept per thread, so only the calling thread's file calls are
// let through.
void Unwatched(const std::function<void()>& action)
{
    const TDepth depth;
    action();
}

} // namespace roder::test::faults

using namespace roder::test::faults;

extern "C" {

int open(const char* path, int flags, ...)
{
    static const OpenFn real = Real<OpenFn>("open");
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeArgument(flags, args);
    va_end(args);
    return OpenCall("open", path, flags, mode, real);
}

int open64(const char* path, int flags, ...)
{
    static const OpenFn real = Real<OpenFn>("open64");
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeArgument(flags, args);
    va_end(args);
    return OpenCall("open64", path, flags, mode, real);
}

int openat(int dirfd, const char* path, int flags, ...)
{
    static const auto real = Real<int (*)(int, const char*, int, ...)>("openat");
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeArgument(flags, args);
    va_end(args);
    // A relative name depends on dirfd and could not be compared with the absolute folder, so it
    // passes unrecorded. For an absolute one the system ignores dirfd, which is why AT_FDCWD can
    // stand in for it below.
    if (path[0] != '/')
        return real(dirfd, path, flags, mode);
    return OpenCall("openat", path, flags, mode,
                    [](const char* p, int f, mode_t m) { return real(AT_FDCWD, p, f, m); });
}

// Streams open their file inside the C library; the descriptor is followed from here.
FILE* fopen(const char* path, const char* how)
{
    static const auto real = Real<FILE* (*)(const char*, const char*)>("fopen");
    if (!Watching(path))
        return real(path, how);
    const TDepth depth;
    bool shortWrite = false;
    if (Record(TCall::Open, "fopen", path, shortWrite)) {
        errno = State().fault.error;
        return nullptr;
    }
    FILE* file = real(path, how);
    const int saved = errno;
    if (file)
        Track(::fileno(file), path);
    AfterCall();
    errno = saved;
    return file;
}

// Goes through the fopen above, so it is recorded under that name and counted once as an Open.
FILE* fopen64(const char* path, const char* how)
{
    return fopen(path, how);
}

int fclose(FILE* file)
{
    static const auto real = Real<int (*)(FILE*)>("fclose");
    // Taken while the stream still exists; after the real fclose it may no longer be used.
    const int fd = file ? ::fileno(file) : -1;
    if (!WatchingFd(fd))
        return real(file);
    const TDepth depth;
    bool shortWrite = false;
    const bool fail = Record(TCall::Close, "fclose", PathOf(fd), shortWrite);
    // Cleared before the real close frees the number, so another file given the same descriptor is
    // not taken for this one. Record has already copied the path.
    State().fds[static_cast<std::size_t>(fd)].clear();
    // Runs even when the call is to fail: the stream is flushed and freed, and only the reported
    // result changes to EOF.
    const int result = real(file);
    const int saved = fail ? State().fault.error : errno;
    AfterCall();
    errno = saved;
    return fail ? EOF : result;
}

ssize_t read(int fd, void* buffer, size_t n)
{
    static const auto real = Real<ssize_t (*)(int, void*, size_t)>("read");
    return FdCall(TCall::Read, "read", fd, [&] { return real(fd, buffer, n); });
}

ssize_t pread(int fd, void* buffer, size_t n, off_t offset)
{
    static const auto real = Real<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    return FdCall(TCall::Pread, "pread", fd, [&] { return real(fd, buffer, n, offset); });
}

// Counts as the same kind as pread, so a fault's nth runs across both; only the function name in
// the record tells them apart.
ssize_t pread64(int fd, void* buffer, size_t n, off_t offset)
{
    static const auto real = Real<ssize_t (*)(int, void*, size_t, off_t)>("pread64");
    return FdCall(TCall::Pread, "pread64", fd, [&] { return real(fd, buffer, n, offset); });
}

ssize_t write(int fd, const void* buffer, size_t n)
{
    static const auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
    if (!WatchingFd(fd))
        return real(fd, buffer, n);
    // Asked before the write moves the position, and only for watched descriptors, so others pay
    // no extra call and keep their errno. Where there is no position, as on a pipe, 0 is recorded.
    const off_t position = ::lseek(fd, 0, SEEK_CUR);
    return WriteCall(TCall::Write, "write", fd, buffer, n, static_cast<std::uint64_t>(position < 0 ? 0 : position),
                     [&](size_t count) { return real(fd, buffer, count); });
}

ssize_t pwrite(int fd, const void* buffer, size_t n, off_t offset)
{
    static const auto real = Real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return WriteCall(TCall::Pwrite, "pwrite", fd, buffer, n, static_cast<std::uint64_t>(offset),
                     [&](size_t count) { return real(fd, buffer, count, offset); });
}

ssize_t pwrite64(int fd, const void* buffer, size_t n, off_t offset)
{
    static const auto real = Real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
    return WriteCall(TCall::Pwrite, "pwrite64", fd, buffer, n, static_cast<std::uint64_t>(offset),
                     [&](size_t count) { return real(fd, buffer, count, offset); });
}

// Covers folders as well as files: a descriptor opened on the watched folder itself is tracked
// like the others.
int fsync(int fd)
{
    static const auto real = Real<int (*)(int)>("fsync");
    return FdCall(TCall::Fsync, "fsync", fd, [&] { return real(fd); });
}

int fdatasync(int fd)
{
    static const auto real = Real<int (*)(int)>("fdatasync");
    return FdCall(TCall::Fsync, "fdatasync", fd, [&] { return real(fd); });
}

int close(int fd)
{
    static const auto real = Real<int (*)(int)>("close");
    if (!WatchingFd(fd))
        return real(fd);
    const TDepth depth;
    TState& s = State();
    bool shortWrite = false;
    const bool fail = Record(TCall::Close, "close", PathOf(fd), shortWrite);
    // Forgotten whether or not the call is to fail, because the number is free for reuse either
    // way.
    s.fds[static_cast<std::size_t>(fd)].clear();
    // Linux releases the descriptor even when close reports an error.
    const int result = real(fd);
    const int saved = fail ? s.fault.error : errno;
    AfterCall();
    errno = saved;
    return fail ? -1 : result;
}

// Watched when either name lies under the folder, so a move in or out is seen too. Descriptors
// already open keep the path they were opened with, and later calls on them are recorded under the
// old name.
int rename(const char* from, const char* to)
{
    static const auto real = Real<int (*)(const char*, const char*)>("rename");
    return NameCall(TCall::Rename, "rename", from, to, Watching(from) || Watching(to), [&] { return real(from, to); });
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags)
{
    static const auto real = Real<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    // Absolute names only: the program passes no others.
    return NameCall(TCall::Rename, "renameat2", from, to,
                    (from[0] == '/' && Watching(from)) || (to[0] == '/' && Watching(to)),
                    [&] { return real(fromFolder, from, toFolder, to, flags); });
}

int unlink(const char* path)
{
    static const auto real = Real<int (*)(const char*)>("unlink");
    return PathCall(TCall::Unlink, "unlink", path, [&] { return real(path); });
}

int link(const char* from, const char* to)
{
    static const auto real = Real<int (*)(const char*, const char*)>("link");
    return NameCall(TCall::Link, "link", from, to, Watching(from) || Watching(to), [&] { return real(from, to); });
}

// The operation is not recorded, so unlocking counts as a Flock just as locking does when nth is
// worked out.
int flock(int fd, int operation)
{
    static const auto real = Real<int (*)(int, int)>("flock");
    return FdCall(TCall::Flock, "flock", fd, [&] { return real(fd, operation); });
}

int futimens(int fd, const struct timespec times[2])
{
    static const auto real = Real<int (*)(int, const struct timespec*)>("futimens");
    return FdCall(TCall::Futimens, "futimens", fd, [&] { return real(fd, times); });
}

int chmod(const char* path, mode_t mode)
{
    static const auto real = Real<int (*)(const char*, mode_t)>("chmod");
    return PathCall(TCall::Chmod, "chmod", path, [&] { return real(path, mode); });
}

// Shares its kind with chmod; the record's path is the one the descriptor was opened with.
int fchmod(int fd, mode_t mode)
{
    static const auto real = Real<int (*)(int, mode_t)>("fchmod");
    return FdCall(TCall::Chmod, "fchmod", fd, [&] { return real(fd, mode); });
}

int fchown(int fd, uid_t owner, gid_t group)
{
    static const auto real = Real<int (*)(int, uid_t, gid_t)>("fchown");
    return FdCall(TCall::Fchown, "fchown", fd, [&] { return real(fd, owner, group); });
}

int stat(const char* __restrict path, struct stat* __restrict st)
{
    static const auto real = Real<int (*)(const char*, struct stat*)>("stat");
    return PathCall(TCall::Stat, "stat", path, [&] { return real(path, st); });
}

int lstat(const char* __restrict path, struct stat* __restrict st)
{
    static const auto real = Real<int (*)(const char*, struct stat*)>("lstat");
    return PathCall(TCall::Stat, "lstat", path, [&] { return real(path, st); });
}

int fstat(int fd, struct stat* st)
{
    static const auto real = Real<int (*)(int, struct stat*)>("fstat");
    return FdCall(TCall::Stat, "fstat", fd, [&] { return real(fd, st); });
}

// Counted as a Stat along with stat, lstat and fstat, so adding an existence check to the program
// shifts the nth of the Stat calls after it.
int access(const char* path, int how)
{
    static const auto real = Real<int (*)(const char*, int)>("access");
    return PathCall(TCall::Stat, "access", path, [&] { return real(path, how); });
}

} // extern "C"
