#pragma once
// An X server of the benchmark's own (Xvfb, on a display it picks), unless RODER_BENCH_DISPLAY
// names one; DISPLAY is set to it. The server's process, 0 for a named one, -1 on failure.
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern char** environ;

namespace bench {

inline pid_t StartDisplay()
{
    if (const char* display = std::getenv("RODER_BENCH_DISPLAY")) {
        setenv("DISPLAY", display, 1);
        return 0;
    }
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const std::string fd = std::to_string(fds[1]);
    // -noreset: the server would otherwise restart, refusing connections, whenever the last client leaves.
    const char* args[] = {"Xvfb", "-displayfd", fd.c_str(),  "-screen", "0",    "1288x1002x24",
                          "-br",  "-noreset",   "-nolisten", "tcp",     nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "Xvfb", nullptr, nullptr, const_cast<char**>(args), environ) != 0)
        return -1;
    close(fds[1]);
    char number[16] = {};
    const ssize_t n = read(fds[0], number, sizeof number - 1);
    close(fds[0]);
    if (n <= 0)
        return -1;
    number[std::strcspn(number, "\n")] = 0;
    setenv("DISPLAY", (std::string(":") + number).c_str(), 1);
    return pid;
}

// The display above for the Qt programs the benchmark starts; a message when there is none.
inline pid_t StartDisplayForQt()
{
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    const pid_t display = StartDisplay();
    if (display < 0)
        std::fprintf(stderr, "no X server (Xvfb)\n");
    return display;
}

// A count from the environment, at least `least`; `fallback` when unset.
inline int EnvCount(const char* name, int fallback, int least)
{
    const char* text = std::getenv(name);
    return text ? std::max(least, std::atoi(text)) : fallback;
}

} // namespace bench
