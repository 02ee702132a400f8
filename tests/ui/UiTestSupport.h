#pragma once

#include <gtest/gtest.h>

#include "frame/FitReso.h"
#include "frame/GameStatics.h"
#include "frame/Sounds.h"
#include "platform/core/FrameSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "ui/AnimationHelper.h"
#include "ui/Popups.h"

namespace uitest {

// Runs the tweens once per frame, after the updates, as the application does.
class TweenStep : public eng::FrameSystem {
public:
    int Order() const override { return 50; }
    void AfterLateUpdate() override { eng::Tweens::Update(eng::Time::deltaTime, eng::Time::unscaledDeltaTime); }
};

// A headless world with tweens at a fixed 60 frames a second, the shipped assets, and every
// class-wide pop-up state fresh.
class UiTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override
    {
        Clean();
        eng::World::Get().AddSystem(&m_Tweens);
    }
    void TearDown() override
    {
        eng::World::Get().RemoveSystem(&m_Tweens);
        Clean();
    }
    static void Clean()
    {
        eng::World::Get().Reset();
        eng::Tweens::KillAll();
        eng::Resources::SetRoot(INKFROG_SOURCE_DIR "/assets");
        eng::Templates::ClearCache();
        GameStatics::IsAnimating = false;
        Sounds::IgnorePopupShow = Sounds::IgnorePopupClose = false;
        FitReso::Reset();
        AnimationHelper::ResetFitFactorForTests();
        Popups::ResetForTests();
    }
    static void Frame() { eng::World::Get().Frame(kFrame); }
    static void Frames(int n)
    {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Frames until `done` holds; returns the seconds of game time that took (-1 past the limit).
    template <class F>
    static float SecondsUntil(F done, float limit = 10.0f)
    {
        const float start = eng::Time::time;
        while (!done()) {
            if (eng::Time::time - start > limit) return -1.0f;
            Frame();
        }
        return eng::Time::time - start;
    }

    // A pop-up's three parts: the dimming background, the panel (with its fading group).
    struct Parts {
        eng::GameObject* root = nullptr;
        eng::ui::Image* background = nullptr;
        eng::GameObject* panel = nullptr;
        eng::ui::CanvasGroup* group = nullptr;
    };
    static Parts MakeParts()
    {
        Parts p;
        p.root = eng::GameObject::Create("Popup");
        eng::GameObject* bg = eng::GameObject::Create("Background", &p.root->transform());
        p.background = bg->AddComponent<eng::ui::Image>();
        bg->SetActive(false);
        p.panel = eng::GameObject::Create("Panel", &p.root->transform());
        p.group = p.panel->AddComponent<eng::ui::CanvasGroup>();
        p.panel->SetActive(false);
        return p;
    }

private:
    TweenStep m_Tweens;
};

} // namespace uitest
