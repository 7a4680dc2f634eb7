#pragma once
// Starts a program by the desktop's "open" action; no wait, failures not reported.
#include "services/Services.h"

namespace roder {

class TLauncher : public ILauncher {
public:
    void Open(const QString& file, const QString& workingFolder) override;
};

} // namespace roder
