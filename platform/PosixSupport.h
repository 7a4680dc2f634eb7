#pragma once
// What the POSIX side of the platform layer shares between its files: errno turned into
// the Windows code of the cause, whole writes, and the locked temporary file that a
// replacement or a copy is written to before it gets its name. Not part of the platform's
// interface.
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <string>

#include "platform/TBackoff.h"

namespace roder::platform {

// The folder part of a path ("." when there is none).
std::string ParentOf(const std::string& path);

bool IsDirectory(const std::string& path);

// Something of that name, a dangling link included.
bool Exists(const std::string& path);

// Maps errno to the Windows code of the same cause.
int WindowsCode(int err, const std::string& path);

// Throws TInOutError with the Windows code of errno.
[[noreturn]] void Fail(int err, const std::string& path);

// The whole buffer, however many calls it takes; false on any failure, with errno 0 when
// a write took nothing.
bool WriteAll(int fd, const char* data, std::size_t n);

// A descriptor closed on every way out.
struct TDescriptor {
    int fd = -1;
    ~TDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// The temporary file of target, created exclusively and locked; -1 on failure. One that a
// live writer holds is waited for.
int CreateTemporary(const std::string& temp, const std::string& target, TBackoff& backoff, int access = O_WRONLY,
                    mode_t mode = 0666);

// Removes temp when it is only a second name of target, as a writer that died between
// its link and its unlink leaves it.
void RemoveSecondName(const std::string& temp, const std::string& target);

// Removes the temporary we created and closes its descriptor, keeping errno. Only a
// file still linked is ours at that name: temporaries are made under one name only,
// and one that another writer took for a stale one has no name any more.
void DiscardTemporary(int fd, const std::string& temp);

// Renames temp to target unless target exists: 1 when renamed, 0 (temp left) when the
// target exists, -1 with errno on failure (the target may then have its new name, and
// temp still be a second name of it).
int RenameNoReplace(const std::string& temp, const std::string& target);

// Makes a rename in the folder durable. A file system that cannot sync folders says EINVAL.
bool SyncFolder(const std::string& folder);

} // namespace roder::platform
