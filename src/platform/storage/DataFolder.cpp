/*
 * Picks the writable folder from the option, the environment or the home folder, and keeps the
 * choice in one mutex-guarded state for the process. Get returns the remembered path, or resolves
 * one and passes it to Set, which creates and remembers it. Get resolves without the option, so
 * Set must come first when one was given.
 */
#include "platform/storage/DataFolder.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

#include "platform/log/Log.h"

namespace eng {

namespace {

struct FolderState {
    std::mutex mutex;
    std::optional<std::filesystem::path> folder;
};

FolderState& State()
{
    static FolderState state;
    return state;
}

std::optional<std::string> Env(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}

std::filesystem::path HomeFolder()
{
    if (auto home = Env("HOME"))
        return *home;
    // The password database covers a process started without HOME.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    // No home at all (a bare service account): keep the data next to the other temporary files.
    std::error_code ec;
    return std::filesystem::temp_directory_path(ec);
}

bool CreateFolder(const std::filesystem::path& path)
{
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // The second test catches a path that exists but is no folder.
    if (ec || !std::filesystem::is_directory(path, ec)) {
        Log::Error("Data folder ", path.string(), " cannot be created: ", ec ? ec.message() : "not a folder");
        return false;
    }
    return true;
}

} // namespace

std::filesystem::path DataFolder::Resolve(const std::optional<std::string>& override)
{
    if (override && !override->empty())
        return *override;
    if (auto fromEnv = Env(ENV_VARIABLE))
        return *fromEnv;
    if (auto xdg = Env("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute())
        return std::filesystem::path(*xdg) / "inkfrog";
    return HomeFolder() / ".local" / "share" / "inkfrog";
}

bool DataFolder::Set(const std::filesystem::path& path)
{
    // Created before the mutex is taken, so disk work does not hold up other callers.
    bool created = CreateFolder(path);
    FolderState& state = State();
    std::lock_guard lock(state.mutex);
    state.folder = path;
    return created;
}

std::filesystem::path DataFolder::Get()
{
    FolderState& state = State();
    {
        // The lock ends with this block because Set takes the same non-recursive mutex.
        std::lock_guard lock(state.mutex);
        if (state.folder)
            return *state.folder;
    }
    std::filesystem::path resolved = Resolve(std::nullopt);
    Set(resolved);
    return resolved;
}

void DataFolder::Reset()
{
    FolderState& state = State();
    std::lock_guard lock(state.mutex);
    state.folder.reset();
}

} // namespace eng
