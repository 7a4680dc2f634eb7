#pragma once
// A copy that has to be right: the executable's backup.
#include <string>

namespace roder::platform {

// Copies source to target, which must not exist, for a copy that has to be right: the
// bytes go to a temporary name beside target, are compared with the source byte for
// byte, and only then renamed into place, with the source's attributes and time stamps.
// An existing target is never replaced: the call returns false and changes nothing.
// Any failure throws TInOutError with the code of the cause and leaves no file behind.
bool CopyToNewFile(const std::string& source, const std::string& target);

} // namespace roder::platform
