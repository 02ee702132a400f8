#pragma once

#include <string>

#include "ModesFixture.h"
#include "platform/ads/AdService.h"
#include "platform/ui/Button.h"
#include "services/AdManager.h"
#include "services/AdNotice.h"

namespace modestest {

// A prize machine pop-up made from its layout, with short rewarded videos always available.
class PrizeMachineTest : public ModesTest {
protected:
    void SetUp() override
    {
        ModesTest::SetUp();
        UseOwnAssets({"Sprites", "States", "Prefabs"});
        auto& ads = eng::AdService::settings();
        ads.loadSeconds = 0.1f;
        ads.videoSeconds = 0.5f;
        ads.endCardSeconds = 0.2f;
        eng::AdService::SetAvailability(eng::AdAvailability::Available);
        AdNotice::SetPresenter([](AdNotice::Style, const std::string&, const std::string&, const std::string&) {});
        eng::GameObject::Create("AdManager")->AddComponent<AdManager>();
        Seconds(0.2f);
    }
    void TearDown() override
    {
        AdNotice::SetPresenter(nullptr);
        ModesTest::TearDown();
        eng::AdService::ResetForTests();
    }
    template <class Machine>
    static Machine* Make(const char* layout)
    {
        return eng::Templates::InstantiateOrThrow(layout)->GetComponent<Machine>();
    }
    template <class Widget>
    static bool Shown(const eng::Ref<Widget>& b)
    {
        return b && b->gameObject().activeInHierarchy() && b->transform().localScale().x > 0.5f;
    }
    // Plays the video asked for to its end and lets its reward land.
    static void WatchVideo()
    {
        while (eng::AdService::currentAdvert()) Frame();
        Seconds(0.3f);
    }
};

} // namespace modestest
