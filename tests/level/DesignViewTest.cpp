#include <SDL.h>

#include <fstream>
#include <sstream>

#include "LevelFixture.h"
#include "level/Pipe.h"
#include "level/design/DesignView.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"

namespace leveltest {
namespace {

// The design scene as the design command lays it out, driven by scripted pointer and keys.
class DesignViewTest : public LevelTest {
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        eng::Input::Reset();
        eng::World::Get().AddSystem(&eng::InputSystem::Get());
        LoadEmptyScene(LevelController::DESIGN_SCENE);
        auto* cam = eng::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<eng::Camera>();
        camera->SetOrthographicSize(8.9f);
        eng::Time::timeScale = 0.0f;
        eng::Physics2D::autoSyncTransforms = true;
        controller = MakeController();
        file = m_Dir.path() / "level_1";
        view = controller->gameObject().AddComponent<DesignView>();
        view->Setup(controller, file);
    }
    void TearDown() override
    {
        eng::World::Get().RemoveSystem(&eng::InputSystem::Get());
        eng::Input::Reset();
        LevelTest::TearDown();
    }
    void Pointer(eng::Input::PointerAction action, eng::Vec2 world)
    {
        eng::Input::QueuePointer(action, camera->WorldToScreenPoint(world));
        Frame(1.0f / 60.0f);
    }
    void Key(int key)
    {
        eng::Input::QueueKey(key, true);
        Frame(1.0f / 60.0f);
        eng::Input::QueueKey(key, false);
        Frame(1.0f / 60.0f);
    }
    std::string Saved() const
    {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    eng::Camera* camera = nullptr;
    LevelController* controller = nullptr;
    DesignView* view = nullptr;
    std::filesystem::path file;
    testsupport::TempDir m_Dir;
};

TEST_F(DesignViewTest, DraggingAnItemMovesItAndSWritesTheLevelBack)
{
    controller->Deserialize(R"(Glass|0 -3 0 1 1|{"manualSmile":false}|Pipe|-2 5 0 1 1|{"direction":2,"velocity":3.0,"spawnRadius":0.1,"waterInterval":0.05,"waterCount":60})");
    Frames(2, 1.0f / 60.0f);
    // Grab the frog by its belly, off its centre: it keeps the grip.
    Pointer(eng::Input::PointerAction::Down, {0.3f, -3.4f});
    Pointer(eng::Input::PointerAction::Move, {1.3f, -2.4f});
    Pointer(eng::Input::PointerAction::Move, {2.3f, -1.4f});
    Pointer(eng::Input::PointerAction::Up, {2.3f, -1.4f});
    eng::Vec2 frog = controller->transform().GetChild(0)->position();
    EXPECT_NEAR(frog.x, 2.0f, 0.02f);
    EXPECT_NEAR(frog.y, -1.0f, 0.02f);
    Frames(30, 1.0f / 60.0f);
    EXPECT_NEAR(controller->transform().GetChild(0)->position().y, -1.0f, 0.02f) << "nothing falls while a level is edited";

    // Empty space grabs nothing.
    Pointer(eng::Input::PointerAction::Down, {4.0f, 7.0f});
    Pointer(eng::Input::PointerAction::Move, {3.0f, 6.0f});
    Pointer(eng::Input::PointerAction::Up, {3.0f, 6.0f});

    Key(SDLK_s);
    std::string saved = Saved();
    EXPECT_EQ(saved.rfind("Glass|2 -1 0 1 1|{\"manualSmile\":false}|Pipe|-2 5 0 1 1|", 0), 0u) << saved;
    EXPECT_EQ(saved, controller->Serialize());
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".saving"));
}

TEST_F(DesignViewTest, PlayingLetsTheCandyFlow)
{
    controller->Deserialize(R"(Pipe|0 5 0 1 1|{"direction":2,"velocity":3.0,"spawnRadius":0.1,"waterInterval":0.05,"waterCount":10})");
    Frames(2, 1.0f / 60.0f);
    EXPECT_EQ(WaterDrop::Count(), 0);
    Key(SDLK_p);
    EXPECT_TRUE(view->isPlaying());
    Frames(60, 1.0f / 60.0f);
    EXPECT_EQ(WaterDrop::Count(), 10);
    // A level in play is not saved over the file.
    Key(SDLK_s);
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace
} // namespace leveltest
