/*
 * Forks a child that opens or maps a file and talks to the parent over two pipes: one byte on
 * ready reports that the file is held, and end-of-file on release tells the child to exit.
 */
#include "support/FileHolder.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace roder::test {

FileHolder::FileHolder(const std::string& path, THold hold)
{
    int ready[2];
    int release[2];
    if (::pipe(ready) != 0)
        return;
    if (::pipe(release) != 0) {
        ::close(ready[0]);
        ::close(ready[1]);
        return;
    }
    m_child = ::fork();
    if (m_child == 0) {
        // Only async-signal-safe calls: the parent may have threads.
        ::close(ready[0]);
        ::close(release[1]);
        const int fd = ::open(path.c_str(), O_RDONLY);
        if (fd < 0)
            ::_exit(1);
        if (hold == THold::Mapped) {
            if (::mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0) == MAP_FAILED)
                ::_exit(2);
            ::close(fd);
        }
        const char held = 1;
        if (::write(ready[1], &held, 1) != 1)
            ::_exit(3);
        char ignored;
        // Blocks until no write end is left, hence the child's own close of release[1].
        while (::read(release[0], &ignored, 1) > 0) {
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    m_release = release[1];
    char held = 0;
    // With the parent's ready[1] closed, a child that exits early gives end-of-file here instead
    // of a hang.
    m_holding = m_child > 0 && ::read(ready[0], &held, 1) == 1 && held == 1;
    ::close(ready[0]);
}

FileHolder::~FileHolder()
{
    Release();
}

void FileHolder::Release()
{
    // Close before waitpid, or both processes would wait forever; the -1 values let the destructor
    // call this again.
    if (m_release >= 0) {
        ::close(m_release);
        m_release = -1;
    }
    if (m_child > 0) {
        ::waitpid(m_child, nullptr, 0);
        m_child = -1;
    }
    m_holding = false;
}

} // namespace roder::test
#endif
