#pragma once
// Lowers one resource limit of this process for a scope, also for root: RLIMIT_FSIZE
// makes writes at or past the limit fail as a full disk would (the signal it raises is
// ignored meanwhile), RLIMIT_NOFILE makes opens fail with "too many open files".
#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>

namespace roder::test {

class ResourceLimit {
public:
    ResourceLimit(int resource, rlim_t soft) : m_resource(resource)
    {
        ::getrlimit(m_resource, &m_saved);
        if (m_resource == RLIMIT_FSIZE)
            m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = soft;
        m_applied = ::setrlimit(m_resource, &limit) == 0;
    }
    ~ResourceLimit()
    {
        ::setrlimit(m_resource, &m_saved);
        if (m_resource == RLIMIT_FSIZE)
            std::signal(SIGXFSZ, m_handler);
    }
    ResourceLimit(const ResourceLimit&) = delete;
    ResourceLimit& operator=(const ResourceLimit&) = delete;

    bool Applied() const { return m_applied; }

private:
    int m_resource;
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
    bool m_applied = false;
};

} // namespace roder::test
#endif
