/*
 * Checks how dark BannerVeil makes the ad banner while pop-ups open and close. The fixture brings
 * the ad service to the point where a banner is loaded and displayed, then adds the veil, and the
 * tests read the result from the banner view itself. One test opens and closes three kinds of
 * pop-up in turn, the other destroys a screen manager while its pop-up is still open. The ad
 * service is static state, so it is reset on both sides of each test.
 */
#include "UiTestSupport.h"
#include "frame/GState.h"
#include "frame/GStateManager.h"
#include "platform/ads/AdBannerView.h"
#include "platform/ads/AdService.h"
#include "ui/BannerVeil.h"
#include "ui/Popup.h"
#include "ui/PopupYesNo.h"

namespace uitest {
namespace {

// The banner is darkened with the screen while any kind of pop-up is open, and clear again after.
class BannerVeilTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        eng::AdService::ResetForTests();
        for (eng::AdUnit u : {eng::AdUnit::RewardedVideo, eng::AdUnit::Banner}) eng::AdService::Init("4f1c9a2e", u);
        eng::AdService::LoadBanner();
        // Loading takes frames, so wait for it, but at most 60: a banner that never loads must
        // fail a check, not hang the run.
        for (int i = 0; i < 60 && !eng::AdService::IsBannerLoaded(); ++i) Frame();
        eng::AdService::DisplayBanner();
        eng::GameObject::Create("BannerVeil")->AddComponent<BannerVeil>();
    }
    void TearDown() override
    {
        eng::AdService::ResetForTests();
        UiTest::TearDown();
    }
    // Without a banner view this gives -1, so a missing banner cannot pass for a clear one, whose
    // dim is 0.
    static float Dim() { return eng::AdService::bannerView() ? eng::AdService::bannerView()->dim() : -1.0f; }
};

TEST_F(BannerVeilTest, EveryKindOfPopupDimsTheBannerUntilItCloses)
{
    ASSERT_TRUE(eng::AdService::IsBannerVisible());
    Frame();
    EXPECT_EQ(Dim(), 0.0f);

    struct Kind {
        const char* name;
        std::function<void()> open, close;
    };
    GStateManager* screens = eng::GameObject::Create("Screens")->AddComponent<GStateManager>();
    eng::GameObject* popup = eng::GameObject::Create("Pop", &screens->transform());
    popup->AddComponent<GState>();
    screens->states().emplace_back(popup->GetComponent<GState>());
    Frame();
    const Kind kinds[] = {
        {"screen pop-up", [&] { screens->ShowPopup("Pop"); }, [&] { screens->ClosePopup(); }},
        {"alert", [] { Popup::OpenAlertDialog("Locked", "Collect stars.", "OK", {}); }, [] { Popup::Instance()->OnButtonOK(); }},
        {"yes/no", [] { PopupYesNo::ShowOK("Hint", "No video now.", "OK", {}); }, [] { PopupYesNo::Instance()->OnYes(); }},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        k.open();
        Frames(30);
        EXPECT_FLOAT_EQ(Dim(), BannerVeil::DIM);
        k.close();
        Frames(60);
        EXPECT_EQ(Dim(), 0.0f);
    }
}

TEST_F(BannerVeilTest, AScreenManagerGoneWithItsPopupsLeavesTheBannerClear)
{
    GStateManager* screens = eng::GameObject::Create("Screens")->AddComponent<GStateManager>();
    eng::GameObject* popup = eng::GameObject::Create("Pop", &screens->transform());
    screens->states().emplace_back(popup->AddComponent<GState>());
    Frame();
    screens->ShowPopup("Pop");
    Frame();
    EXPECT_FLOAT_EQ(Dim(), BannerVeil::DIM);
    // ClosePopup is never called here. The pop-up is a child of the manager and goes with it, so
    // the veil has to clear without any close.
    eng::Destroy(&screens->gameObject());
    Frames(2);
    EXPECT_EQ(Dim(), 0.0f);
}

} // namespace
} // namespace uitest
