/*
 * These tests drive the level editor with queued pointer, key, wheel and text events and compare
 * the level it serializes. The fixture builds a camera, a controller and the editor view with time
 * stopped; a helper queues an event and runs a frame, so that the view sees it. Because an edit
 * should change the serialized text and an undo should restore it, that text is the yardstick
 * throughout. Saving asks an installed prover first, and a scripted one stands in for it here, so
 * a test decides whether a level counts as won.
 */
#include <SDL.h>

#include <fstream>
#include <sstream>

#include "LevelFixture.h"
#include "level/Pipe.h"
#include "level/Metadata.h"
#include "level/design/DesignView.h"
#include "level/design/LevelProver.h"
#include "platform/render/Graphics.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"

namespace leveltest {
namespace {

// Stands in for the automatic player: says what it is told to and remembers what it was shown.
class ScriptedProver : public LevelProver {
public:
    // The arguments are kept so that a test can check that the level judged is the level written.
    // The answer is whatever the test last put in proof.
    LevelProof Prove(const std::string& game, int level, const std::string& levelText) override
    {
        shownGame = game;
        shownLevel = level;
        shown = levelText;
        return proof;
    }
    // The default is a win with three stars and no reason, so a save passes the prover unless a
    // test asks for something else.
    LevelProof proof{true, 3, {}};
    std::string shownGame;
    int shownLevel = 0;
    std::string shown;
};

// This is one Metadata record with an ink budget of 15 and a single hint of two points. It ends
// with a separator, so further records can be appended to it directly.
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
        // Stopped time keeps bodies from falling while a level is edited. Transforms still have to
        // reach the physics without a simulation step, because an item is picked where it has just
        // been moved to.
        eng::Time::timeScale = 0.0f;
        eng::Physics2D::autoSyncTransforms = true;
        controller = MakeController();
        file = m_Dir.path() / "level_1";
        view = controller->gameObject().AddComponent<DesignView>();
        view->Setup(controller, file, "Main", 61);
        // The prover is a member of this fixture, so it has to be uninstalled again in TearDown
        // before the fixture is destroyed.
        LevelProver::Install(&prover);
    }
    void TearDown() override
    {
        LevelProver::Uninstall(&prover);
        eng::World::Get().RemoveSystem(&eng::InputSystem::Get());
        eng::Input::Reset();
        LevelTest::TearDown();
    }
    // The position is given in world units and converted with the camera as it is now, so after a
    // pan or a zoom the same point still hits the same item.
    void Pointer(eng::Input::PointerAction action, eng::Vec2 world)
    {
        eng::Input::QueuePointer(action, camera->WorldToScreenPoint(world));
        Frame(1.0f / 60.0f);
    }
    // Press and release fall in separate frames, so that pressing the same key twice is seen as
    // two presses. The three backspaces in a row further down depend on that.
    void Key(int key)
    {
        eng::Input::QueueKey(key, true);
        Frame(1.0f / 60.0f);
        eng::Input::QueueKey(key, false);
        Frame(1.0f / 60.0f);
    }
    // A press at `from`, moves in even steps and a release at `to`, in screen pixels.
    void ScreenDrag(eng::Vec2 from, eng::Vec2 to, int steps = 4)
    {
        eng::Input::QueuePointer(eng::Input::PointerAction::Down, from);
        Frame(1.0f / 60.0f);
        // The count starts at 1 and reaches steps, so the last move lands exactly on the target:
        // with 4 steps the moves are at 0.25, 0.5, 0.75 and 1.
        for (int i = 1; i <= steps; ++i) {
            eng::Input::QueuePointer(eng::Input::PointerAction::Move, eng::Vec2::Lerp(from, to, float(i) / float(steps)));
            Frame(1.0f / 60.0f);
        }
        eng::Input::QueuePointer(eng::Input::PointerAction::Up, to);
        Frame(1.0f / 60.0f);
    }
    // With zero steps the loop in ScreenDrag does not run, so nothing is divided by zero and the
    // view sees a press and a release with no move between them.
    void Click(eng::Vec2 screen) { ScreenDrag(screen, screen, 0); }
    // The middle of field row `row` of the side panel.
    eng::Vec2 FieldRow(size_t row) const
    {
        float width = float(eng::Graphics::outputSize().width);
        // The panel lies along the right edge, so its middle is half a panel width in from there.
        // Two rows stand above the first field: field 0 covers 2 to 3 row heights and its middle
        // is at 2.5.
        return {width - DesignView::PANEL_WIDTH * 0.5f, DesignView::ROW_HEIGHT * (2.5f + float(row))};
    }
    // Text arrives as its own kind of event, apart from key presses, so typing does not by itself
    // press the editor's shortcut keys.
    void Type(const std::string& text)
    {
        eng::Input::QueueText(text);
        Frame(1.0f / 60.0f);
    }
    // A missing file gives an empty string. Tests that must tell a missing file from an empty one
    // ask the file system instead.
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
        // The name has to start with the kind, so items numbered or extended after it match too.
        // Asking for a short kind can therefore find a longer one: Board would also match a
        // BoardStatic that comes earlier.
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
    // Children stand in the order of the records: 0 is the Metadata and 1 is the frog.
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
    // The file holds exactly what the controller serializes, with nothing added by the save.
    EXPECT_EQ(saved, controller->Serialize());
    // The name with this ending is the temporary one used while writing; after a good save it must
    // be gone.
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
    // Ten drops at 0.05 s apart take about half a second, so one second is enough for the pipe to
    // run dry at exactly 10.
    Frames(60, 1.0f / 60.0f);
    EXPECT_EQ(WaterDrop::Count(), 10);
    // A level in play is not saved over the file.
    Key(SDLK_s);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(DesignViewTest, ANewLevelStartsWithItsMetadataAndTheDefaultBudget)
{
    // The empty level is a real record and not an empty text, since a level without Metadata has
    // nowhere to keep its budget or hints. Serializing it must give the same text back.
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
    // The camera is moved away from the origin, so an item added at the middle of the view cannot
    // be confused with one added at the world's zero point.
    camera->transform().SetPosition({1.0f, 2.0f});
    Frames(2, 1.0f / 60.0f);
    std::vector<std::string> levels{controller->Serialize()};
    // The list starts with the untouched level and grows by one text per edit. The check against
    // the last entry matters because an edit without effect would make the undo count below wrong.
    auto after = [&](const char* what) {
        std::string now = controller->Serialize();
        EXPECT_NE(now, levels.back()) << what << " changed nothing";
        levels.push_back(now);
    };

    // A click on the palette's first row adds that kind at the middle of the view.
    const std::string kind = DesignView::PaletteKinds().front();
    // The palette is at the left edge, with one row above its first kind, so the middle of that
    // kind's row is at 1.5 row heights.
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
    // The argument is the new position, not an offset. The edits up to the duplicate all work on
    // the board, because AddItem selects what it adds.
    view->MoveSelected({-2.0f, -3.0f});
    after("move");
    Key(SDLK_q);
    EXPECT_NEAR(view->selected()->transform().rotation(), DesignView::ROTATE_STEP, 1e-3f);
    after("rotate");
    // The bracket key changes the scale by a tenth, from 1 to 1.1.
    Key(SDLK_RIGHTBRACKET);
    EXPECT_NEAR(view->selected()->transform().localScale().x, 1.1f, 1e-4f);
    after("scale");
    auto fields = view->Fields();
    ASSERT_FALSE(fields.empty());
    EXPECT_EQ(fields[0].path, "size.x");
    ASSERT_TRUE(view->SetField(0, "2.5"));
    EXPECT_EQ(view->Fields()[0].value, "2.5");
    after("set a field");
    // Ctrl goes down in the same frame as D and is released one frame after it, so D is seen with
    // Ctrl held.
    eng::Input::QueueKey(SDLK_LCTRL, true);
    Key(SDLK_d);
    eng::Input::QueueKey(SDLK_LCTRL, false);
    Frame(1.0f / 60.0f);
    // The board stands at x = -2 and its copy half a unit to the right, at -1.5. The copy becomes
    // the selection, so Delete removes it and not the original.
    EXPECT_NEAR(view->selected()->transform().position().x, -1.5f, 1e-4f) << "the copy sits beside the original";
    after("duplicate");
    Key(SDLK_DELETE);
    EXPECT_EQ(view->selected(), nullptr);
    after("delete");

    // There are eight edits and nine texts. The loop undoes from entry 8 down to entry 0, and the
    // ninth undo has to report that nothing is left.
    for (size_t i = levels.size() - 1; i > 0; --i) {
        ASSERT_TRUE(view->Undo());
        EXPECT_EQ(controller->Serialize(), levels[i - 1]) << "undo to step " << i - 1;
    }
    EXPECT_FALSE(view->Undo());
    // Redo walks the same list forwards, so each step is compared in both directions against the
    // same text.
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
    // The x of 0.1234 lies off the grid, so a click that wrongly snapped or rewrote the item would
    // show in the serialized text.
    controller->Deserialize(R"(BoardStatic|0.1234 0 0 1 1|{"size":{"x":2.0,"y":0.4}})");
    Frames(2, 1.0f / 60.0f);
    std::string before = controller->Serialize();
    // A click that does not move selects and leaves the item where it is.
    Pointer(eng::Input::PointerAction::Down, {0.1f, 0.0f});
    Pointer(eng::Input::PointerAction::Up, {0.1f, 0.0f});
    ASSERT_NE(view->selected(), nullptr);
    EXPECT_EQ(controller->Serialize(), before);
    // Selecting is not an edit, so the click must not leave a step that would undo nothing.
    EXPECT_FALSE(view->Undo());
    eng::Input::QueueKey(SDLK_g, true);
    Pointer(eng::Input::PointerAction::Down, {0.1f, 0.0f});
    Pointer(eng::Input::PointerAction::Move, {0.8f, 0.6f});
    Pointer(eng::Input::PointerAction::Move, {1.4f, 1.3f});
    Pointer(eng::Input::PointerAction::Up, {1.4f, 1.3f});
    eng::Vec2 p = controller->transform().GetChild(0)->position();
    // The grip is 0.0234 to the left of the centre, so the drag ends at about (1.42, 1.3) before
    // snapping. Rounded to steps of 0.5, both coordinates become 1.5.
    EXPECT_NEAR(p.x, 1.5f, 1e-4f);
    EXPECT_NEAR(p.y, 1.5f, 1e-4f);
    // Two moves and a release make up the drag, yet a single undo must bring back the starting
    // text.
    ASSERT_TRUE(view->Undo());
    EXPECT_EQ(controller->Serialize(), before);
}

TEST_F(DesignViewTest, AFieldValueTheItemRefusesLeavesTheLevelAsItWas)
{
    controller->Deserialize(R"(BoardStatic|0 0 0 1 1|{"size":{"x":2.0,"y":0.4}})");
    Frames(2, 1.0f / 60.0f);
    view->Select(First("BoardStatic"));
    std::string before = controller->Serialize();
    // The values cover zero, a negative size, a text where a number belongs and a number far too
    // large.
    struct Case {
        const char* value;
    } cases[] = {{"0"}, {"-3"}, {"\"wide\""}, {"1e30"}};
    for (const Case& c : cases) {
        EXPECT_FALSE(view->SetField(0, c.value)) << c.value;
        EXPECT_EQ(controller->Serialize(), before) << c.value;
        // The message has to name the field, as that is how the user learns which value was turned
        // down.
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
    // Eight moves of (0.5, -0.25) lead from (-2, 3) to (2, 1), where the pointer is released.
    for (int i = 1; i <= 8; ++i) Pointer(eng::Input::PointerAction::Move, {-2.0f + 0.5f * float(i), 3.0f - 0.25f * float(i)});
    Pointer(eng::Input::PointerAction::Up, {2.0f, 1.0f});
    const auto& hints = controller->metadata()->data.hints;
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_NEAR(hints[0].position.x, -2.0f, 0.01f);
    EXPECT_NEAR(hints[0].position.y, 3.0f, 0.01f);
    // The points are stored relative to the hint's position, which is where the stroke began. The
    // first is therefore exactly zero and the last is (2, 1) - (-2, 3) = (4, -2).
    EXPECT_EQ(hints[0].points.front(), eng::Vec2(0.0f, 0.0f));
    EXPECT_NEAR(hints[0].points.back().x, 4.0f, 0.01f);
    EXPECT_NEAR(hints[0].points.back().y, -2.0f, 0.01f);
    // The stroke has nine places, but the test asks for five or more, so close points may be left
    // out as long as the line keeps its shape.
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
    // The first click is on empty ground and the second is on the board, 0.2 to the right of its
    // origin. In hint mode neither may select or move an item.
    for (eng::Vec2 at : {eng::Vec2{-3.0f, 3.0f}, eng::Vec2{1.2f, -2.0f}}) {
        Pointer(eng::Input::PointerAction::Down, at);
        Pointer(eng::Input::PointerAction::Up, at);
    }
    const auto& hints = controller->metadata()->data.hints;
    ASSERT_EQ(hints.size(), 1u) << "the click on empty ground adds nothing";
    // The hint sits where the click was, at x = 1.2, and not at the board's origin at x = 1.
    EXPECT_NEAR(hints[0].position.x, 1.2f, 0.01f);
    EXPECT_NEAR(hints[0].position.y, -2.0f, 0.01f);
    // A tap is stored as a stroke with the single point zero, which is what tells it from a drawn
    // line.
    EXPECT_EQ(hints[0].points, std::vector<eng::Vec2>{eng::Vec2(0.0f, 0.0f)});
    EXPECT_TRUE(board->gameObject().activeInHierarchy()) << "the editor's click removes nothing";
}

TEST_F(DesignViewTest, PlayTestingAndComingBackRestoresTheUnsavedEditsExactly)
{
    controller->Deserialize(std::string(HINTED) + R"(Pipe|0 5 0 1 1|{"direction":2,"velocity":3.0,"spawnRadius":0.1,"waterInterval":0.05,"waterCount":10}|Ball1|0 2 0 1 1|)");
    Frames(2, 1.0f / 60.0f);
    view->Select(First("Ball1"));
    view->MoveSelected({1.0f, 3.0f});
    // The text is taken after the move and before play, so it holds an edit that exists in no
    // file. Leaving play has to restore this text and not the level as it was first loaded.
    std::string edited = controller->Serialize();
    Key(SDLK_p);
    Frames(90, 1.0f / 60.0f);
    ASSERT_GT(WaterDrop::Count(), 0);
    // This guards the test itself: if nothing had moved in play, the restored text below would
    // prove nothing.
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
        // This is the part of the status that has to appear. For one star the text includes the
        // semicolon, so that a plural form would not match.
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
        // The file gets a text that no save would produce, so any write to it shows.
        Write("the level as it was");
        view->Setup(controller, file, "Main", 61);
        for (eng::Transform* child : controller->transform().children()) eng::World::Get().DestroyImmediate(&child->gameObject());
        controller->Deserialize(c.level);
        prover.proof = c.proof;
        // The prover is taken away just for the key press and installed again straight after it,
        // so the following code finds it in place whatever the case did.
        if (!c.installed) LevelProver::Uninstall(&prover);
        Key(SDLK_s);
        LevelProver::Install(&prover);
        EXPECT_EQ(Saved(), "the level as it was") << c.name;
        EXPECT_EQ(view->status().rfind("Not saved: ", 0), 0u) << c.name << ": " << view->status();
        EXPECT_NE(view->status().find(c.reason), std::string::npos) << c.name << ": " << view->status();
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".saving")) << c.name;
    }
    prover.proof = {true, 3, {}};
    // The last case left a level with a hint that was refused for want of a prover alone. With one
    // installed and three stars reported, the same level is written.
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
    // The old file is opened before the save. A stream that is already open stays with the old
    // file when another is renamed over its name, so it reads the new text only if the save wrote
    // in place.
    std::ifstream reader(file, std::ios::binary);
    ASSERT_TRUE(view->Save());
    std::stringstream old;
    old << reader.rdbuf();
    EXPECT_EQ(old.str(), "the level as it was") << "the old file was written over in place";
    EXPECT_EQ(Saved(), controller->Serialize());

    // When the new file cannot be written the old one stays whole.
    Write("the level as it was");
    // A folder with the temporary file's name makes it impossible to open that file for writing,
    // which forces the save to fail before the rename.
    std::filesystem::create_directory(file.string() + ".saving");
    EXPECT_FALSE(view->Save());
    EXPECT_EQ(Saved(), "the level as it was");
    EXPECT_EQ(view->status().rfind("Not saved", 0), 0u) << view->status();
}

// Dragging the round handle turns the selection about its origin, the square one scales it; the
// snap key lands on whole steps. However many frames the drag takes, it is one undo step.
TEST_F(DesignViewTest, AHandleDragTurnsOrScalesTheSelectionInOneUndoStep)
{
    using Handle = DesignView::Handle;
    struct Case {
        const char* name;
        Handle handle;
        float angle; // degrees, where the pointer ends about the item's origin (0 is to the right)
        float reach; // times the handle's distance
        bool snap;
        // The round handle starts straight above the origin, at 90 degrees, so the turn is the end
        // angle less 90: 180 gives 90, and 80 gives -10, which is stored as 350. With the snap key
        // 98 gives 8, which goes to 15.
        float rotation;
        // The scale is the pointer's final distance over its first one, so the angle does not
        // matter: 30 degrees at 0.73 times the distance gives 0.73. With the snap key 1.53 goes to
        // 1.5, and a distance of 0 stops at the least scale.
        float scale;
    } cases[] = {
        {"a quarter turn", Handle::Rotate, 180.0f, 1.0f, false, 90.0f, 1.0f},
        {"a clockwise nudge", Handle::Rotate, 80.0f, 1.3f, false, 350.0f, 1.0f},
        {"a nudge snapped", Handle::Rotate, 98.0f, 1.0f, true, 15.0f, 1.0f},
        {"twice the size", Handle::Scale, 45.0f, 2.0f, false, 0.0f, 2.0f},
        {"a bit smaller", Handle::Scale, 30.0f, 0.73f, false, 0.0f, 0.73f},
        {"scale snapped", Handle::Scale, 45.0f, 1.53f, true, 0.0f, 1.5f},
        {"no smaller than the least", Handle::Scale, 45.0f, 0.0f, false, 0.0f, DesignView::MIN_HANDLE_SCALE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (eng::Transform* child : controller->transform().children()) eng::World::Get().DestroyImmediate(&child->gameObject());
        controller->Deserialize(R"(BoardStatic|1 -2 0 1 1|{"size":{"x":2.0,"y":0.4}})");
        Frames(2, 1.0f / 60.0f);
        view->Setup(controller, file, "Main", 61);
        view->Select(First("BoardStatic"));
        std::string before = controller->Serialize();
        // The position is optional, because a handle exists only where it applies; without a value
        // there would be nothing to grab.
        std::optional<eng::Vec2> grab = view->HandlePosition(c.handle);
        ASSERT_TRUE(grab.has_value());
        eng::Vec2 origin = camera->WorldToScreenPoint(eng::Vec2{1.0f, -2.0f});
        float distance = (*grab - origin).Length();
        EXPECT_NEAR(distance, DesignView::HANDLE_DISTANCE, 0.5f);
        // Screen y points down.
        float r = c.angle * 3.14159265f / 180.0f;
        // The sine is negated so that 90 degrees points up on the screen: the target is then
        // straight above the origin, at a smaller y.
        eng::Vec2 to = origin + eng::Vec2{std::cos(r), -std::sin(r)} * (distance * c.reach);
        // The snap key is held for the whole drag and released after the pointer is up, so the
        // final position is snapped too.
        if (c.snap) eng::Input::QueueKey(SDLK_g, true);
        ScreenDrag(*grab, to, 6);
        if (c.snap) eng::Input::QueueKey(SDLK_g, false);
        Frame(1.0f / 60.0f);
        eng::Transform& t = First("BoardStatic")->transform();
        EXPECT_NEAR(t.rotation(), c.rotation, 0.6f);
        EXPECT_NEAR(t.localScale().x, c.scale, 0.011f);
        EXPECT_NEAR(t.localScale().y, c.scale, 0.011f);
        EXPECT_NEAR(t.position().x, 1.0f, 1e-4f) << "a handle does not move the item";
        if (c.snap) {
            // The snapped scale is compared exactly, not within a tolerance, since this number
            // ends up in the level text.
            EXPECT_EQ(t.localScale().x, c.scale) << "a snapped scale is a whole step";
        }
        ASSERT_TRUE(view->Undo());
        EXPECT_EQ(controller->Serialize(), before);
        EXPECT_FALSE(view->Undo()) << "the drag was more than one step";
    }
}

// The diamond on a pinned item moves its pin: the item's origin goes with the pointer and its
// body stays where it was (a board hangs at -pivot, a shape at +pivot; both turned and scaled).
TEST_F(DesignViewTest, DraggingThePinMovesItAndLeavesTheBodyInPlace)
{
    struct Case {
        const char* record;
        eng::Vec2 to; // world
    } cases[] = {
        {R"(PinBoard1|0 0 0 1 1|{"mass":1.0,"size":{"x":3.0,"y":0.4},"pivot":{"x":0.0,"y":0.0}})", {1.0f, 0.0f}},
        {R"(PinBoard1|0 0 90 2 2|{"mass":1.0,"size":{"x":3.0,"y":0.4},"pivot":{"x":0.5,"y":0.0}})", {0.0f, 1.5f}},
        {R"(PinShape1|0 0 30 1 1|{"mass":1.0,"pivot":{"x":0.5,"y":0.5}})", {-0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        for (eng::Transform* child : controller->transform().children()) eng::World::Get().DestroyImmediate(&child->gameObject());
        controller->Deserialize(c.record);
        Frames(2, 1.0f / 60.0f);
        view->Setup(controller, file, "Main", 61);
        Item* item = controller->transform().GetChild(0)->gameObject().GetComponent<Item>();
        ASSERT_NE(item, nullptr);
        view->Select(item);
        ASSERT_GT(item->transform().childCount(), 0);
        // The body is the item's first child and the item's own origin is the pin. Its world
        // position is noted before the drag, because its local position has to change when the pin
        // moves.
        eng::Vec2 body = item->transform().GetChild(0)->position();
        std::string before = controller->Serialize();
        std::optional<eng::Vec2> pin = view->HandlePosition(DesignView::Handle::Pivot);
        ASSERT_TRUE(pin.has_value());
        // The drag starts at the diamond itself, so the pin has no grip offset and should end
        // right at the target.
        ScreenDrag(*pin, camera->WorldToScreenPoint(c.to), 5);
        EXPECT_NEAR(item->transform().position().x, c.to.x, 0.02f);
        EXPECT_NEAR(item->transform().position().y, c.to.y, 0.02f);
        eng::Vec2 now = item->transform().GetChild(0)->position();
        EXPECT_NEAR(now.x, body.x, 0.03f);
        EXPECT_NEAR(now.y, body.y, 0.03f);
        // The body looks unmoved, so the text is checked as well to make sure that the pin was
        // really moved and is saved.
        EXPECT_NE(controller->Serialize(), before);
        ASSERT_TRUE(view->Undo());
        EXPECT_EQ(controller->Serialize(), before);
        EXPECT_FALSE(view->Undo());
    }
    // Items without a pin have no diamond.
    view->Select(nullptr);
    view->AddItem("BoardStatic");
    EXPECT_FALSE(view->HandlePosition(DesignView::Handle::Pivot).has_value());
    // The board is selected and does have handles, so the missing diamond is due to its kind and
    // not to an empty selection.
    EXPECT_TRUE(view->HandlePosition(DesignView::Handle::Rotate).has_value());
}

// A click on a field starts typing; Enter applies what was typed through the level reader's
// checks. A value it would skip is refused with its reason and stays typed; Esc drops it.
TEST_F(DesignViewTest, ATypedFieldValueIsAppliedOrRefusedWithTheReason)
{
    // The Metadata is loaded along with the board because the last part of this test edits its ink
    // budget.
    controller->Deserialize(std::string(HINTED) + R"(BoardStatic|0 0 0 1 1|{"size":{"x":2.0,"y":0.4}})");
    Frames(2, 1.0f / 60.0f);
    view->Select(First("BoardStatic"));
    std::string before = controller->Serialize();
    struct Case {
        const char* typed;
        const char* reason;
    } refused[] = {
        {"0", "0 is not within 0.001 to 100"},
        {"100.5", "is not within 0.001 to 100"},
        {"1e30", "out of range"},
        {"sixty", "takes a number"},
        {"", "takes a number"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.typed);
        Click(FieldRow(0));
        ASSERT_TRUE(view->typing());
        EXPECT_EQ(view->typed(), "2.0") << "typing starts from the value";
        // Three presses clear the three characters of 2.0. The field must be allowed to become
        // empty while typing, since it is judged only on Enter.
        Key(SDLK_BACKSPACE);
        Key(SDLK_BACKSPACE);
        Key(SDLK_BACKSPACE);
        EXPECT_EQ(view->typed(), "");
        // The letters are the value's, not the editor's keys (Q turns, S saves).
        eng::Input::QueueKey(c.typed[0] ? SDL_Keycode(c.typed[0]) : SDL_Keycode(SDLK_SPACE), true);
        Type(c.typed);
        eng::Input::QueueKey(c.typed[0] ? SDL_Keycode(c.typed[0]) : SDL_Keycode(SDLK_SPACE), false);
        Key(SDLK_RETURN);
        EXPECT_TRUE(view->typing()) << "a refused value stays to be put right";
        EXPECT_EQ(view->typed(), c.typed);
        EXPECT_NE(view->status().find("size.x"), std::string::npos) << view->status();
        EXPECT_NE(view->status().find(c.reason), std::string::npos) << view->status();
        EXPECT_EQ(controller->Serialize(), before);
        // Esc ends the typing without applying anything, so the next pass can click the same field
        // and start from 2.0 again.
        Key(SDLK_ESCAPE);
        EXPECT_FALSE(view->typing());
        EXPECT_EQ(controller->Serialize(), before);
    }
    EXPECT_FALSE(view->Undo()) << "a refused value is no step";
    EXPECT_FALSE(std::filesystem::exists(file)) << "an S typed into a field does not save";

    // This is the accepted case: 0.4 is cleared with three presses, 0.75 is typed and Enter
    // applies it and closes the field.
    Click(FieldRow(1));
    Key(SDLK_BACKSPACE);
    Key(SDLK_BACKSPACE);
    Key(SDLK_BACKSPACE);
    Type("0.75");
    Key(SDLK_RETURN);
    EXPECT_FALSE(view->typing());
    EXPECT_EQ(view->Fields()[1].value, "0.75") << "size.y";
    EXPECT_EQ(view->selected(), First("BoardStatic")) << "the selection stays";

    // A text (a board's label) is typed without quotes and written as a text, quotes and all.
    ASSERT_NE(view->AddItem("Board"), nullptr);
    ASSERT_EQ(view->Fields().size(), 3u);
    ASSERT_EQ(view->Fields()[2].path, "customData");
    Click(FieldRow(2));
    ASSERT_TRUE(view->typing());
    EXPECT_EQ(view->typed(), "");
    Type("Tap \"me\" 1st");
    Key(SDLK_RETURN);
    EXPECT_FALSE(view->typing()) << view->status();
    // The field's value is JSON, so the inner quotes are escaped and the whole is put in quotes.
    // What the user types and sees again on the next click is the plain text.
    EXPECT_EQ(view->Fields()[2].value, R"("Tap \"me\" 1st")");
    Click(FieldRow(2));
    EXPECT_EQ(view->typed(), "Tap \"me\" 1st");
    Key(SDLK_ESCAPE);
    // A label that reads as a number (the order of a tapped board) is still a text.
    Click(FieldRow(2));
    // The label Tap "me" 1st has twelve characters, so twelve presses empty it.
    for (int i = 0; i < 12; ++i) Key(SDLK_BACKSPACE);
    Type("2");
    Key(SDLK_RETURN);
    EXPECT_FALSE(view->typing()) << view->status();
    // The quotes around the 2 matter: the field's type decides how the input is read, not what the
    // input looks like.
    EXPECT_EQ(view->Fields()[2].value, R"("2")");
    view->DeleteSelected();

    // With nothing selected the panel holds the level's own fields: the ink budget.
    Click(camera->WorldToScreenPoint(eng::Vec2{3.0f, 6.0f}));
    ASSERT_EQ(view->selected(), nullptr);
    ASSERT_FALSE(view->Fields().empty());
    EXPECT_EQ(view->Fields()[0].path, "ink");
    Click(FieldRow(0));
    // Four presses are needed here, for the four characters of 15.0.
    Key(SDLK_BACKSPACE);
    Key(SDLK_BACKSPACE);
    Key(SDLK_BACKSPACE);
    Key(SDLK_BACKSPACE);
    Type("22");
    Key(SDLK_RETURN);
    EXPECT_EQ(controller->metadata()->data.ink, 22.0f);
    EXPECT_EQ(view->selected(), nullptr);
    // Edits to the level's own fields go through the same history as edits to items, so one undo
    // returns the ink from 22 to 15.
    ASSERT_TRUE(view->Undo());
    EXPECT_EQ(controller->metadata()->data.ink, 15.0f);
}

// The wheel zooms about the pointer: the world point under it stays under it. The middle button,
// or Space with the left button, drags the view; 0 brings back the opening view.
TEST_F(DesignViewTest, ZoomKeepsThePointUnderThePointerAndPanningFollowsIt)
{
    controller->Deserialize(R"(BoardStatic|0 0 0 1 1|{"size":{"x":2.0,"y":0.4}})");
    Frames(2, 1.0f / 60.0f);
    const float home = camera->orthographicSize();
    struct Case {
        eng::Vec2 screen;
        float wheel;
    } cases[] = {{{400.0f, 200.0f}, 1.0f}, {{100.0f, 800.0f}, 3.0f}, {{270.0f, 480.0f}, -2.0f}, {{500.0f, 900.0f}, -1.0f}};
    for (const Case& c : cases) {
        // The pointer is moved first and a frame is run, so the wheel turns about a known point.
        // The world point under it is noted before the zoom for comparison.
        eng::Input::QueuePointer(eng::Input::PointerAction::Move, c.screen);
        Frame(1.0f / 60.0f);
        eng::Vec2 under = camera->ScreenToWorldPoint(c.screen);
        float size = camera->orthographicSize();
        eng::Input::QueueWheel(c.wheel);
        Frame(1.0f / 60.0f);
        // One notch divides the view size by the zoom step, three notches by its cube, and a wheel
        // of -2 multiplies it by the square. A smaller size means a closer view.
        EXPECT_NEAR(camera->orthographicSize(), size / std::pow(DesignView::ZOOM_STEP, c.wheel), 1e-3f);
        eng::Vec2 now = camera->ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(now.x, under.x, 1e-3f) << c.wheel;
        EXPECT_NEAR(now.y, under.y, 1e-3f) << c.wheel;
    }
    // Zooming out stops at the widest view.
    eng::Input::QueueWheel(-100.0f);
    Frame(1.0f / 60.0f);
    EXPECT_EQ(camera->orthographicSize(), DesignView::MAX_VIEW_SIZE);

    std::string level = controller->Serialize();
    for (bool middle : {true, false}) {
        SCOPED_TRACE(middle ? "middle button" : "space");
        // The drag starts on the board on purpose: a left drag there would normally move it, so
        // this shows that panning comes before picking.
        eng::Vec2 from = camera->WorldToScreenPoint(eng::Vec2{0.0f, 0.0f}); // on the board
        eng::Vec2 to = from + eng::Vec2{-60.0f, 35.0f};
        if (middle) {
            eng::Input::QueuePointer(eng::Input::PointerAction::Move, from);
            Frame(1.0f / 60.0f);
            eng::Input::QueueMiddleButton(true);
            // This loop starts at 0, which repeats the starting point with the button down and
            // gives the view a place to measure the drag from.
            for (int i = 0; i <= 5; ++i) {
                eng::Input::QueuePointer(eng::Input::PointerAction::Move, eng::Vec2::Lerp(from, to, float(i) / 5.0f));
                Frame(1.0f / 60.0f);
            }
            eng::Input::QueueMiddleButton(false);
        } else {
            eng::Input::QueueKey(SDLK_SPACE, true);
            ScreenDrag(from, to, 5);
            eng::Input::QueueKey(SDLK_SPACE, false);
        }
        Frame(1.0f / 60.0f);
        // The drag began over world (0, 0), so after it that same world point must lie under the
        // pointer's last position.
        eng::Vec2 grabbed = camera->ScreenToWorldPoint(to);
        EXPECT_NEAR(grabbed.x, 0.0f, 1e-3f) << "the world point grabbed follows the pointer";
        EXPECT_NEAR(grabbed.y, 0.0f, 1e-3f);
        EXPECT_EQ(controller->Serialize(), level) << "panning moves no item";
        EXPECT_EQ(view->selected(), nullptr);
    }
    Key(SDLK_0);
    // Both the size and the position must return exactly, although the view was zoomed six times
    // in effect and panned twice since it was opened.
    EXPECT_EQ(camera->orthographicSize(), home);
    EXPECT_EQ(camera->transform().position(), eng::Vec2(0.0f, 0.0f));
}

// Saving a level past the game's last one raises the count beside it, but only when every level
// in between exists: a missing one would be a hole in the chapter grid.
TEST_F(DesignViewTest, SavingPastTheLastLevelRaisesTheCountOnlyWithoutAGap)
{
    struct Case {
        const char* name;
        const char* count;
        // This number may differ from the count in the file. With a count of 3 and files up to 4,
        // level 5 leaves no gap, because the check goes by the files that exist and not by the
        // count.
        int existing; // levels 1..existing have files
        int level;
        bool saved;
        // A raised count is written with a line end, even if there was none before. An unchanged
        // one keeps its bytes, which is why both 3 and 3 with a line end appear here.
        const char* countAfter;
        const char* reason;
    } cases[] = {
        {"the next level", "3\n", 3, 4, true, "4\n", "the game now has 4 levels"},
        {"after one not yet counted", "3", 4, 5, true, "5\n", "the game now has 5 levels"},
        {"an old level", "3", 3, 2, true, "3", "Saved level_2"},
        {"the last level", "3", 3, 3, true, "3", "Saved level_3"},
        {"a gap", "3\n", 3, 5, false, "3\n", "level 4 does not exist; the game has 3 levels and a gap would break the chapter grid"},
        {"a gap further down", "2", 3, 6, false, "2", "level 4 does not exist"},
        {"an unreadable count", "many", 3, 4, false, "many", "count holds no level count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, so level files from one case cannot fill a gap in the
        // next.
        testsupport::TempDir folder;
        std::filesystem::path countFile = folder.path() / "count";
        std::ofstream(countFile, std::ios::binary) << c.count;
        for (int n = 1; n <= c.existing; ++n) std::ofstream(folder.path() / ("level_" + std::to_string(n))) << "an old level";
        std::filesystem::path level = folder.path() / ("level_" + std::to_string(c.level));
        for (eng::Transform* child : controller->transform().children()) eng::World::Get().DestroyImmediate(&child->gameObject());
        controller->Deserialize(std::string(HINTED) + "Glass|0 -3 0 1 1|");
        // Setup tells the view the path and the number separately; the count file is then looked
        // for in the folder of that path.
        view->Setup(controller, level, "Main", c.level);
        EXPECT_EQ(view->Save(), c.saved) << view->status();
        EXPECT_NE(view->status().find(c.reason), std::string::npos) << view->status();
        std::ifstream in(countFile, std::ios::binary);
        std::stringstream count;
        count << in.rdbuf();
        EXPECT_EQ(count.str(), c.countAfter);
        std::ifstream written(level, std::ios::binary);
        std::stringstream text;
        text << written.rdbuf();
        if (c.saved) {
            EXPECT_EQ(text.str(), controller->Serialize());
        } else if (c.level > c.existing) {
            EXPECT_FALSE(std::filesystem::exists(level));
        }
        // Neither the count nor the level files have an extension, so a leftover temporary file
        // would show up by its ending.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            EXPECT_EQ(entry.path().extension(), "") << entry.path() << " left behind";
    }
}

// A new level from nothing: kinds added from the palette land at the middle of the view, on the
// Metadata and on each other; a drag from there moves the one just added.
TEST_F(DesignViewTest, AnItemJustAddedIsTheOneDraggedFromTheMiddle)
{
    controller->Deserialize(DesignView::EmptyLevel());
    Frames(2, 1.0f / 60.0f);
    struct Case {
        const char* kind;
        eng::Vec2 to;
    } cases[] = {{"Pipe", {0.0f, 5.0f}}, {"Glass", {0.0f, -4.0f}}, {"BoardStatic", {2.0f, 1.0f}}};
    const std::vector<std::string>& kinds = DesignView::PaletteKinds();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The row is looked up in the palette's own list, so the test does not depend on its
        // order. An unknown kind gives the list's size, which the next check catches.
        size_t row = size_t(std::find(kinds.begin(), kinds.end(), c.kind) - kinds.begin());
        ASSERT_LT(row, kinds.size());
        Click({20.0f, DesignView::ROW_HEIGHT * (1.5f + float(row))});
        ASSERT_NE(First(c.kind), nullptr);
        // Off the origin by a little, where a shape-less item is still picked.
        Pointer(eng::Input::PointerAction::Down, {0.1f, -0.1f});
        Pointer(eng::Input::PointerAction::Move, c.to * 0.5f);
        // The press was at (0.1, -0.1) from the item's origin, so the release carries the same
        // offset and the origin lands on the target itself.
        Pointer(eng::Input::PointerAction::Move, c.to + eng::Vec2{0.1f, -0.1f});
        Pointer(eng::Input::PointerAction::Up, c.to + eng::Vec2{0.1f, -0.1f});
        EXPECT_NEAR(First(c.kind)->transform().position().x, c.to.x, 0.02f);
        EXPECT_NEAR(First(c.kind)->transform().position().y, c.to.y, 0.02f);
        // The Metadata also lies at the middle and could be picked there; had it been taken
        // instead, it would no longer be at zero.
        EXPECT_EQ(controller->metadata()->transform().position(), eng::Vec2(0.0f, 0.0f)) << "the Metadata stays";
    }
    // Two boards on top of each other: the one added last (selected) goes, whichever of the two
    // the physics lists first.
    Item* older = view->AddItem("BoardStatic");
    Item* newer = view->AddItem("BoardStatic");
    // Both boards lie under this point. The drag goes down by 2 units, so the board that moved is
    // told from the other by its y of -2 against 0.
    Pointer(eng::Input::PointerAction::Down, {0.2f, 0.0f});
    Pointer(eng::Input::PointerAction::Move, {0.2f, -2.0f});
    Pointer(eng::Input::PointerAction::Up, {0.2f, -2.0f});
    EXPECT_NEAR(newer->transform().position().y, -2.0f, 0.02f);
    EXPECT_NEAR(older->transform().position().y, 0.0f, 0.02f);
}

} // namespace
} // namespace leveltest
