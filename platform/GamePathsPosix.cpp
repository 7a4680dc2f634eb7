// Game paths on POSIX: backslashes are separators and names are matched without regard
// to case, as Windows matches them.
#include "platform/GamePaths.h"

#include <dirent.h>
#include <strings.h>
#include <unistd.h>

#include <climits>
#include <vector>

#include "platform/PosixSupport.h"

namespace roder::platform {

namespace {

bool EqualNoCase(const std::string& a, const char* b)
{
    return ::strcasecmp(a.c_str(), b) == 0;
}

// The name of an entry of folder that matches name without regard to ASCII case.
bool FindNoCase(const std::string& folder, const std::string& name, std::string& found)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return false;
    bool ok = false;
    while (const dirent* entry = ::readdir(dir)) {
        if (EqualNoCase(name, entry->d_name)) {
            found = entry->d_name;
            ok = true;
            break;
        }
    }
    ::closedir(dir);
    return ok;
}

// "x/../y" is "y" and "./y" is "y", as Windows reads a path, whether or not x exists;
// doubled separators count once.
std::string CollapseDots(const std::string& path)
{
    const bool rooted = path[0] == '/';
    const bool trailing = path.size() > 1 && path.back() == '/';
    std::vector<std::string> parts;
    for (std::size_t pos = 0; pos <= path.size();) {
        std::size_t next = path.find('/', pos);
        if (next == std::string::npos)
            next = path.size();
        const std::string part = path.substr(pos, next - pos);
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!rooted)
                parts.push_back(part);
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        pos = next + 1;
    }
    if (parts.empty())
        return rooted ? "/" : ".";
    std::string result = rooted ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i)
        result += (i > 0 ? "/" : "") + parts[i];
    return trailing ? result + '/' : result;
}

} // namespace

std::string ResolveGamePath(const std::string& path)
{
    std::string unixPath = path;
    for (char& c : unixPath)
        if (c == '\\')
            c = '/';
    if (unixPath.empty() || Exists(unixPath))
        return unixPath;
    unixPath = CollapseDots(unixPath);

    // Walk the components; each that does not exist as written is looked up without
    // regard to case. Once one is not found at all, the rest stays as written.
    std::string result = unixPath[0] == '/' ? "/" : "";
    std::size_t pos = unixPath[0] == '/' ? 1 : 0;
    bool matching = true;
    while (pos <= unixPath.size()) {
        std::size_t next = unixPath.find('/', pos);
        if (next == std::string::npos)
            next = unixPath.size();
        std::string part = unixPath.substr(pos, next - pos);
        if (!part.empty()) {
            const std::string folder = result.empty() ? "" : result;
            std::string candidate = folder + part;
            if (matching && !Exists(candidate) && part != "." && part != "..") {
                std::string found;
                if (FindNoCase(folder.empty() ? "." : folder, part, found))
                    candidate = folder + found;
                else
                    matching = false;
            }
            result = candidate;
        }
        if (next < unixPath.size())
            result += '/';
        pos = next + 1;
    }
    return result;
}

std::string NameOnDisk(const std::string& path)
{
    const std::string resolved = ResolveGamePath(path);
    const std::size_t slash = resolved.find_last_of('/');
    return slash == std::string::npos ? resolved : resolved.substr(slash + 1);
}

std::string ProgramFolder()
{
    char buffer[PATH_MAX + 1];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, PATH_MAX);
    if (n <= 0)
        return "./";
    std::string exe(buffer, static_cast<std::size_t>(n));
    return exe.substr(0, exe.find_last_of('/') + 1);
}

char PathSeparator()
{
    return '/';
}

} // namespace roder::platform
