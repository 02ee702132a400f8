#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/FitReso.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/AdService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "services/AdManager.h"
#include "services/AdNotice.h"

// A fresh world with one advert scheduler over the simulated network (short timings), and every
// notice the advert layer opens written down instead of shown.
class AdTest : public ::testing::Test {
protected:
    struct Notice {
        AdNotice::Style style;
        std::string title, message, button;
    };
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override
    {
        Clean();
        notices.clear();
        auto& s = eng::AdService::settings();
        s.loadSeconds = 0.1f;
        s.videoSeconds = 1.0f;
        s.interstitialSeconds = 0.5f;
        s.endCardSeconds = 0.5f;
        AdNotice::SetPresenter([this](AdNotice::Style st, const std::string& t, const std::string& m, const std::string& b) {
            notices.push_back({st, t, m, b});
        });
    }
    void TearDown() override
    {
        Clean();
        AdNotice::SetPresenter(nullptr);
    }
    static void Clean()
    {
        eng::World::Get().Reset();
        eng::AdService::ResetForTests();
        eng::Time::Reset();
        FitReso::Reset();
    }

    // The scheduler, started, with its first video loaded when the network has one.
    AdManager* MakeManager(eng::AdAvailability mode = eng::AdAvailability::Available)
    {
        eng::AdService::SetAvailability(mode);
        eng::GameObject* o = eng::GameObject::Create("AdManager");
        AdManager* m = o->AddComponent<AdManager>();
        Seconds(0.2f);
        return m;
    }
    static void Frames(int n)
    {
        for (int i = 0; i < n; ++i) eng::World::Get().Frame(kFrame);
    }
    static void Seconds(float s) { Frames(int(s * 60.0f + 0.5f)); }

    // Plays the advert on screen to its end (and its end card), or closes it at once.
    static void WatchToTheEnd()
    {
        ASSERT_NE(eng::AdService::currentAdvert(), nullptr);
        while (eng::AdService::currentAdvert()) Frames(1);
    }
    static void CloseEarly()
    {
        ASSERT_NE(eng::AdService::currentAdvert(), nullptr);
        Frames(5);
        eng::AdService::currentAdvert()->Close();
    }
    // Lets an interstitial's countdown run, then presses its close button.
    static void CloseInterstitial()
    {
        eng::AdOverlay* ad = eng::AdService::currentAdvert();
        ASSERT_NE(ad, nullptr);
        ASSERT_EQ(ad->kind(), eng::AdOverlay::Kind::Interstitial);
        while (!ad->canClose()) Frames(1);
        ad->Close();
    }

    std::vector<Notice> notices;
};
