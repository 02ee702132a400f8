/*
 * Runs the pop-up and panel animations, the looping routines and the tween component frame by
 * frame, and compares what they leave behind with tables of expected times and end states. Most
 * tests start an animation on a set of parts, step frames until its callback comes, then check
 * scale, alpha, position and whether the objects are active. Two pieces of shared state matter
 * throughout: the IsAnimating flag, which pop-up animations hold while they run, and the screen
 * shape flags, which fix the fit factor that scales the panels.
 */
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"
#include "ui/QorTween.h"

namespace uitest {
namespace {

// A component to host routines.
class Host : public eng::Component {
    INKFROG_COMPONENT(Host, eng::Component)
};
INKFROG_REGISTER_COMPONENT(Host)

using AnimationTest = UiTest;

TEST_F(AnimationTest, TheFitFactorFollowsTheScreenShapeAndIsFixedOnceKnown)
{
    struct Case {
        bool tablet, tall;
        float fit;
    };
    for (const Case c : {Case{false, false, 1.0f}, Case{false, true, 0.85f}, Case{true, true, 0.875133f}}) {
        // The factor is kept after its first use, so without this reset the second case would
        // still get the 1.0 of the first.
        AnimationHelper::ResetFitFactorForTests();
        FitReso::IS_IPAD = c.tablet;
        FitReso::IS_ASPECT_9_18_ABOVE = c.tall;
        EXPECT_FLOAT_EQ(AnimationHelper::FitFactor(), c.fit);
        // The shape changes after the factor is known, and the same value must still come back.
        FitReso::IS_IPAD = !c.tablet;
        EXPECT_FLOAT_EQ(AnimationHelper::FitFactor(), c.fit) << "computed once per run";
    }
}

// Each pop-up animation: how long it runs at a given speed (to its completion callback), the
// end state of the panel and background, and the shared flag held only while it runs.
TEST_F(AnimationTest, PopupAnimationsEndInTheirFinalStateAfterTheirDurationOverSpeed)
{
    enum class Kind { ShowFull, ShowHalf, CloseFull, CloseHalf, ShowFade, CloseFade };
    struct Case {
        const char* name;
        Kind kind;
        float speed;
        float seconds;
        // Whether each object is active once the animation is over.
        bool panelActive, backgroundActive;
        // Final x scale of the panel and alpha of its group. The scale is not checked for the two
        // fades.
        float scale, alpha;
    };
    FitReso::IS_ASPECT_9_18_ABOVE = true; // fit 0.85
    // Times are the animation's stages added up and divided by the speed: the half show takes 1.3
    // / 3, about 0.43 s, and the full close 0.425 s. Shows end at the fit scale of 0.85, and the
    // half close ends at 0.75 * 0.85 = 0.6375, hidden before it gets to zero. The fades are not
    // given the background, so it stays as the test set it up.
    const Case cases[] = {
        {"full show", Kind::ShowFull, 1.0f, 0.125f + 0.25f + 1.0f, true, true, 0.85f, 1.0f},
        {"half show at speed 3", Kind::ShowHalf, 3.0f, (0.05f + 0.25f + 1.0f) / 3.0f, true, true, 0.85f, 1.0f},
        {"full close", Kind::CloseFull, 1.0f, 0.175f + 0.125f + 0.125f, false, false, 0.0f, 0.0f},
        {"half close at speed 2", Kind::CloseHalf, 2.0f, (0.175f + 0.125f) / 2.0f, false, false, 0.75f * 0.85f, 0.0f},
        {"fade show", Kind::ShowFade, 1.0f, 0.35f, true, false, 1.0f, 1.0f},
        {"fade close (background untouched)", Kind::CloseFade, 2.0f, 0.15f, false, true, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clean();
        // The expected 0.85 rests on this flag, so it is set again after Clean() in every round.
        FitReso::IS_ASPECT_9_18_ABOVE = true;
        Parts p = MakeParts();
        const bool closing = c.kind == Kind::CloseFull || c.kind == Kind::CloseHalf || c.kind == Kind::CloseFade;
        // A close needs something to close: panel and background are switched on and the
        // background is darkened first. Shows begin with the parts as MakeParts() leaves them.
        if (closing) {
            p.panel->SetActive(true);
            p.background->gameObject().SetActive(true);
            p.background->SetColor(eng::Color(0, 0, 0, 0.8f));
        }
        int calls = 0;
        bool flagAtCallback = false;
        auto done = [&] {
            ++calls;
            // Records the flag at the moment of the callback, because by the time SecondsUntil
            // returns it is cleared in all six cases.
            flagAtCallback = GameStatics::IsAnimating;
        };
        switch (c.kind) {
        case Kind::ShowFull: AnimationHelper::AnimatePopupShowScaleFull(nullptr, p.background, p.panel, p.group, c.speed, done); break;
        case Kind::ShowHalf: AnimationHelper::AnimatePopupShowScaleHalf(nullptr, p.background, p.panel, p.group, c.speed, done, true); break;
        case Kind::CloseFull: AnimationHelper::AnimatePopupCloseScaleFull(nullptr, p.background, p.panel, p.group, c.speed, done); break;
        case Kind::CloseHalf: AnimationHelper::AnimatePopupCloseScaleHalf(nullptr, p.background, p.panel, p.group, c.speed, done, true); break;
        case Kind::ShowFade: AnimationHelper::AnimatePopupShowFade(nullptr, p.panel, p.group, c.speed, done); break;
        case Kind::CloseFade: AnimationHelper::AnimatePopupCloseFade(nullptr, p.panel, p.group, c.speed, done); break;
        }
        // No frame has run yet, so the call itself must raise the flag; a later raise would leave
        // a gap in which a button could be pressed.
        EXPECT_TRUE(GameStatics::IsAnimating);
        const float took = SecondsUntil([&] { return calls > 0; });
        // Time moves in whole frames, and each stage can end a little after its exact time, hence
        // a margin of two and a half frames.
        EXPECT_NEAR(took, c.seconds, 2.5f * kFrame);
        EXPECT_EQ(calls, 1);
        // The shows that hand over with the callback first clear the flag just after it.
        EXPECT_EQ(flagAtCallback, c.kind == Kind::ShowHalf || c.kind == Kind::ShowFade);
        EXPECT_FALSE(GameStatics::IsAnimating);
        EXPECT_EQ(p.panel->activeSelf(), c.panelActive);
        EXPECT_EQ(p.background->gameObject().activeSelf(), c.backgroundActive);
        if (c.kind != Kind::ShowFade && c.kind != Kind::CloseFade) {
            EXPECT_NEAR(p.panel->transform().localScale().x, c.scale, 1e-4f);
        }
        EXPECT_NEAR(p.group->alpha(), c.alpha, 1e-4f);
        if (c.kind == Kind::ShowFull) {
            EXPECT_NEAR(p.background->alpha(), AnimationHelper::BACKGROUND_ALPHA, 1e-4f);
        }
        // A few more frames give a wrongly repeated callback the chance to show up.
        Frames(5);
        EXPECT_EQ(calls, 1) << "the callback runs once";
    }
}

TEST_F(AnimationTest, TheFullScalePairSkipsItsSoundOnceWhenAskedAndOthersLeaveTheFlagsAlone)
{
    Parts p = MakeParts();
    // Both flags are raised up front, so each step shows which one it clears and which it leaves:
    // the half show neither, the full show only its own, and the full close the other.
    Sounds::IgnorePopupShow = true;
    Sounds::IgnorePopupClose = true;
    AnimationHelper::AnimatePopupShowScaleHalf(nullptr, p.background, p.panel, p.group);
    EXPECT_TRUE(Sounds::IgnorePopupShow) << "only the full-scale pair plays sounds";
    AnimationHelper::AnimatePopupShowScaleFull(nullptr, p.background, p.panel, p.group);
    EXPECT_FALSE(Sounds::IgnorePopupShow) << "consumed by the show";
    EXPECT_TRUE(Sounds::IgnorePopupClose);
    AnimationHelper::AnimatePopupCloseScaleFull(nullptr, p.background, p.panel, p.group);
    EXPECT_FALSE(Sounds::IgnorePopupClose);
}

TEST_F(AnimationTest, PanelScaleAnimationsStartFromHalfOrZeroAndEndAtTheOriginOrHidden)
{
    // An origin other than 1 shows that scales are shares of the origin: the half show starts at 2
    // * 0.5 = 1 and ends at 2, and the half close ends at 1.
    const eng::Vec2 origin{2.0f, 2.0f};
    struct Case {
        const char* name;
        // The four animations have the same signature, so the table can hold them as plain
        // function pointers.
        void (*run)(eng::GameObject*, eng::ui::CanvasGroup*, eng::Vec2, float, AnimationHelper::Callback);
        float startScale; // share of the origin right after the call (-1: untouched)
        bool active;
        float endScale;
        float seconds;
    };
    const Case cases[] = {
        {"half show", AnimationHelper::ScaleHalfShow, 0.5f, true, 1.0f, 1.25f},
        {"full show", AnimationHelper::ScaleFullShow, 0.0f, true, 1.0f, 1.25f},
        {"half close", AnimationHelper::ScaleHalfClose, -1.0f, false, 0.5f, 0.3f},
        {"full close", AnimationHelper::ScaleFullClose, -1.0f, false, 0.0f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Parts p = MakeParts();
        // Shows start from a hidden panel and closes from a visible one; the -1 that marks a close
        // is what picks between them.
        p.panel->SetActive(c.startScale < 0.0f);
        p.panel->transform().SetLocalScale(origin);
        bool done = false;
        c.run(p.panel, p.group, origin, 1.0f, [&] { done = true; });
        // Checked before any frame runs: a show must put the panel at its start scale and make it
        // transparent within the call, or it would flash at full size for one frame.
        if (c.startScale >= 0.0f) {
            EXPECT_TRUE(p.panel->activeSelf());
            EXPECT_FLOAT_EQ(p.panel->transform().localScale().x, origin.x * c.startScale);
            EXPECT_FLOAT_EQ(p.group->alpha(), 0.0f);
        }
        EXPECT_NEAR(SecondsUntil([&] { return done; }), c.seconds, 2.5f * kFrame);
        EXPECT_EQ(p.panel->activeSelf(), c.active);
        EXPECT_NEAR(p.panel->transform().localScale().x, origin.x * c.endScale, 1e-4f);
        EXPECT_FALSE(GameStatics::IsAnimating) << "panel animations do not hold pop-up buttons";
    }
}

TEST_F(AnimationTest, TheSlidingPanelMovesBetweenItsPositionsAndEndsWhereAsked)
{
    Parts p = MakeParts();
    auto* rect = p.panel->AddComponent<eng::ui::RectTransform>();
    // An x of 40 is there to be overwritten: the show puts the panel at x 0 and the start height
    // within the call.
    rect->SetAnchoredPosition({40.0f, 0.0f});
    bool shown = false;
    AnimationHelper::AnimateGameCenterShow(nullptr, p.background, p.panel, p.group, -1500.0f, 0.0f, 1.0f, [&] { shown = true; });
    EXPECT_EQ(rect->anchoredPosition(), (eng::Vec2{0.0f, -1500.0f}));
    EXPECT_NEAR(SecondsUntil([&] { return shown; }), 1.125f, 2.5f * kFrame);
    EXPECT_NEAR(rect->anchoredPosition().y, 0.0f, 1e-3f);
    EXPECT_FALSE(GameStatics::IsAnimating);

    bool closed = false;
    AnimationHelper::AnimateGameCenterClose(nullptr, p.background, p.panel, p.group, 1500.0f, 2.0f, [&] { closed = true; });
    EXPECT_TRUE(GameStatics::IsAnimating);
    // The three stages add up to 1.425 s, which speed 2 halves to about 0.71 s. The margin is a
    // frame wider than for the other animations.
    EXPECT_NEAR(SecondsUntil([&] { return closed; }), (1.0f + 0.3f + 0.125f) / 2.0f, 3.5f * kFrame);
    EXPECT_FALSE(p.panel->activeSelf());
    EXPECT_FALSE(p.background->gameObject().activeSelf());
    // The close leaves the panel at the height it was told to slide to, although it is hidden by
    // then.
    EXPECT_EQ(rect->anchoredPosition(), (eng::Vec2{0.0f, 1500.0f}));
}

TEST_F(AnimationTest, APanelDestroyedMidAnimationIsLeftAloneAndTheFlagStillClears)
{
    Parts p = MakeParts();
    bool done = false;
    AnimationHelper::AnimatePopupShowScaleHalf(nullptr, p.background, p.panel, p.group, 3.0f, [&] { done = true; });
    Frames(3);
    // The parts go away three frames in, while the animation is still running, so it has to finish
    // and clear the flag without a panel to work on.
    eng::Destroy(p.root);
    Frames(60);
    EXPECT_FALSE(GameStatics::IsAnimating) << "a stuck flag would freeze every pop-up button";
}

// ---- Routines ------------------------------------------------------------------------------------

TEST_F(AnimationTest, BlinkTogglesTheImageAndEndsOpaque)
{
    Host* host = eng::GameObject::Create("Host")->AddComponent<Host>();
    auto* image = eng::GameObject::Create("Image")->AddComponent<eng::ui::Image>();
    struct Case {
        float distance, duration;
        bool blinks;
    };
    // The first value is the time between toggles, the second the whole run. 0.1 s fits into 0.5 s
    // several times, so the image blinks; 1 s is longer than the run, so it ends before the first
    // toggle.
    for (const Case c : {Case{0.1f, 0.5f, true}, Case{1.0f, 0.5f, false}}) {
        SCOPED_TRACE(c.distance);
        image->SetColor(eng::Color::White());
        bool ended = false, sawTransparent = false;
        host->StartRoutine(AnimationHelper::BlinkUI(image, c.distance, c.duration, [&] { ended = true; }));
        // The limit of 60 frames keeps the loop from running forever if the callback never comes.
        for (int i = 0; i < 60 && !ended; ++i) {
            Frame();
            // Once seen, a transparent frame stays recorded. The exact comparison with 0 works
            // because blinking switches the alpha rather than fading it.
            sawTransparent = sawTransparent || image->alpha() == 0.0f;
        }
        EXPECT_TRUE(ended);
        EXPECT_EQ(sawTransparent, c.blinks);
        EXPECT_FLOAT_EQ(image->alpha(), 1.0f);
    }
}

TEST_F(AnimationTest, ScalePingPongPulsesThenReportsAndWithNoJumpsReportsAtOnce)
{
    Host* host = eng::GameObject::Create("Host")->AddComponent<Host>();
    eng::GameObject* go = eng::GameObject::Create("Go");
    const eng::Vec2 from{1.0f, 1.0f}, to{1.5f, 1.5f};

    bool done = false;
    // A scale of 3 is neither end of the pulse, so finding from afterwards proves that the routine
    // set it even with no jumps to make.
    go->transform().SetLocalScale({3.0f, 3.0f});
    host->StartRoutine(AnimationHelper::ScalePingPong(go, from, to, 0, 0.4f, [&] { done = true; }));
    Frame();
    EXPECT_TRUE(done);
    EXPECT_EQ(go->transform().localScale(), from);

    done = false;
    float biggest = 0.0f;
    host->StartRoutine(AnimationHelper::ScalePingPong(go, from, to, 2, 0.4f, [&] { done = true; }));
    const float took = SecondsUntil([&] {
        // The condition is asked again as frames pass, so it also samples the scale and keeps the
        // largest one seen.
        biggest = std::max(biggest, go->transform().localScale().x);
        return done;
    });
    // Two jumps of 0.4 s each, one up to 1.5 and one back, make 0.8 s.
    EXPECT_NEAR(took, 0.8f, 2.5f * kFrame);
    // The peak may fall between two frames, so the largest sampled scale can stay just under 1.5.
    EXPECT_NEAR(biggest, 1.5f, 0.02f);
    // The scale is checked two frames after the callback, by which time the object must be back at
    // its starting size.
    Frames(2);
    EXPECT_NEAR(go->transform().localScale().x, 1.0f, 1e-4f);
}

TEST_F(AnimationTest, InstantPingPongJumpsBetweenTheTwoScales)
{
    Host* host = eng::GameObject::Create("Host")->AddComponent<Host>();
    eng::GameObject* go = eng::GameObject::Create("Go");
    host->StartRoutine(AnimationHelper::ScaleInstantLoopPingPong(go, {1, 1}, {2, 2}, 0.2f));
    std::vector<float> seen;
    // The loop has no end and no callback, so a fixed number of frames is sampled instead.
    for (int i = 0; i < 40; ++i) {
        Frame();
        seen.push_back(go->transform().localScale().x);
    }
    // The exact comparison holds because the scale is set to one of the two values and not moved
    // between them; any value in between fails.
    for (float s : seen) EXPECT_TRUE(s == 1.0f || s == 2.0f) << s;
    // At least ten frames at each scale rules out a routine that jumps once and stays, or that
    // hardly shows one of the two.
    EXPECT_GE(std::count(seen.begin(), seen.end(), 2.0f), 10);
    EXPECT_GE(std::count(seen.begin(), seen.end(), 1.0f), 10);
}

// ---- QorTween ------------------------------------------------------------------------------------

TEST_F(AnimationTest, QorTweenActionRunsFromStartToEndAndRemovesItself)
{
    eng::GameObject* go = eng::GameObject::Create("Go");
    std::vector<float> values;
    std::vector<std::string> events;
    QorTweenAction* tween = QorTweenAction::AddTweenAction(go, [&](float v) { values.push_back(v); }, {10.0f, 20.0f}, 0.5f);
    // The hooks are attached after the tween was added, so the start event must wait for a frame;
    // fired inside AddTweenAction, it would be missed.
    tween->onStart = [&] { events.push_back("start"); };
    tween->onFinish = [&] { events.push_back("finish"); };
    tween->onDestroy = [&] { events.push_back("destroy"); };
    Frames(40);
    ASSERT_GE(values.size(), 3u);
    EXPECT_FLOAT_EQ(values.front(), 10.0f);
    EXPECT_FLOAT_EQ(values.back(), 20.0f);
    // The values may repeat but not fall, so the tween can't step back on its way from 10 to 20.
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_EQ(events, (std::vector<std::string>{"start", "finish", "destroy"}));
    // The tween removes its own component, so finished tweens don't pile up on the object.
    EXPECT_EQ(go->GetComponent<QorTweenAction>(), nullptr);
}

TEST_F(AnimationTest, QorTweenWithZeroDurationEndsOnItsFirstFrameAndACurveMayOvershoot)
{
    eng::GameObject* go = eng::GameObject::Create("Go");
    std::vector<float> values;
    QorTweenAction::AddTweenAction(go, [&](float v) { values.push_back(v); }, {0.0f, 1.0f}, 0.0f);
    Frame();
    // With no time to cross, one frame delivers both the start and the end value, and nothing in
    // between.
    EXPECT_EQ(values, (std::vector<float>{0.0f, 1.0f}));

    float peak = 0.0f;
    QorTweenAction::AddTweenAction(go, [&](float v) { peak = std::max(peak, v); }, {0.0f, 1.0f}, 0.5f,
                                   [](float t) { return t * 2.0f; });
    Frames(40);
    EXPECT_GT(peak, 1.5f) << "a curve is not clamped";
}

TEST_F(AnimationTest, QorTweenStandsStillWhileTheGameIsPausedUnlessItIgnoresTheTimeScale)
{
    eng::GameObject* go = eng::GameObject::Create("Go");
    float scaled = -1.0f, unscaled = -1.0f;
    QorTweenAction::AddTweenAction(go, [&](float v) { scaled = v; }, {0.0f, 1.0f}, 0.5f);
    QorTweenAction::AddTweenAction(go, [&](float v) { unscaled = v; }, {0.0f, 1.0f}, 0.5f)->IgnoreTimeScale(true);
    // The time scale is shared by everything in the process, so it is put back to 1 at the end of
    // the test.
    eng::Time::timeScale = 0.0f;
    Frames(15);
    // 0 rather than the initial -1 shows that the paused tween did deliver its start value and
    // then stood still.
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    // Fifteen frames bring the other tween about halfway through its 0.5 s; the margin allows for
    // a frame or so of difference.
    EXPECT_NEAR(unscaled, 0.5f, 0.05f);
    eng::Time::timeScale = 1.0f;
}

TEST_F(AnimationTest, MoveAnchorMovesOneAxisAndKeepsTheOthers)
{
    eng::GameObject* go = eng::GameObject::Create("Go");
    auto* rect = go->AddComponent<eng::ui::RectTransform>();
    rect->SetAnchoredPosition({5.0f, 7.0f});
    bool finished = false;
    QorTween::MoveAnchorX(rect, 100.0f, 0.2f, [&] { finished = true; });
    QorTween::MoveAnchorZ(rect, -3.0f, 0.2f);
    Frames(5);
    // A tween that wrote back the whole position it started from would restore y to 7. Keeping 9
    // shows that it reads the other axis anew each time it moves x.
    rect->SetAnchoredPosition({rect->anchoredPosition().x, 9.0f}); // someone else moves y meanwhile
    Frames(20);
    EXPECT_TRUE(finished);
    EXPECT_EQ(rect->anchoredPosition(), (eng::Vec2{100.0f, 9.0f}));
    // The anchored position has only x and y, so the z move shows up in the local z of the
    // transform.
    EXPECT_FLOAT_EQ(go->transform().localZ(), -3.0f);
    QorTween::MoveAnchorY(rect, -50.0f, 0.2f);
    Frames(20);
    // The y move must in turn leave x at the 100 reached by the earlier tween.
    EXPECT_EQ(rect->anchoredPosition(), (eng::Vec2{100.0f, -50.0f}));
}

} // namespace
} // namespace uitest
