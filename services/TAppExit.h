#pragma once
// Ends the program once control is back in the main event loop. A request made while a
// modal box is open, or just before one opens (an error after the end was requested),
// waits until no box is open, so the box is neither closed under the user nor skipped.
#include <QObject>

#include <functional>

#include "services/Services.h"

namespace roder {

class TAppExit : public IAppExit {
public:
    using TQuit = std::function<void()>;

    TAppExit(); // ends the application
    explicit TAppExit(TQuit quit);

    void RequestEnd() override;

    static constexpr int RetryInterval = 50; // ms between looks for an open box

private:
    void EndWhenNoBoxIsOpen();

    TQuit m_quit;
    QObject m_timers; // context of the pending end: gone with this object
    bool m_pending = false;
    int m_loopLevel = 0; // of the event loop the request was made in
};

} // namespace roder
