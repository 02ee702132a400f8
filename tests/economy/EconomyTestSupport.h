#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "economy/CosmeticDatabase.h"
#include "economy/PlayerData.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"
#include "platform/storage/Prefs.h"
#include "support/TempDir.h"

namespace economytest {

// 2024-12-17 02:40:00 UTC in seconds since year 1: a plausible clock for an installed game.
inline constexpr std::int64_t kNow = 63'870'000'000;
inline constexpr std::int64_t kDay = 86'400;

inline const std::filesystem::path kAssets = INKFROG_SOURCE_DIR "/assets";

inline void WriteFile(const std::filesystem::path& file, const std::string& text)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Fresh stored settings in a temp folder, the shipped assets, an empty world, no player record
// and a clock pinned to kNow.
class EconomyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        eng::World::Get().Reset();
        PlayerData::ResetForTests();
        PlayerData::SetFreePrizeCycleHooks({});
        eng::Prefs::OpenShared(m_Data.path());
        eng::Resources::SetRoot(kAssets);
        CosmeticClock::SetForTests(kNow);
    }
    void TearDown() override
    {
        eng::World::Get().Reset();
        PlayerData::ResetForTests();
        PlayerData::SetFreePrizeCycleHooks({});
        CosmeticClock::ResetForTests();
        eng::Prefs::CloseShared();
        eng::Resources::SetRoot(kAssets);
    }

    static eng::Prefs& prefs() { return eng::Prefs::Shared(); }
    static CosmeticDatabase& cosmetics() { return *CosmeticDatabase::Instance(); }

    // An assets folder of the test's own, for authored files the shipped game does not have.
    const std::filesystem::path& ownAssets() const { return m_Assets.path(); }
    void UseOwnAssets() { eng::Resources::SetRoot(m_Assets.path()); }

private:
    testsupport::TempDir m_Data;
    testsupport::TempDir m_Assets;
};

} // namespace economytest
