#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/Image.h"
#include "platform/gfx/PixelSize.h"
#include "platform/runtime/DesktopWindow.h"
#include "platform/runtime/FrameRateCounter.h"
#include "platform/runtime/PictureWarmup.h"
#include "platform/runtime/Options.h"

namespace eng {

class Display;
class Fonts;
class TextRenderer;
class TextureCache;
class TweenFrameSystem;
class World;

// The running game: opens the output, the sound device, the data folder and the log, plugs the
// engine's systems into the world's frame loop and runs frames until told to stop.
//
// The game's entry point:
//
//     eng::Application app(options);      // options from eng::ParseOptions
//     app.SetBootScene("Loading");
//     return app.Run();                   // exit code: 0, or 1 when start-up failed
//
// Tests and tools drive it frame by frame instead:
//
//     auto app = eng::Application::StartHeadlessForTests(dataDir);
//     app->World().LoadScene("Game");
//     app->RunFrames(30);
//     eng::Image last = app->ReadLastFrame();
//
// Start-up, in order: the data folder (--data-dir, else $INKFROG_DATA_DIR, else the XDG folder)
// is made the process-wide one and the log file "inkfrog.log" is opened in it; the content root
// is set; sound opens (never when headless); the output opens; the texture, font and text caches
// are installed for drawing; input, pointer events, physics, tweens and drawing join the frame
// loop; scene files become loadable by name; the --input script is loaded.
//
// The output: a resizable, high-DPI window titled "inkfrog" with the game's icon, of --window WxH
// points (else the size and place it had when the last run ended, else 540x960 portrait, centred)
// or the whole screen with --fullscreen; F11 switches between the two (see DesktopWindow.h), drawn by an accelerated renderer with vsync when the
// machine has one, else by the software renderer. Headless (--headless, and every test) there is
// no window on screen: SDL's offscreen driver with a software renderer drawing into a surface in
// memory in the pixel format of its own textures, so nothing is converted while drawing.
//
// Frames: headless, every frame is exactly 1/60 s of game time, however long it took to draw, so
// a run is the same on every machine. In a window a frame is the real time since the last one
// and the loop waits for vsync, or sleeps to hold 60 frames a second when vsync is not there.
//
// Scripted input (--input FILE, see ScriptedInput.h) starts playing with the first frame: its
// "frame" N is the N-th frame of the run, as --frames counts them, and "t" the game's real time.
//
// Stopping: closing the window, Input::RequestQuit(), RequestQuit() or reaching --frames N end
// Run(). The world then hears SendApplicationQuit(), and --screenshot FILE is written from the
// last frame drawn.
//
// Only one Application lives at a time (the engine's services are process-wide); destroying it
// takes every system out of the world again, so tests can make one per test.
class Application {
public:
    // Nothing opens yet: Start() (or Run()) does it.
    explicit Application(Options options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // A started headless application for tests: a fresh world, data in `dataDir`, output of
    // `size` pixels, no sound, no log file. Null (the reason is logged) when it cannot start.
    static std::unique_ptr<Application> StartHeadlessForTests(const std::filesystem::path& dataDir,
                                                              PixelSize size = {540, 960});

    // The content root to use when $INKFROG_ASSETS is not set (the game passes the folder it was
    // built with). Call before Start(); without it the content root stays as Resources has it.
    void SetDefaultAssetsRoot(std::filesystem::path root) { m_DefaultAssets = std::move(root); }
    // The scene Run() loads before the first frame. Empty: whatever the world holds.
    void SetBootScene(std::string name) { m_BootScene = std::move(name); }
    // Writes the log to this file instead of "inkfrog.log" in the data folder (an empty path: no
    // log file at all, lines still go to stderr and the log's sinks). Call before Start().
    void SetLogFile(std::filesystem::path path) { m_LogFileOverride = std::move(path); }

    // Opens everything (see above). False, with the reason logged and in lastError(), when the
    // output cannot open or the input script cannot be read; everything opened so far is closed
    // again. A data folder that cannot be created is logged and the game runs on (its saves then
    // fail with logged errors). Calling it again after success does nothing and returns true.
    bool Start();
    bool started() const { return m_Started; }
    const std::string& lastError() const { return m_LastError; }

    // Starts when needed, loads the boot scene, runs frames until something stops the loop (see
    // above), writes the screenshot and returns the exit code: 0, 1 when start-up failed or there
    // is no scene file of the boot scene's name, 2 when the screenshot could not be written.
    // The boot scene is built at the end of the first frame, so it is drawn from the second on.
    int Run();

    // Runs up to `count` frames now (stops early when quit is requested); returns how many ran.
    // Paced like Run(): fixed 1/60 s headless, real time in a window.
    long RunFrames(long count);
    // One frame: input, physics, updates, drawing, then presenting. False (and nothing runs)
    // when the application is not started or a quit has been requested.
    bool Frame();

    // Asks the loop to stop after the current frame.
    void RequestQuit();
    // A quit was asked for (window closed, Input::RequestQuit, RequestQuit).
    bool quitRequested() const;

    // Frames run since Start().
    long frameCount() const { return m_Frames; }
    // The game time of one headless frame.
    static constexpr float HEADLESS_FRAME_SECONDS = 1.0f / 60.0f;

    // The pixels of the last frame drawn (straight RGBA, top row first); empty before the first
    // frame or without an output. In a window this reads back the screen and is slow.
    Image ReadLastFrame() const;
    // The last frame as a PNG file (written through a temporary file). False, logged, on failure.
    bool SaveScreenshot(const std::filesystem::path& file) const;

    eng::World& World();
    const Options& options() const { return m_Options; }
    bool headless() const { return m_Options.headless; }
    // Null until started.
    Display* display() const { return m_Display.get(); }
    TextureCache* textures() const { return m_Textures.get(); }
    Fonts* fonts() const { return m_Fonts.get(); }
    TextRenderer* text() const { return m_Text.get(); }
    // Output size in pixels (zero until started).
    PixelSize outputSize() const;
    // The data folder in use (empty until started).
    const std::filesystem::path& dataFolder() const { return m_DataFolder; }

private:
    bool Fail(std::string message);
    void InstallSystems();
    void UninstallSystems();
    void Shutdown();
    void OnWindowEvent(int windowEvent, int data1, int data2);
    void DrawFpsOverlay();
    void Present();
    void Pace(double frameStart);
    void PlaceWindow(const std::optional<WindowGeometry>& saved);
    void RememberWindow();
    void ToggleFullscreen();

    Options m_Options;
    std::string m_BootScene;
    std::filesystem::path m_DefaultAssets;
    std::optional<std::filesystem::path> m_LogFileOverride;
    std::filesystem::path m_DataFolder;
    std::optional<WindowGeometry> m_WindowGeometry; // the window as the player last arranged it
    std::string m_LastError;
    bool m_Started = false;
    bool m_Quit = false;
    bool m_SystemsInstalled = false;
    bool m_AudioOpened = false;
    bool m_LogOpened = false;
    bool m_PaceBySleep = false;
    bool m_ScreenshotWritten = false;
    long m_Frames = 0;
    double m_LastFrameTime = 0.0; // seconds, performance counter
    FrameRateCounter m_FrameRate;
    static constexpr int FPS_WINDOWS_PER_LOG = 4; // counted windows between two lines in the log
    int m_FpsWindowsSinceLog = 0;
    int m_FpsPass = 0;

    std::unique_ptr<Display> m_Display;
    std::unique_ptr<TextureCache> m_Textures;
    std::unique_ptr<Fonts> m_Fonts;
    std::unique_ptr<TextRenderer> m_Text;
    std::unique_ptr<TweenFrameSystem> m_Tweens;
    PictureWarmup m_Pictures; // in a window only: headless runs draw the same at any speed
};

} // namespace eng
