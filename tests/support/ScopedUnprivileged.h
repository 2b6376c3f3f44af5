#pragma once
// Drops root's rights for a scope, so that permission checks apply to the test as to a user.
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>

namespace testsupport {

class ScopedUnprivileged {
public:
    static constexpr uid_t kNobody = 65534;

    ScopedUnprivileged() : m_wasRoot(::geteuid() == 0) {
        if (m_wasRoot && ::seteuid(kNobody) != 0) m_wasRoot = false;
    }
    ~ScopedUnprivileged() {
        if (m_wasRoot && ::seteuid(0) != 0) std::abort();
    }
    ScopedUnprivileged(const ScopedUnprivileged&) = delete;
    ScopedUnprivileged& operator=(const ScopedUnprivileged&) = delete;

    // True when the scope runs as the unprivileged user (the tests run as root in CI).
    bool Active() const { return m_wasRoot; }

private:
    bool m_wasRoot;
};

}  // namespace testsupport
