/*
 * Forks a child that gives up root before running a test body, then turns its exit status into the
 * return value; a non-root caller of RunAsOwnerOf runs the body directly.
 */
#include "support/AsUser.h"

#ifndef _WIN32
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace roder::test {

int RunAsUser(unsigned user, const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        // Groups and gid must change before the uid, because setuid takes away the right to change
        // them.
        const bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(user) == 0 && ::setuid(user) == 0;
        ::_exit(dropped ? body() : 126);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

int RunAsOwnerOf(const std::vector<std::string>& paths, const std::function<int()>& body)
{
    if (::geteuid() != 0)
        return body();
    for (const std::string& path : paths)
        if (::chown(path.c_str(), kNobody, kNobody) != 0)
            return 127;
    return RunAsUser(kNobody, body);
}

} // namespace roder::test
#endif
