// Whether another program holds a file, on Win32.
#include "platform/InUse.h"

#include <string>

namespace roder::platform {

// A running program's file cannot be opened for writing: Windows answers with its own
// sharing violation, so there is nothing to look for.
bool InUseElsewhere(const std::string&)
{
    return false;
}

} // namespace roder::platform
