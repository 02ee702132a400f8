#pragma once

#include <filesystem>
#include <string>

namespace eng {

// Why a file of the data folder could not be written, in words a player can act on: "the folder
// /x is read-only", "/x/prefs.db is read-only", "the disk is full", else "/x/f cannot be written".
// Looks at the folder and the file as they are now (with the process's effective rights).
std::string DescribeWriteFailure(const std::filesystem::path& file);

// The same for a failed SQLite call on `file`, from its (extended) result code.
std::string DescribeSqliteWriteFailure(int code, const std::filesystem::path& file);

} // namespace eng
