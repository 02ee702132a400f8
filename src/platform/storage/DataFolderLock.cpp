/*
 * Takes an exclusive flock in the constructor and keeps the descriptor open as the hold; the
 * destructor closes it, which releases the lock. A failure to open or lock the file shows in the
 * state and error text.
 */
#include "platform/storage/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace eng {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / FILE_NAME;
    m_Fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // flock works on a file opened for reading too: a lock file left read-only still locks.
    if (m_Fd < 0)
        m_Fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_Fd < 0) {
        m_Error = file.string() + ": " + std::strerror(errno);
        return;
    }
    int rc;
    // A signal can interrupt flock, so EINTR tries again.
    do {
        rc = flock(m_Fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        m_State = State::Held;
        return;
    }
    // errno still comes from flock here; close could change it.
    if (errno == EWOULDBLOCK) {
        m_State = State::HeldElsewhere;
    } else {
        m_Error = file.string() + ": " + std::strerror(errno);
    }
    close(m_Fd);
    m_Fd = -1;
}

DataFolderLock::~DataFolderLock()
{
    if (m_Fd >= 0)
        close(m_Fd);
}

} // namespace eng
