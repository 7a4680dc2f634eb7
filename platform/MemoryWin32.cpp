// Memory figures on Win32.
#include "platform/Memory.h"

#include <windows.h>

namespace roder::platform {

TMemoryStatus QueryMemoryStatus()
{
    TMemoryStatus status;
    // Every Windows this program builds for (XP and later) is of the NT family, which
    // has no "free system resources".
    status.platformFamily = "Windows NT";
    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof memory;
    if (::GlobalMemoryStatusEx(&memory)) {
        status.totalBytes = memory.ullTotalPhys;
        status.availBytes = memory.ullAvailPhys;
        status.memoryLoad = memory.dwMemoryLoad;
    }
    return status;
}

} // namespace roder::platform
