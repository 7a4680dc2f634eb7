#pragma once
// Runs a check as another user, so permission cases that root passes by right are
// tested in CI too (which runs as root).
#include <functional>
#include <string>
#include <vector>

namespace roder::test {

inline constexpr unsigned kNobody = 65534;

// In a child process that has become uid and gid `user`, runs body and returns its result
// as the child's exit code (0..125); 126 when the child could not become that user, -1 when
// it did not exit normally. POSIX only.
int RunAsUser(unsigned user, const std::function<int()>& body);

// Runs body as the owner of the given files and folders: in this process for an ordinary
// user; for root, who may write anything, as kNobody after giving the paths to that user
// (127 when they could not be given).
int RunAsOwnerOf(const std::vector<std::string>& paths, const std::function<int()>& body);

} // namespace roder::test
