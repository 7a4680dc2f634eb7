#pragma once
// Physical memory as the OS reports it.
#include "services/Services.h"

namespace roder {

class TSystemInfo : public ISystemInfo {
public:
    platform::TMemoryStatus Query() override;
};

} // namespace roder
