// Whether another process holds a file, from what /proc tells of every process.
#include "platform/InUse.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>

#include "platform/GamePaths.h"

namespace roder::platform {

namespace {

// The device and inode of a file as a line of /proc/<pid>/maps names them:
// "start-end perms offset major:minor inode path", the device in hex of two digits or more.
std::string MapsToken(const struct stat& file)
{
    char token[64];
    std::snprintf(token, sizeof token, " %02x:%02x %llu ", major(file.st_dev), minor(file.st_dev),
                  static_cast<unsigned long long>(file.st_ino));
    return token;
}

bool HoldsFile(int processFolder, const struct stat& file, const std::string& mapsToken)
{
    // Descriptors are looked at relative to their folder: one lookup each, not a whole path.
    const int fdFolder = ::openat(processFolder, "fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fdFolder >= 0) {
        if (DIR* fds = ::fdopendir(fdFolder)) {
            bool found = false;
            while (const dirent* entry = ::readdir(fds)) {
                struct stat st {};
                if (entry->d_name[0] != '.' && ::fstatat(fdFolder, entry->d_name, &st, 0) == 0 &&
                    st.st_dev == file.st_dev && st.st_ino == file.st_ino) {
                    found = true;
                    break;
                }
            }
            ::closedir(fds); // closes fdFolder too
            if (found)
                return true;
        } else {
            ::close(fdFolder);
        }
    }
    // The mappings read whole and searched for the file's device and inode as the kernel
    // writes them; inode 0 (anonymous memory) never matches, as the token holds the file's.
    const int maps = ::openat(processFolder, "maps", O_RDONLY | O_CLOEXEC);
    if (maps < 0)
        return false;
    std::string text;
    char buffer[65536];
    for (ssize_t n; (n = ::read(maps, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(maps);
    return text.find(mapsToken) != std::string::npos;
}

} // namespace

bool InUseElsewhere(const std::string& path)
{
    struct stat file {};
    if (::stat(ResolveGamePath(path).c_str(), &file) != 0)
        return false; // nothing to hold; opening it will tell why
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return false;
    const std::string self = std::to_string(::getpid());
    const std::string mapsToken = MapsToken(file);
    bool found = false;
    while (const dirent* entry = ::readdir(proc)) {
        const std::string name = entry->d_name;
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos || name == self)
            continue;
        const int processFolder = ::openat(::dirfd(proc), entry->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (processFolder < 0)
            continue; // ended meanwhile, or not ours to look at
        found = HoldsFile(processFolder, file, mapsToken);
        ::close(processFolder);
        if (found)
            break;
    }
    ::closedir(proc);
    return found;
}

} // namespace roder::platform
