#pragma once

#include <cstdint>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

// While it lives, a process running as root obeys file permissions like any player's: the rights
// to override them are taken out of its effective set (and put back at the end). Tests of
// read-only folders and files need it, since root writes through a chmod 0444.
class WithoutFileRights {
public:
    WithoutFileRights()
    {
        m_Header.version = _LINUX_CAPABILITY_VERSION_3;
        m_Header.pid = 0;
        if (syscall(SYS_capget, &m_Header, m_Saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_Saved[0], m_Saved[1]};
        constexpr std::uint32_t overrides =
            (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
        lowered[0].effective &= ~overrides;
        m_Lowered = syscall(SYS_capset, &m_Header, lowered) == 0;
    }
    ~WithoutFileRights()
    {
        if (m_Lowered)
            syscall(SYS_capset, &m_Header, m_Saved);
    }
    WithoutFileRights(const WithoutFileRights&) = delete;
    WithoutFileRights& operator=(const WithoutFileRights&) = delete;

private:
    __user_cap_header_struct m_Header{};
    __user_cap_data_struct m_Saved[2]{};
    bool m_Lowered = false;
};

} // namespace testsupport
