/*
 * Passes each memory query straight to the platform layer and stores nothing itself.
 */
#include "services/TSystemInfo.h"

#include "platform/Memory.h"

namespace roder {

platform::TMemoryStatus TSystemInfo::Query()
{
    return platform::QueryMemoryStatus();
}

} // namespace roder
