#include "services/TSystemInfo.h"

namespace roder {

platform::TMemoryStatus TSystemInfo::Query()
{
    return platform::QueryMemoryStatus();
}

} // namespace roder
