#pragma once
// The bounded wait of a writer for another one to finish with the same file (both the
// POSIX and the Win32 side take it; not part of the platform's interface).
#include <algorithm>
#include <chrono>
#include <thread>

namespace roder::platform {

// How long a writer waits for another one to finish with the same file.
inline constexpr auto LockWait = std::chrono::seconds(2);

// The pauses between looks at a lock another writer holds: short first, as most writes
// take a millisecond or two.
class TBackoff {
public:
    TBackoff() : m_deadline(Clock::now() + LockWait) {}
    // Pauses and returns true, or returns false at once when the wait has run out.
    bool Wait()
    {
        if (Expired())
            return false;
        std::this_thread::sleep_for(m_pause);
        m_pause = std::min(m_pause * 2, std::chrono::microseconds(20000));
        return true;
    }
    bool Expired() const { return Clock::now() >= m_deadline; }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point m_deadline;
    std::chrono::microseconds m_pause{250};
};

} // namespace roder::platform
