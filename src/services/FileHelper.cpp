/*
 * Reads, replaces and deletes whole files, by default under the player's data folder. Each
 * operation first turns its path into a real one through ResolvePath, which sends relative paths
 * through GetWritablePath and its StaysInside check, and stops if none comes back. Saving writes a
 * uniquely named temporary file, flushes it, renames it over the target and then flushes the
 * folder; that order is what keeps the old content whole until the new one is complete. The
 * password variants only refuse a non-empty password and then use the plain load and save.
 */
#include "services/FileHelper.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "platform/log/Log.h"
#include "platform/storage/DataFolder.h"

namespace fs = std::filesystem;

namespace {

// A relative path that stays inside the folder it is joined to.
bool StaysInside(const fs::path& relative)
{
    // Joining an absolute path would drop the folder it is joined to, so such paths are refused
    // before the parts are looked at.
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
        return false;
    // Compares whole parts: "a..b/c" passes, while "a/../b" is refused although it would end up
    // inside.
    for (const fs::path& part : relative)
        if (part == "..")
            return false;
    return true;
}

// None for an empty path or one GetWritablePath refused. An absolute path is taken without the
// StaysInside check.
std::optional<fs::path> ResolvePath(std::string_view filePath, bool isAbsolutePath)
{
    if (filePath.empty())
        return std::nullopt;
    if (isAbsolutePath)
        return fs::path(filePath);
    std::string writable = FileHelper::GetWritablePath(filePath);
    if (writable.empty())
        return std::nullopt;
    return fs::path(writable);
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked, so each round continues at `done`; EINTR means
        // nothing was written and the same part is tried again.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes a finished rename durable: the folder entry itself is flushed.
void SyncFolder(const fs::path& folder)
{
    // A bare file name has an empty parent, which stands for the current folder. A failure here is
    // not reported, since the rename has already put the new file in place.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// True means the caller must stop.
bool RefusePassword(std::string_view password, std::string_view filePath)
{
    if (password.empty())
        return false;
    eng::Log::Error("FileHelper: password-protected files are not supported (", filePath, ")");
    return true;
}

} // namespace

std::string FileHelper::GetWritablePath(std::string_view relativeFilePath)
{
    if (!StaysInside(fs::path(relativeFilePath))) {
        eng::Log::Error("FileHelper: refusing a path outside the data folder: ", relativeFilePath);
        return {};
    }
    return eng::DataFolder::Get().string() + "/" + std::string(relativeFilePath);
}

std::optional<FileHelper::Bytes> FileHelper::LoadFile(std::string_view filePath, bool isAbsolutePath)
{
    auto path = ResolvePath(filePath, isAbsolutePath);
    if (!path)
        return std::nullopt;
    std::error_code ec;
    // A missing file is an ordinary case, such as a first run, and returns none without a log
    // line.
    if (!fs::exists(*path, ec))
        return std::nullopt;
    if (!fs::is_regular_file(*path, ec)) {
        eng::Log::Error("FileHelper: ", path->string(), " is not a file");
        return std::nullopt;
    }
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        eng::Log::Error("FileHelper: cannot open ", path->string());
        return std::nullopt;
    }
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        eng::Log::Error("FileHelper: cannot read ", path->string());
        return std::nullopt;
    }
    return bytes;
}

bool FileHelper::SaveFile(std::span<const std::uint8_t> bytes, std::string_view filePath, bool isAbsolutePath)
{
    auto path = ResolvePath(filePath, isAbsolutePath);
    if (!path) {
        eng::Log::Error("FileHelper: cannot save to an empty or refused path");
        return false;
    }
    fs::path folder = path->parent_path();
    std::error_code ec;
    // An error is not looked at here: if the folder is still missing, the open below fails and
    // logs it.
    if (!folder.empty())
        fs::create_directories(folder, ec);

    // Process id and counter keep two saves from sharing a temporary file; the first save of
    // "datagame" in process 812 goes to "datagame.tmp-812-0".
    static std::atomic<unsigned> counter{0};
    fs::path temp = *path;
    // The temporary file sits beside the target because rename cannot move a file across file
    // systems.
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        eng::Log::Error("FileHelper: cannot write ", path->string(), ": ", std::strerror(errno));
        return false;
    }
    // The flush has to succeed before the rename; otherwise a power cut could leave the new name
    // on content that never reached the disk.
    bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved now because the close below may change errno.
    int writeError = errno;
    // close stands first in the condition so that the descriptor is released even when writing
    // failed.
    written = ::close(fd) == 0 && written;
    if (!written) {
        eng::Log::Error("FileHelper: cannot write ", path->string(), ": ", std::strerror(writeError));
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path->c_str()) != 0) {
        eng::Log::Error("FileHelper: cannot replace ", path->string(), ": ", std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

bool FileHelper::DeleteFile(std::string_view filePath, bool isAbsolutePath)
{
    auto path = ResolvePath(filePath, isAbsolutePath);
    if (!path)
        return false;
    std::error_code ec;
    // fs::remove would also delete an empty folder, so folders are turned away first.
    if (fs::is_directory(*path, ec)) {
        eng::Log::Error("FileHelper: not deleting the folder ", path->string());
        return false;
    }
    // Removing a file that does not exist sets no error, so `ec` alone decides the result.
    fs::remove(*path, ec);
    if (ec) {
        eng::Log::Error("FileHelper: cannot delete ", path->string(), ": ", ec.message());
        return false;
    }
    return true;
}

std::optional<std::string> FileHelper::LoadFileWithPassword(std::string_view filePath, std::string_view password,
                                                            bool isAbsolutePath)
{
    if (RefusePassword(password, filePath))
        return std::nullopt;
    auto bytes = LoadFile(filePath, isAbsolutePath);
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool FileHelper::SaveFileWithPassword(std::string_view content, std::string_view filePath, std::string_view password,
                                      bool isAbsolutePath)
{
    if (RefusePassword(password, filePath))
        return false;
    // Views the text's own memory without a copy, which is enough because SaveFile is done with it
    // on return.
    auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
    return SaveFile(bytes, filePath, isAbsolutePath);
}
