/*
 * These tests follow the loading screen from an empty bar to the change of scene. The fixture
 * builds a bar, a label and the loading component by hand and replaces the scene builder with one
 * that only notes the names it is asked for. Frames then drive the percentage, which sets the
 * label and the bar's width; once full, the component waits and hands over to the Game scene once.
 * The last test calls the scene change directly.
 */
#include "FrameTestSupport.h"
#include "frame/LoadingScene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

class LoadingSceneTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // The builder reports success without building anything, so the built list shows how often
        // and for which scene a switch was made.
        eng::World::Get().SetSceneBuilder([this](const std::string& name) {
            built.push_back(name);
            return true;
        });
        eng::World::ConstructionScope scope;
        eng::GameObject* canvas = eng::GameObject::Create("Canvas");
        canvas->AddComponent<eng::ui::Canvas>();
        bar = eng::GameObject::Create("Fill", &canvas->transform())->AddComponent<eng::ui::RectTransform>();
        bar->SetSizeDelta({0, 60});
        label = eng::GameObject::Create("Percent", &canvas->transform())->AddComponent<eng::ui::Text>();
        loading = eng::GameObject::Create("Loading")->AddComponent<LoadingScene>();
        // The bar and the label are assigned while the construction scope is still open, so the
        // component has both by the time the scope ends.
        loading->loadingBar = bar;
        loading->loadingProcessingText = label;
        // Kept through the scene switch, so the tests can still ask them afterwards.
        eng::DontDestroyOnLoad(canvas);
        eng::DontDestroyOnLoad(&loading->gameObject());
    }
    void TearDown() override
    {
        eng::World::Get().SetSceneBuilder(nullptr);
        FrameTest::TearDown();
    }

    LoadingScene* loading = nullptr;
    eng::ui::RectTransform* bar = nullptr;
    eng::ui::Text* label = nullptr;
    std::vector<std::string> built;
};

TEST_F(LoadingSceneTest, TheBarFillsOverFiveSecondsAndTheGameSceneOpensOneSecondLater)
{
    // Frame by frame: the label never goes backwards and stays below 100 % before 5 s.
    int lastPercent = -1;
    int frame = 0;
    // The limit of 400 frames makes a bar that never fills fail the test instead of hanging it.
    while (!loading->loadingDone() && frame < 400) {
        Frames(1);
        ++frame;
        // The frame that completes the bar skips the checks below, because they demand less than
        // 100. That is why lastPercent ends at 99.
        if (loading->loadingDone()) break;
        EXPECT_GE(loading->LoadingPercent(), lastPercent);
        EXPECT_LT(loading->LoadingPercent(), 100);
        lastPercent = loading->LoadingPercent();
        EXPECT_EQ(label->text(), std::to_string(lastPercent) + "%");
        // The full width is 904, so 50 % gives 452. The width follows the whole percentage shown
        // on the label, not a finer fraction.
        EXPECT_FLOAT_EQ(bar->sizeDelta().x, 904.0f * float(lastPercent) / 100.0f);
        EXPECT_FLOAT_EQ(bar->sizeDelta().y, 60.0f) << "the bar keeps its height";
        // Frame 150 is 2.5 s, half of the 5 s.
        if (frame == 150) {
            EXPECT_NEAR(lastPercent, 50, 1);
        }
    }
    EXPECT_EQ(lastPercent, 99);
    EXPECT_NEAR(frame, 300, 1) << "full after 5 s of 1/60 s frames";
    EXPECT_EQ(label->text(), "100%");
    EXPECT_FLOAT_EQ(bar->sizeDelta().x, 904.0f);
    EXPECT_FALSE(loading->isReady());

    // The hand-over waits one more second.
    Frames(58);
    EXPECT_TRUE(built.empty());
    Frames(4);
    EXPECT_EQ(built, (std::vector<std::string>{"Game"}));
    EXPECT_EQ(Scenes::Current(), SceneName::Game);
}

TEST_F(LoadingSceneTest, TheHandOverHappensOnceAndWithoutAWaitWhenThePauseIsZero)
{
    loading->waitTimeAfterLoadingFinished = 0.0f;
    loading->minLoadingTime = 1;
    loading->HandOver(); // not full yet: nothing
    // With a loading time of 1 s the bar needs 60 frames: after 59 nothing may have been built,
    // and after 62 the switch must be done.
    Frames(59);
    EXPECT_TRUE(built.empty());
    Frames(3);
    EXPECT_EQ(built.size(), 1u);
    // Full again on later frames, or asked again: still one switch.
    loading->HandOver();
    Frames(2);
    EXPECT_EQ(built.size(), 1u);
}

TEST_F(LoadingSceneTest, AMissingLabelOnlyMovesTheBar)
{
    loading->loadingProcessingText.Reset();
    Frames(120);
    // 120 frames are 2 s of 5 s, or 40 %, which is a width of 361.6. The tolerance of about 9.9 is
    // a little more than one percent step of 9.04.
    EXPECT_NEAR(bar->sizeDelta().x, 904.0f * 0.4f, 904.0f * 0.011f);
    EXPECT_EQ(label->text(), "");
}

TEST_F(FrameTest, ChangeSceneIgnoresTheCurrentSceneAndResetsTimeScaleAndAnimationFlag)
{
    std::vector<std::string> built;
    eng::World::Get().SetSceneBuilder([&](const std::string& name) {
        built.push_back(name);
        return true;
    });
    int heard = 0;
    int id = Scenes::onSceneChanging.AddListener([&] { ++heard; });
    eng::Time::timeScale = 0.0f;
    GameStatics::IsAnimating = true;
    Scenes::ChangeScene(SceneName::Game);
    EXPECT_EQ(eng::Time::timeScale, 1.0f);
    EXPECT_FALSE(GameStatics::IsAnimating);
    // The frame lets the first change take effect, so the second request names the scene that is
    // now current. It must neither build nor notify the listener again.
    Frames(1);
    Scenes::ChangeScene(SceneName::Game);
    Frames(1);
    EXPECT_EQ(built, (std::vector<std::string>{"Game"}));
    EXPECT_EQ(heard, 1);
    // The listener and the builder refer to local variables of this test, so both are removed
    // before those go out of scope.
    Scenes::onSceneChanging.RemoveListener(id);
    eng::World::Get().SetSceneBuilder(nullptr);
}

} // namespace
