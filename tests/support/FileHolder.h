#pragma once
// Another process that keeps a file open, or only mapped as a running program's file is,
// until it is released. POSIX only.
#ifndef _WIN32
#include <sys/types.h>

#include <string>

namespace roder::test {

enum class THold {
    Open,   // an open descriptor, nothing mapped
    Mapped, // a shared mapping; the descriptor is closed again
};

class FileHolder {
public:
    FileHolder(const std::string& path, THold hold);
    ~FileHolder();
    FileHolder(const FileHolder&) = delete;
    FileHolder& operator=(const FileHolder&) = delete;

    // True once the child holds the file.
    bool Holding() const { return m_holding; }
    // Lets the child go and waits for its end.
    void Release();

private:
    pid_t m_child = -1;
    int m_release = -1; // closing it ends the child
    bool m_holding = false;
};

} // namespace roder::test
#endif
