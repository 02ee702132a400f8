#pragma once

#include <filesystem>
#include <string>

namespace eng {

// One game per data folder: the lock file "inkfrog.lock" in the folder, held with flock for as
// long as the object lives. The kernel lets go of it when the process ends in any way (a crash
// or kill -9 included), so a stale lock file never keeps the game from starting.
class DataFolderLock {
public:
    static constexpr const char* FILE_NAME = "inkfrog.lock";

    enum class State {
        Held,          // this process holds the folder
        HeldElsewhere, // another process holds it
        Unavailable,   // the lock file cannot be opened (read-only folder): nothing is held
    };

    // Tries once, without waiting; creates the folder and the lock file when needed.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State state() const { return m_State; }
    // Why the lock file could not be used (Unavailable).
    const std::string& error() const { return m_Error; }

private:
    int m_Fd = -1;
    State m_State = State::Unavailable;
    std::string m_Error;
};

} // namespace eng
