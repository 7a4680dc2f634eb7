#pragma once
// The machine's memory as the OS reports it.
#include <cstdint>
#include <string>

namespace roder::platform {

// Physical memory as the OS reports it.
struct TMemoryStatus {
    std::uint64_t totalBytes = 0;
    std::uint64_t availBytes = 0;
    std::uint32_t memoryLoad = 0;          // percent
    std::uint32_t freeSystemResources = 0; // percent (95 family only; 0 elsewhere)
    std::string platformFamily;            // "Windows NT", "Windows 95", "Win32s", "(Unknown)"
};
TMemoryStatus QueryMemoryStatus();

} // namespace roder::platform
