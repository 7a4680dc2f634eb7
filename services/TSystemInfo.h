#pragma once
// Physical memory as the OS reports it.
#include "platform/Memory.h"
#include "services/Services.h"

namespace roder {

class TSystemInfo : public ISystemInfo {
public:
    platform::TMemoryStatus Query() override;
};

} // namespace roder
