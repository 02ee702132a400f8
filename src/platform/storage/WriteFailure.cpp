#include "platform/storage/WriteFailure.h"

#include <system_error>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace eng {

namespace {

// Effective rights, so a process that gave up its override rights sees what a player would.
bool Writable(const std::filesystem::path& path)
{
    return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

bool DiskFull(const std::filesystem::path& folder)
{
    struct statvfs stats {};
    return statvfs(folder.c_str(), &stats) == 0 && stats.f_bavail == 0;
}

} // namespace

std::string DescribeWriteFailure(const std::filesystem::path& file)
{
    std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return "the folder " + folder.string() + " does not exist";
    if (!Writable(folder))
        return "the folder " + folder.string() + " is read-only";
    if (std::filesystem::exists(file, ec) && !Writable(file))
        return file.string() + " is read-only";
    if (DiskFull(folder))
        return "the disk is full";
    return file.string() + " cannot be written";
}

std::string DescribeSqliteWriteFailure(int code, const std::filesystem::path& file)
{
    switch (code & 0xff) {
    case SQLITE_FULL:
        return "the disk is full";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return file.string() + " is in use by another program";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return file.string() + " is damaged";
    default:
        // Read-only files and folders, and disk errors, show in the file system.
        return DescribeWriteFailure(file);
    }
}

} // namespace eng
