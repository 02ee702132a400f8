#pragma once

// A world for the currency and widget tests: the shipped assets, a fresh player record in a temp
// folder (100 coins, 5 hints), tweens advancing with the frame, and an output of the 1242 x 2208
// reference size, so one canvas unit is one output pixel.

#include <gtest/gtest.h>

#include <filesystem>

#include "economy/PlayerData.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Graphics.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"
#include "platform/runtime/TweenFrameSystem.h"
#include "platform/storage/Prefs.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "support/TempDir.h"

namespace currencytest {

inline const std::filesystem::path kAssets = INKFROG_SOURCE_DIR "/assets";
inline constexpr float kFrame = 1.0f / 60.0f;

class CurrencyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_SavedOutput = eng::Graphics::fallbackOutputSize;
        eng::Graphics::fallbackOutputSize = {1242, 2208};
        eng::World::Get().Reset();
        eng::Tweens::KillAll();
        eng::World::Get().AddSystem(&m_Tweens);
        eng::Resources::SetRoot(kAssets);
        eng::Templates::ClearCache();
        PlayerData::ResetForTests();
        PlayerData::SetFreePrizeCycleHooks({});
        eng::Prefs::OpenShared(m_Data.path());
        PlayerData::Load();
    }
    void TearDown() override
    {
        eng::World::Get().Reset();
        eng::Tweens::KillAll();
        eng::World::Get().RemoveSystem(&m_Tweens);
        PlayerData::ResetForTests();
        eng::Prefs::CloseShared();
        eng::Graphics::fallbackOutputSize = m_SavedOutput;
    }

    static PlayerData& record() { return *PlayerData::Instance(); }

    static void RunFrames(int n)
    {
        for (int i = 0; i < n; ++i) eng::World::Get().Frame(kFrame);
    }
    static void RunSeconds(float seconds) { RunFrames(int(seconds / kFrame + 0.5f)); }

    // A screen canvas at the reference resolution.
    static eng::ui::Canvas* MakeCanvas(const char* name = "Screen")
    {
        auto* canvas = eng::GameObject::Create(name)->AddComponent<eng::ui::Canvas>();
        canvas->SetMatchWidthOrHeight(0.0f);
        return canvas;
    }

private:
    testsupport::TempDir m_Data;
    eng::TweenFrameSystem m_Tweens;
    eng::PixelSize m_SavedOutput;
};

} // namespace currencytest
