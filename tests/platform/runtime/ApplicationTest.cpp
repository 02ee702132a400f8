/*
 * Starts real applications, runs them for a known number of frames and checks timing, drawing,
 * input, logging, exit codes and shutdown. A FrameProbe placed in the scene copies what game code
 * sees during each Update into a record that the test reads later. Tests that use Run add their
 * objects between Start and Run, since Run takes the scene down at its end. World, Input, Time,
 * Graphics and DataFolder are shared by the whole process, so the fixture resets what a test could
 * leave behind. Run returns 0 for success, 1 when start-up fails and 2 when the screenshot cannot
 * be written.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/gfx/Image.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Application.h"
#include "platform/storage/DataFolder.h"
#include "platform/tween/Tweens.h"
#include "support/TempDir.h"
#include "support/EnvironmentSkip.h"

using namespace eng;

namespace {

// What the game code sees each frame. Kept apart from the probe itself: a run of the application
// ends by taking its scene down, and the test reads the record afterwards.
struct ProbeRecord {
    struct Seen {
        // The engine's own counter, which need not begin at a fixed number, so tests compare it
        // with the first recorded value.
        long frame;
        float delta;
        float unscaledDelta;
        bool held, down, up;
        Vec2 position;
    };
    std::vector<Seen> seen;
    // Counts recorded updates from 1, and a negative value means that the probe never asks to
    // quit.
    long quitAtFrame = -1;
    int quitCalls = 0;
};

class FrameProbe : public Component {
public:
    // The row is stored before the quit test, so the current frame is included in the size: with
    // quitAtFrame 4, the fourth Update asks to quit.
    void Update() override
    {
        // The values must follow the order of Seen's fields. The three button states are
        // neighbours of the same type, so swapping two would still compile.
        record->seen.push_back({long(Time::frameCount), Time::deltaTime, Time::unscaledDeltaTime, Input::GetMouseButton(0),
                                Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), Input::mousePosition()});
        if (record->quitAtFrame >= 0 && long(record->seen.size()) == record->quitAtFrame) Input::RequestQuit();
    }
    void OnApplicationQuit() override { ++record->quitCalls; }
    std::shared_ptr<ProbeRecord> record = std::make_shared<ProbeRecord>();
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { World::Get().Reset(); }
    // Runs after the test body, when applications local to it are already gone, and before the
    // temporary folder is removed along with the fixture.
    void TearDown() override
    {
        World::Get().Reset();
        Input::Reset();
        DataFolder::Reset();
    }

    // A headless application as the game's main would make it from the command line.
    Options HeadlessOptions(long frames) const
    {
        Options o;
        o.headless = true;
        // A negative count makes the run endless, which QuitEndsAnEndlessRun relies on.
        o.frames = frames;
        o.dataDir = data.str();
        o.windowWidth = 90;
        o.windowHeight = 160;
        return o;
    }

    // Hands back shared ownership of the record, not the component, so the pointer stays valid
    // after the probe has been destroyed with its scene.
    static std::shared_ptr<ProbeRecord> AddProbe() { return GameObject::Create("probe")->AddComponent<FrameProbe>()->record; }

    static Camera* AddCamera(Color background)
    {
        auto* camera = GameObject::Create("camera")->AddComponent<Camera>();
        camera->SetBackgroundColor(background);
        return camera;
    }

    std::string WriteFile(const std::string& name, const std::string& text) const
    {
        auto path = data.path() / name;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned. Missing folders are not created.
        std::ofstream(path) << text;
        return path.string();
    }

    testsupport::TempDir data;
};

// Headless time is a fixed step and not a measurement, so the deltas are compared exactly. The
// total gets a small tolerance for rounding: ten steps come to about 0.1667 seconds.
TEST_F(ApplicationTest, HeadlessFramesAreExactlyOneSixtiethAndCounted)
{
    auto app = Application::StartHeadlessForTests(data.path(), {90, 160});
    ASSERT_TRUE(app);
    auto probe = AddProbe();
    EXPECT_EQ(app->RunFrames(10), 10);
    EXPECT_EQ(app->frameCount(), 10);
    ASSERT_EQ(probe->seen.size(), 10u);
    for (size_t i = 0; i < probe->seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(probe->seen[i].delta, 1.0f / 60.0f);
        EXPECT_EQ(probe->seen[i].unscaledDelta, 1.0f / 60.0f);
        EXPECT_EQ(probe->seen[i].frame, long(probe->seen[0].frame + long(i)));
    }
    EXPECT_NEAR(Time::unscaledTime, 10.0f / 60.0f, 1e-5f);
    EXPECT_EQ(app->outputSize(), (PixelSize{90, 160}));
}

TEST_F(ApplicationTest, StartsTheWholeEngineAndTakesItDownAgain)
{
    {
        auto app = Application::StartHeadlessForTests(data.path(), {90, 160});
        ASSERT_TRUE(app);
        EXPECT_TRUE(Graphics::available());
        EXPECT_EQ(DataFolder::Get(), data.path());

        // Tweens advance with the frames the application runs.
        float value = 0.0f;
        // The callbacks hold value by reference, so the tween has to finish while value is in
        // scope. A quarter of a second is 15 frames at 1/60, and the 20 frames run leave some to
        // spare.
        Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.25f);
        app->RunFrames(20);
        EXPECT_FLOAT_EQ(value, 1.0f);

        // Drawing reaches the output: the camera's background covers the clear colour.
        AddCamera(Color::FromHex(0x20C040));
        // The camera was added after the last frame was drawn, so one more is needed before the
        // picture can show its background.
        app->RunFrames(1);
        Image frame = app->ReadLastFrame();
        ASSERT_EQ(frame.Width(), 90);
        ASSERT_EQ(frame.Height(), 160);
        EXPECT_EQ(frame.GetPixel(45, 80), (Rgba8{0x20, 0xC0, 0x40, 0xFF}));
    }
    EXPECT_FALSE(Graphics::available());
    // The scene went down with the application, its objects told while the engine still stood
    // (left to the end of the process they would be freed after the services they let go of).
    EXPECT_EQ(World::Get().objectCount(), 0u);
    // Nothing of the finished application runs in the world any more.
    World::Get().Reset();
    auto probe = AddProbe();
    // The world is stepped by hand with no application alive. The probe must still see its one
    // frame, while the count of drawn frames stays put, which shows that the renderer no longer
    // hooks into the world.
    long before = Graphics::framesDrawn;
    World::Get().Frame(1.0f / 60.0f);
    EXPECT_EQ(probe->seen.size(), 1u);
    EXPECT_EQ(Graphics::framesDrawn, before);
}

TEST_F(ApplicationTest, RunStopsAfterTheFramesAndWritesTheLastOneAsPng)
{
    Options o = HeadlessOptions(3);
    o.screenshot = (data.path() / "shots" / "last.png").string();
    std::filesystem::create_directories(data.path() / "shots");
    Application app(o);
    // Started explicitly so that the probe and camera can join the scene first. Run then continues
    // with this started application, and in other tests it does the starting itself.
    ASSERT_TRUE(app.Start());
    auto probe = AddProbe();
    AddCamera(Color::FromHex(0xC03020));
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(probe->seen.size(), 3u);
    // Reaching the frame limit also counts as quitting, so the objects are told once, just as
    // after a request.
    EXPECT_EQ(probe->quitCalls, 1);

    auto png = Image::LoadPNG(*o.screenshot);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->Width(), 90);
    EXPECT_EQ(png->Height(), 160);
    // Two opposite corners and the centre show that the picture is filled to its edges; (89, 159)
    // is the last pixel of 90 by 160. The first entry is spelled as a pair because the element
    // type is deduced from it.
    for (auto [x, y] : {std::pair{0, 0}, {89, 159}, {45, 80}})
        EXPECT_EQ(png->GetPixel(x, y), (Rgba8{0xC0, 0x30, 0x20, 0xFF})) << x << "," << y;
    EXPECT_FALSE(app.started());
}

// A plain file stands where the screenshot's folder should be, so the path cannot be opened. The
// frames themselves run, and the code 2 sets this apart from a failed start.
TEST_F(ApplicationTest, AScreenshotThatCannotBeWrittenIsAFailedRun)
{
    WriteFile("not-a-folder", "x");
    Options o = HeadlessOptions(2);
    o.screenshot = (data.path() / "not-a-folder" / "shot.png").string();
    Application app(o);
    EXPECT_EQ(app.Run(), 2);
}

TEST_F(ApplicationTest, ScriptedInputReachesTheInputStateOnItsFrames)
{
    Options o = HeadlessOptions(8);
    o.inputScript = WriteFile("input.json", R"({ "events": [
        { "frame": 2, "type": "down", "x": 10, "y": 20 },
        { "frame": 4, "type": "move", "x": 30, "y": 40 },
        { "frame": 6, "type": "up" } ] })");
    Application app(o);
    ASSERT_TRUE(app.Start());
    auto probe = AddProbe();
    ASSERT_EQ(app.Run(), 0);
    ASSERT_EQ(probe->seen.size(), 8u);

    // A script's frame N is the N-th frame of the run, as --frames counts them.
    struct Expect {
        bool held, down, up;
        Vec2 position;
    };
    // Row i is frame i + 1. The press at frame 2 sets both held and down in the second row, and
    // down is gone in the third while held stays. The release at frame 6 has no coordinates, so
    // the position remains (30, 40).
    const Expect expected[] = {
        {false, false, false, {0, 0}},  {true, true, false, {10, 20}}, {true, false, false, {10, 20}},
        {true, false, false, {30, 40}}, {true, false, false, {30, 40}}, {false, false, true, {30, 40}},
        {false, false, false, {30, 40}}, {false, false, false, {30, 40}},
    };
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const auto& s = probe->seen[i];
        EXPECT_EQ(s.held, expected[i].held);
        EXPECT_EQ(s.down, expected[i].down);
        EXPECT_EQ(s.up, expected[i].up);
        EXPECT_EQ(s.position, expected[i].position);
    }
}

// The event is queued before the frame runs, and the first Update already sees it, so events are
// read ahead of the game code. The position comes from the button event itself, with no motion
// event needed first.
TEST_F(ApplicationTest, MouseEventsFromSdlGoThroughTheSameInput)
{
    auto app = Application::StartHeadlessForTests(data.path(), {90, 160});
    ASSERT_TRUE(app);
    auto probe = AddProbe();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 12;
    e.button.y = 34;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    app->RunFrames(1);
    ASSERT_EQ(probe->seen.size(), 1u);
    EXPECT_TRUE(probe->seen[0].down);
    EXPECT_EQ(probe->seen[0].position, (Vec2{12, 34}));
}

// The editor pans with the middle button and reads typed values from the keyboard's text events:
// the middle button never presses the primary one, and a text is there for one frame only.
TEST_F(ApplicationTest, TheMiddleButtonAndTypedTextFromSdlReachInput)
{
    auto app = Application::StartHeadlessForTests(data.path(), {90, 160});
    ASSERT_TRUE(app);
    // Takes a copy because SDL_PushEvent wants a pointer to a non-const event, and it returns 1
    // when the event was queued. A failed ASSERT here leaves the lambda, not the test.
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); };
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_MIDDLE;
    push(press);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The text ends in a character of two UTF-8 bytes, C3 A9, so the check also covers input that
    // is not plain ASCII. The copy is limited to the event's fixed buffer.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "2.5\xC3\xA9");
    push(text);
    app->RunFrames(1);
    EXPECT_TRUE(Input::middleButtonHeld());
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::textTyped(), "2.5\xC3\xA9");
    // No new event arrives for this frame: the held button is a lasting state and stays, while the
    // text belongs to a single frame and is cleared.
    app->RunFrames(1);
    EXPECT_TRUE(Input::middleButtonHeld());
    EXPECT_EQ(Input::textTyped(), "");
    SDL_Event release = press;
    release.type = SDL_MOUSEBUTTONUP;
    push(release);
    app->RunFrames(1);
    EXPECT_FALSE(Input::middleButtonHeld());
}

// A file that is missing and one that is not valid JSON must both stop the start, with the path in
// the error. Graphics must be down again after the failed Start, and Run then reports 1 without
// running a frame.
TEST_F(ApplicationTest, AnUnreadableInputScriptStopsStartUp)
{
    const std::string bad = WriteFile("broken.json", "{ \"events\": [ {");
    struct Case {
        const char* name;
        std::string path;
    } cases[] = {{"missing", (data.path() / "nowhere.json").string()}, {"broken", bad}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Options o = HeadlessOptions(5);
        o.inputScript = c.path;
        Application app(o);
        EXPECT_FALSE(app.Start());
        EXPECT_NE(app.lastError().find(c.path), std::string::npos) << app.lastError();
        EXPECT_FALSE(Graphics::available());
        EXPECT_EQ(app.Run(), 1);
        EXPECT_EQ(app.frameCount(), 0);
    }
}

TEST_F(ApplicationTest, QuitEndsAnEndlessRun)
{
    struct Case {
        const char* name;
        bool byWindowEvent;
    } cases[] = {{"game asks", false}, {"window closed", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World::Get().Reset();
        Application app(HeadlessOptions(-1));
        ASSERT_TRUE(app.Start());
        auto probe = AddProbe();
        if (c.byWindowEvent) {
            // The window event is waiting before the first frame, so that frame sees it and still
            // completes, giving 1 update. The game's own request comes in its fourth update,
            // giving 4.
            SDL_Event e{};
            e.type = SDL_QUIT;
            ASSERT_EQ(SDL_PushEvent(&e), 1);
        } else {
            probe->quitAtFrame = 4;
        }
        EXPECT_EQ(app.Run(), 0);
        // The frame that saw the quit finishes; no frame runs after it.
        EXPECT_EQ(probe->seen.size(), c.byWindowEvent ? 1u : 4u);
        EXPECT_EQ(probe->quitCalls, 1);
    }
}

TEST_F(ApplicationTest, TheLogIsWrittenInTheDataFolder)
{
    Application app(HeadlessOptions(1));
    ASSERT_TRUE(app.Start());
    Log::Warning("a line for the log file");
    app.Run();
    // Opened after Run, once the application has ended. The line was logged between Start and Run,
    // so the file must already be taking messages before the first frame.
    std::ifstream in(data.path() / "inkfrog.log");
    ASSERT_TRUE(in.good());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("a line for the log file"), std::string::npos);
}

TEST_F(ApplicationTest, AnUnusableDataFolderIsLoggedButTheGameStillRuns)
{
    WriteFile("a-file", "x");
    Options o = HeadlessOptions(3);
    // The folder would lie below a plain file and so cannot be created. Saving is lost, but Start
    // still succeeds and all three frames run.
    o.dataDir = (data.path() / "a-file" / "saves").string();
    Application app(o);
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.frameCount(), 3);
}

// The helper for tests differs here from an application made from Options, which does write a log
// into the same folder.
TEST_F(ApplicationTest, TestApplicationsLeaveNoLogFileBehind)
{
    auto app = Application::StartHeadlessForTests(data.path(), {90, 160});
    ASSERT_TRUE(app);
    app->RunFrames(1);
    EXPECT_FALSE(std::filesystem::exists(data.path() / "inkfrog.log"));
}

TEST_F(ApplicationTest, AWindowedRunPacesItselfAndStillWritesItsLastFrame)
{
    // A real window, on SDL's offscreen driver: real frame times and a screenshot read back
    // before the frame goes to the screen.
    Options o = HeadlessOptions(4);
    o.headless = false;
    o.screenshot = (data.path() / "window.png").string();
    Application app(o);
    if (!app.Start()) INKFROG_SKIP_UNLESS_CI() << "no window here: " << app.lastError();
    AddCamera(Color::FromHex(0x4060A0));
    auto probe = AddProbe();
    // The clock starts after Start, so the time spent opening the window does not count towards
    // the pacing.
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(app.Run(), 0);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(probe->seen.size(), 4u);
    // Paced to 60 frames a second: three frame gaps take most of 50 ms, not nothing.
    EXPECT_GT(seconds, 0.03);
    auto png = Image::LoadPNG(*o.screenshot);
    ASSERT_TRUE(png);
    // The middle is worked out from the picture's own size, so the test does not depend on the
    // window having exactly the requested number of pixels.
    EXPECT_EQ(png->GetPixel(png->Width() / 2, png->Height() / 2), (Rgba8{0x40, 0x60, 0xA0, 0xFF}));
}

TEST_F(ApplicationTest, RunOpensWithTheBootSceneAndRefusesOneThatDoesNotExist)
{
    testsupport::TempDir assets;
    std::filesystem::create_directories(assets.path() / "Scenes");
    std::ofstream(assets.path() / "Scenes" / "Boot.json")
        << R"({ "objects": [ { "name": "Main Camera", "components": [
               { "type": "Camera", "backgroundColor": "#A0C020" } ] } ] })";
    // The resource root is shared by the process and TearDown does not touch it, so it is pointed
    // back at the real assets after the loop.
    Resources::SetRoot(assets.path());
    struct Case {
        const char* scene;
        int exitCode;
    } cases[] = {{"Boot", 0}, {"Missing", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Options o = HeadlessOptions(3);
        // Each scene gets its own file name. With a shared one, the picture left by Boot would be
        // found again in the Missing case, where none may exist.
        o.screenshot = (data.path() / (std::string(c.scene) + ".png")).string();
        Application app(o);
        // The scene is chosen before Run, which loads it while starting. A scene that cannot be
        // found therefore ends the run with code 1 before the first frame.
        app.SetBootScene(c.scene);
        EXPECT_EQ(app.Run(), c.exitCode);
        auto png = Image::LoadPNG(*o.screenshot);
        if (c.exitCode != 0) {
            EXPECT_FALSE(png);
            EXPECT_EQ(app.frameCount(), 0);
            continue;
        }
        ASSERT_TRUE(png);
        EXPECT_EQ(png->GetPixel(45, 80), (Rgba8{0xA0, 0xC0, 0x20, 0xFF}));
    }
    Resources::SetRoot(std::filesystem::path(INKFROG_SOURCE_DIR) / "assets");
}

} // namespace
