#pragma once
// Ends the program once control is back in the event loop.
#include "widgets/Services.h"

namespace roder {

class TAppExit : public IAppExit {
public:
    void RequestEnd() override;
};

} // namespace roder
