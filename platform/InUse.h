#pragma once
// Whether another program holds a file.
#include <string>

namespace roder::platform {

// True when a process other than this one has the file open or mapped. On Linux the
// descriptors and mappings of every process are looked at; one that may not be looked at
// does not count. Windows refuses to write a file that a running program holds, by
// itself, so there (and where the OS does not tell) this is always false.
bool InUseElsewhere(const std::string& path);

} // namespace roder::platform
