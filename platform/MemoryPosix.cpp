// Memory figures on POSIX.
#include "platform/Memory.h"

#include <cstdint>
#include <fstream>
#include <string>

namespace roder::platform {

// Scans the "key value unit" lines of /proc/meminfo for two figures and derives the load from
// them; an unreadable file leaves the numbers 0.
TMemoryStatus QueryMemoryStatus()
{
    TMemoryStatus status;
    status.platformFamily = "Windows NT"; // a modern OS with the NT family's memory report
    std::ifstream in("/proc/meminfo");
    std::string key;
    std::uint64_t value = 0;
    std::string unit;
    while (in >> key >> value) {
        // Some lines carry no unit, so the rest is taken by line, not by word.
        std::getline(in, unit);
        if (key == "MemTotal:")
            status.totalBytes = value * 1024;
        else if (key == "MemAvailable:")
            status.availBytes = value * 1024;
    }
    // Keeps out division by zero and unsigned wrap-around; 8 GiB with 2 available gives 75.
    if (status.totalBytes > 0 && status.availBytes <= status.totalBytes)
        status.memoryLoad =
            static_cast<std::uint32_t>((status.totalBytes - status.availBytes) * 100 / status.totalBytes);
    return status;
}

} // namespace roder::platform
