#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"
#include "support/TempDir.h"

namespace testsupport {

// The game's shipped assets.
inline const std::filesystem::path kAssets = INKFROG_SOURCE_DIR "/assets";

// An assets folder of a test's own, removed with the test. Shipped folders are copied in as the
// test needs them and the rest is written by the test; every write drops the cached templates, so
// a template written after an earlier one was loaded is the one the next instance is made from.
class OwnAssets {
public:
    // Makes the folder the resource root, with copies of the shipped `copyFolders`.
    void Use(const std::vector<std::string>& copyFolders = {})
    {
        for (const std::string& f : copyFolders)
            std::filesystem::copy(kAssets / f, m_Folder.path() / f, std::filesystem::copy_options::recursive);
        eng::Resources::SetRoot(m_Folder.path());
        eng::Templates::ClearCache();
    }
    void Write(const std::string& relative, const std::string& text)
    {
        std::filesystem::path file = m_Folder.path() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        eng::Templates::ClearCache();
    }
    // Back to the shipped assets, with nothing cached from the test's own.
    static void UseShipped()
    {
        eng::Resources::SetRoot(kAssets);
        eng::Templates::ClearCache();
    }
    const std::filesystem::path& path() const { return m_Folder.path(); }

private:
    TempDir m_Folder;
};

} // namespace testsupport
