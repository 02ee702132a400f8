// The stored settings file "prefs.db" as the game reads it: the store opened on it (a file that is
// not a store is moved aside), the player record read from it and saved back, and the per-level
// entries of the main game read.
#include "FuzzSupport.h"

#include <system_error>

#include "economy/PlayerData.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"
#include "platform/storage/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path folder = [] {
        fuzzsupport::Init();
        eng::Resources::SetRoot(fuzzsupport::ShippedAssets());
        eng::World::Get().Reset();
        return fuzzsupport::Scratch() / "settings";
    }();
    // A fresh folder each time: a refused file is moved aside beside the new one.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    fuzzsupport::WriteFile(folder / eng::Prefs::FILE_NAME, fuzzsupport::Text(data, size));

    eng::Prefs::OpenShared(folder);
    PlayerData::ResetForTests();
    PlayerData& record = PlayerData::Load();
    record.Save();
    for (int level = 0; level <= 3; ++level) (void)record.LevelStars(PlayerData::MAIN_LEVEL_CLASS, level);
    (void)record.CurrentLevel(PlayerData::MAIN_LEVEL_CLASS);
    PlayerData::ResetForTests();
    eng::Prefs::CloseShared();
    return 0;
}
