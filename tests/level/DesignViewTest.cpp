#include <SDL.h>

#include <fstream>
#include <sstream>

#include "LevelFixture.h"
#include "level/Pipe.h"
#include "level/Metadata.h"
#include "level/design/DesignView.h"
#include "level/design/LevelProver.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"

namespace leveltest {
namespace {

// Stands in for the automatic player: says what it is told to and remembers what it was shown.
class ScriptedProver : public LevelProver {
public:
    LevelProof Prove(const std::string& game, int level, const std::string& levelText) override
    {
        shownGame = game;
        shownLevel = level;
        shown = levelText;
        return proof;
    }
    LevelProof proof{true, 3, {}};
    std::string shownGame;
    int shownLevel = 0;
    std::string shown;
};

constexpr const char* HINTED = R"(Metadata|0 0 0 1 1|{"ink":15.0,"hints":[{"position":{"x":-1.0,"y":2.0,"z":0.0},"rotation":0.0,"points":[{"x":0.0,"y":0.0},{"x":2.0,"y":-1.0}]}]}|)";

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
        view->Setup(controller, file, "Main", 61);
        LevelProver::Install(&prover);
    }
    void TearDown() override
    {
        LevelProver::Uninstall(&prover);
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

    void Write(const std::string& text) const
    {
        std::ofstream out(file, std::ios::binary);
        out << text;
    }
    // The first item of `kind` in the level.
    Item* First(const std::string& kind) const
    {
        for (eng::Transform* child : controller->transform().children())
            if (Item* item = child->gameObject().GetComponent<Item>(); item && child->gameObject().name().rfind(kind, 0) == 0) return item;
        return nullptr;
    }

    ScriptedProver prover;
    eng::Camera* camera = nullptr;
    LevelController* controller = nullptr;
    DesignView* view = nullptr;
    std::filesystem::path file;
    testsupport::TempDir m_Dir;
};

TEST_F(DesignViewTest, DraggingAnItemMovesItAndSWritesTheLevelBack)
{
    controller->Deserialize(std::string(HINTED) + R"(Glass|0 -3 0 1 1|{"manualSmile":false}|Pipe|-2 5 0 1 1|{"direction":2,"velocity":3.0,"spawnRadius":0.1,"waterInterval":0.05,"waterCount":60})");
    Frames(2, 1.0f / 60.0f);
    // Grab the frog by its belly, off its centre: it keeps the grip.
    Pointer(eng::Input::PointerAction::Down, {0.3f, -3.4f});
    Pointer(eng::Input::PointerAction::Move, {1.3f, -2.4f});
    Pointer(eng::Input::PointerAction::Move, {2.3f, -1.4f});
    Pointer(eng::Input::PointerAction::Up, {2.3f, -1.4f});
    eng::Vec2 frog = controller->transform().GetChild(1)->position();
    EXPECT_NEAR(frog.x, 2.0f, 0.02f);
    EXPECT_NEAR(frog.y, -1.0f, 0.02f);
    Frames(30, 1.0f / 60.0f);
    EXPECT_NEAR(controller->transform().GetChild(1)->position().y, -1.0f, 0.02f) << "nothing falls while a level is edited";

    // Empty space grabs nothing.
    Pointer(eng::Input::PointerAction::Down, {4.0f, 7.0f});
    Pointer(eng::Input::PointerAction::Move, {3.0f, 6.0f});
    Pointer(eng::Input::PointerAction::Up, {3.0f, 6.0f});

    Key(SDLK_s);
    std::string saved = Saved();
    EXPECT_NE(saved.find("|Glass|2 -1 0 1 1|{\"manualSmile\":false}|Pipe|-2 5 0 1 1|", 0), 0u) << saved;
    EXPECT_EQ(saved, controller->Serialize());
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".saving"));
    EXPECT_EQ(prover.shown, saved) << "the level proved is the level written";
    EXPECT_EQ(prover.shownGame, "Main");
    EXPECT_EQ(prover.shownLevel, 61);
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

TEST_F(DesignViewTest, ANewLevelStartsWithItsMetadataAndTheDefaultBudget)
{
    controller->Deserialize(DesignView::EmptyLevel(), LevelController::MAIN_GAME);
    ASSERT_NE(controller->metadata(), nullptr);
    EXPECT_EQ(controller->metadata()->data.ink, DesignView::DEFAULT_INK);
    EXPECT_TRUE(controller->metadata()->data.hints.empty());
    EXPECT_EQ(controller->Serialize(), DesignView::EmptyLevel());
}

// Every kind of edit, then undone one by one back to the start and redone to the end: each step
// gives back exactly the level it changed.
TEST_F(DesignViewTest, EveryEditIsUndoneAndRedoneExactly)
{
    controller->Deserialize(DesignView::EmptyLevel());
    camera->transform().SetPosition({1.0f, 2.0f});
    Frames(2, 1.0f / 60.0f);
    std::vector<std::string> levels{controller->Serialize()};
    auto after = [&](const char* what) {
        std::string now = controller->Serialize();
        EXPECT_NE(now, levels.back()) << what << " changed nothing";
        levels.push_back(now);
    };

    // A click on the palette's first row adds that kind at the middle of the view.
    const std::string kind = DesignView::PaletteKinds().front();
    eng::Input::QueuePointer(eng::Input::PointerAction::Down, {20.0f, DesignView::ROW_HEIGHT * 1.5f});
    Frame(1.0f / 60.0f);
    eng::Input::QueuePointer(eng::Input::PointerAction::Up, {20.0f, DesignView::ROW_HEIGHT * 1.5f});
    Frame(1.0f / 60.0f);
    ASSERT_NE(view->selected(), nullptr);
    EXPECT_EQ(view->selected()->gameObject().name().rfind(kind, 0), 0u);
    EXPECT_NEAR(view->selected()->transform().position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(view->selected()->transform().position().y, 2.0f, 1e-4f);
    after("add");
    ASSERT_NE(view->AddItem("BoardStatic"), nullptr);
    after("add a board");
    view->MoveSelected({-2.0f, -3.0f});
    after("move");
    Key(SDLK_q);
    EXPECT_NEAR(view->selected()->transform().rotation(), DesignView::ROTATE_STEP, 1e-3f);
    after("rotate");
    Key(SDLK_RIGHTBRACKET);
    EXPECT_NEAR(view->selected()->transform().localScale().x, 1.1f, 1e-4f);
    after("scale");
    auto fields = view->Fields();
    ASSERT_FALSE(fields.empty());
    EXPECT_EQ(fields[0].path, "size.x");
    ASSERT_TRUE(view->SetField(0, "2.5"));
    EXPECT_EQ(view->Fields()[0].value, "2.5");
    after("set a field");
    eng::Input::QueueKey(SDLK_LCTRL, true);
    Key(SDLK_d);
    eng::Input::QueueKey(SDLK_LCTRL, false);
    Frame(1.0f / 60.0f);
    EXPECT_NEAR(view->selected()->transform().position().x, -1.5f, 1e-4f) << "the copy sits beside the original";
    after("duplicate");
    Key(SDLK_DELETE);
    EXPECT_EQ(view->selected(), nullptr);
    after("delete");

    for (size_t i = levels.size() - 1; i > 0; --i) {
        ASSERT_TRUE(view->Undo());
        EXPECT_EQ(controller->Serialize(), levels[i - 1]) << "undo to step " << i - 1;
    }
    EXPECT_FALSE(view->Undo());
    for (size_t i = 1; i < levels.size(); ++i) {
        ASSERT_TRUE(view->Redo());
        EXPECT_EQ(controller->Serialize(), levels[i]) << "redo to step " << i;
    }
    EXPECT_FALSE(view->Redo());
    // A new edit after an undo forgets what could be redone.
    view->Undo();
    view->AddItem("Glass");
    EXPECT_FALSE(view->Redo());
}

TEST_F(DesignViewTest, DraggingWithTheSnapKeyHeldLandsOnTheGridAndIsOneUndoStep)
{
    controller->Deserialize(R"(BoardStatic|0.1234 0 0 1 1|{"size":{"x":2.0,"y":0.4}})");
    Frames(2, 1.0f / 60.0f);
    std::string before = controller->Serialize();
    // A click that does not move selects and leaves the item where it is.
    Pointer(eng::Input::PointerAction::Down, {0.1f, 0.0f});
    Pointer(eng::Input::PointerAction::Up, {0.1f, 0.0f});
    ASSERT_NE(view->selected(), nullptr);
    EXPECT_EQ(controller->Serialize(), before);
    EXPECT_FALSE(view->Undo());
    eng::Input::QueueKey(SDLK_g, true);
    Pointer(eng::Input::PointerAction::Down, {0.1f, 0.0f});
    Pointer(eng::Input::PointerAction::Move, {0.8f, 0.6f});
    Pointer(eng::Input::PointerAction::Move, {1.4f, 1.3f});
    Pointer(eng::Input::PointerAction::Up, {1.4f, 1.3f});
    eng::Vec2 p = controller->transform().GetChild(0)->position();
    EXPECT_NEAR(p.x, 1.5f, 1e-4f);
    EXPECT_NEAR(p.y, 1.5f, 1e-4f);
    ASSERT_TRUE(view->Undo());
    EXPECT_EQ(controller->Serialize(), before);
}

TEST_F(DesignViewTest, AFieldValueTheItemRefusesLeavesTheLevelAsItWas)
{
    controller->Deserialize(R"(BoardStatic|0 0 0 1 1|{"size":{"x":2.0,"y":0.4}})");
    Frames(2, 1.0f / 60.0f);
    view->Select(First("BoardStatic"));
    std::string before = controller->Serialize();
    struct Case {
        const char* value;
    } cases[] = {{"0"}, {"-3"}, {"\"wide\""}, {"1e30"}};
    for (const Case& c : cases) {
        EXPECT_FALSE(view->SetField(0, c.value)) << c.value;
        EXPECT_EQ(controller->Serialize(), before) << c.value;
        EXPECT_NE(view->status().find("size.x"), std::string::npos) << view->status();
    }
    EXPECT_FALSE(view->Undo()) << "a refused value is no step";
}

TEST_F(DesignViewTest, AStrokeInHintModeBecomesTheMetadatasHint)
{
    controller->Deserialize(DesignView::EmptyLevel());
    Frames(2, 1.0f / 60.0f);
    Key(SDLK_h);
    ASSERT_TRUE(view->hintMode());
    Pointer(eng::Input::PointerAction::Down, {-2.0f, 3.0f});
    for (int i = 1; i <= 8; ++i) Pointer(eng::Input::PointerAction::Move, {-2.0f + 0.5f * float(i), 3.0f - 0.25f * float(i)});
    Pointer(eng::Input::PointerAction::Up, {2.0f, 1.0f});
    const auto& hints = controller->metadata()->data.hints;
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_NEAR(hints[0].position.x, -2.0f, 0.01f);
    EXPECT_NEAR(hints[0].position.y, 3.0f, 0.01f);
    EXPECT_EQ(hints[0].points.front(), eng::Vec2(0.0f, 0.0f));
    EXPECT_NEAR(hints[0].points.back().x, 4.0f, 0.01f);
    EXPECT_NEAR(hints[0].points.back().y, -2.0f, 0.01f);
    EXPECT_GE(hints[0].points.size(), 5u);
    // Nothing was selected or moved by the stroke, and the hint is written with the level.
    EXPECT_NE(controller->Serialize().find("\"hints\":[{"), std::string::npos);
    ASSERT_TRUE(view->Undo());
    EXPECT_TRUE(controller->metadata()->data.hints.empty());
}

TEST_F(DesignViewTest, AClickInHintModeIsATapOnABlueBoardAndNothingElsewhere)
{
    controller->Deserialize(DesignView::EmptyLevel());
    Item* board = view->AddItem("RemovableBoard");
    ASSERT_NE(board, nullptr);
    board->transform().SetPosition({1.0f, -2.0f});
    Frames(2, 1.0f / 60.0f);
    Key(SDLK_h);
    ASSERT_TRUE(view->hintMode());
    for (eng::Vec2 at : {eng::Vec2{-3.0f, 3.0f}, eng::Vec2{1.2f, -2.0f}}) {
        Pointer(eng::Input::PointerAction::Down, at);
        Pointer(eng::Input::PointerAction::Up, at);
    }
    const auto& hints = controller->metadata()->data.hints;
    ASSERT_EQ(hints.size(), 1u) << "the click on empty ground adds nothing";
    EXPECT_NEAR(hints[0].position.x, 1.2f, 0.01f);
    EXPECT_NEAR(hints[0].position.y, -2.0f, 0.01f);
    EXPECT_EQ(hints[0].points, std::vector<eng::Vec2>{eng::Vec2(0.0f, 0.0f)});
    EXPECT_TRUE(board->gameObject().activeInHierarchy()) << "the editor's click removes nothing";
}

TEST_F(DesignViewTest, PlayTestingAndComingBackRestoresTheUnsavedEditsExactly)
{
    controller->Deserialize(std::string(HINTED) + R"(Pipe|0 5 0 1 1|{"direction":2,"velocity":3.0,"spawnRadius":0.1,"waterInterval":0.05,"waterCount":10}|Ball1|0 2 0 1 1|)");
    Frames(2, 1.0f / 60.0f);
    view->Select(First("Ball1"));
    view->MoveSelected({1.0f, 3.0f});
    std::string edited = controller->Serialize();
    Key(SDLK_p);
    Frames(90, 1.0f / 60.0f);
    ASSERT_GT(WaterDrop::Count(), 0);
    ASSERT_NE(controller->Serialize(), edited) << "the ball falls in play";
    Key(SDLK_p);
    EXPECT_FALSE(view->isPlaying());
    EXPECT_EQ(controller->Serialize(), edited);
    EXPECT_EQ(WaterDrop::Count(), 0);
    Frames(30, 1.0f / 60.0f);
    EXPECT_EQ(controller->Serialize(), edited) << "editing is still, after play";
    EXPECT_FALSE(std::filesystem::exists(file)) << "play-testing saves nothing";
    // The edit before play is still one undo away.
    ASSERT_TRUE(view->Undo());
    EXPECT_NE(controller->Serialize(), edited);
}

// A level the automatic player cannot prove with three stars is not written; the old file stays.
TEST_F(DesignViewTest, SavingRefusesALevelItsHintDoesNotWinWithThreeStars)
{
    struct Case {
        const char* name;
        std::string level;
        bool installed;
        LevelProof proof;
        const char* reason;
    } cases[] = {
        {"hint loses", std::string(HINTED) + "Glass|0 -3 0 1 1|", true, {false, 0, "out of candy"}, "does not win the level (out of candy)"},
        {"two stars", std::string(HINTED) + "Glass|0 -3 0 1 1|", true, {true, 2, {}}, "wins with 2 stars"},
        {"one star", std::string(HINTED) + "Glass|0 -3 0 1 1|", true, {true, 1, {}}, "wins with 1 star;"},
        {"no hint", DesignView::EmptyLevel() + "|Glass|0 -3 0 1 1|", true, {true, 3, {}}, "no hint stroke"},
        {"no metadata", "Glass|0 -3 0 1 1|", true, {true, 3, {}}, "no Metadata"},
        {"no prover", std::string(HINTED) + "Glass|0 -3 0 1 1|", false, {true, 3, {}}, "no automatic player"},
    };
    for (const Case& c : cases) {
        Write("the level as it was");
        view->Setup(controller, file, "Main", 61);
        for (eng::Transform* child : controller->transform().children()) eng::World::Get().DestroyImmediate(&child->gameObject());
        controller->Deserialize(c.level);
        prover.proof = c.proof;
        if (!c.installed) LevelProver::Uninstall(&prover);
        Key(SDLK_s);
        LevelProver::Install(&prover);
        EXPECT_EQ(Saved(), "the level as it was") << c.name;
        EXPECT_EQ(view->status().rfind("Not saved: ", 0), 0u) << c.name << ": " << view->status();
        EXPECT_NE(view->status().find(c.reason), std::string::npos) << c.name << ": " << view->status();
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".saving")) << c.name;
    }
    prover.proof = {true, 3, {}};
    EXPECT_TRUE(view->Save());
    EXPECT_EQ(Saved(), controller->Serialize());
    EXPECT_EQ(view->status().rfind("Saved", 0), 0u) << view->status();
}

// The level is written beside the old one and then renamed over it: a reader of the old file (or
// a crash half-way through the write) never sees half a level.
TEST_F(DesignViewTest, SavingWritesANewFileAndRenamesItOverTheOld)
{
    controller->Deserialize(std::string(HINTED) + "Glass|0 -3 0 1 1|");
    Write("the level as it was");
    std::ifstream reader(file, std::ios::binary);
    ASSERT_TRUE(view->Save());
    std::stringstream old;
    old << reader.rdbuf();
    EXPECT_EQ(old.str(), "the level as it was") << "the old file was written over in place";
    EXPECT_EQ(Saved(), controller->Serialize());

    // When the new file cannot be written the old one stays whole.
    Write("the level as it was");
    std::filesystem::create_directory(file.string() + ".saving");
    EXPECT_FALSE(view->Save());
    EXPECT_EQ(Saved(), "the level as it was");
    EXPECT_EQ(view->status().rfind("Not saved", 0), 0u) << view->status();
}

} // namespace
} // namespace leveltest
