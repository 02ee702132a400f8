#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Reading and writing the game's own files in the player's data folder (save file, level
// thumbnails, screenshots, the copied database).
//
// A relative path is taken under the data folder and must stay inside it: a path that is
// absolute or climbs out with ".." is refused (logged, nothing read or written). Pass
// isAbsolutePath = true to use a path as given.
class FileHelper {
public:
    using Bytes = std::vector<std::uint8_t>;

    // Data folder + "/" + relativeFilePath; empty when the path would leave the data folder.
    static std::string GetWritablePath(std::string_view relativeFilePath);

    // The whole file, or none for an empty path, a missing file or a read error (logged).
    static std::optional<Bytes> LoadFile(std::string_view filePath, bool isAbsolutePath = false);

    // Creates the folder if needed and replaces the file with `bytes`. The new content goes to a
    // temporary file that is flushed to disk and then renamed over the old one, so a crash at
    // any moment leaves either the old file or the new one, never a torn mix.
    static bool SaveFile(std::span<const std::uint8_t> bytes, std::string_view filePath, bool isAbsolutePath = false);

    // Deletes the file if it exists; true when it is gone afterwards.
    static bool DeleteFile(std::string_view filePath, bool isAbsolutePath = false);

    // Text files. With an empty password the text is stored as its UTF-8 bytes unchanged.
    // Protected files are not supported: a non-empty password is refused (logged, none/false)
    // rather than writing the content in the clear as if it were protected.
    static std::optional<std::string> LoadFileWithPassword(std::string_view filePath, std::string_view password,
                                                           bool isAbsolutePath = false);
    static bool SaveFileWithPassword(std::string_view content, std::string_view filePath, std::string_view password,
                                     bool isAbsolutePath = false);
};
