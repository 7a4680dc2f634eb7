// The "open" action on POSIX desktops.
#include "platform/Launcher.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/GamePaths.h"

namespace roder::platform {

std::vector<std::string> ShellOpenCommand(const std::string& file)
{
    return {"xdg-open", file};
}

bool ShellOpen(const std::string& file, const std::string& workingFolder)
{
    // A relative name is the one in the working folder (where the child runs), so its
    // letter case is matched there, not in our own current folder.
    std::string program = file;
    if (!file.empty() && file[0] != '/' && file[0] != '\\' && !workingFolder.empty()) {
        const char last = workingFolder.back();
        program = workingFolder + (last == '/' || last == '\\' ? "" : "/") + file;
    }
    const std::vector<std::string> command = ShellOpenCommand(ResolveGamePath(program));
    std::vector<char*> argv;
    for (const std::string& arg : command)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const std::string folder = ResolveGamePath(workingFolder);

    // Detached: a grandchild in its own session, so no zombie and no tie to our exit.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0) {
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild != 0)
            ::_exit(grandchild < 0 ? 1 : 0);
        const int devNull = ::open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            ::dup2(devNull, 0);
            ::dup2(devNull, 1);
            ::dup2(devNull, 2);
        }
        int err = 0;
        if (!folder.empty() && ::chdir(folder.c_str()) != 0)
            err = errno;
        if (err == 0) {
            ::execvp(argv[0], argv.data());
            err = errno;
        }
        [[maybe_unused]] const ssize_t w = ::write(report[1], &err, sizeof err);
        ::_exit(127);
    }
    ::close(report[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    int err = 0;
    const ssize_t got = ::read(report[0], &err, sizeof err);
    ::close(report[0]);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
}

} // namespace roder::platform
