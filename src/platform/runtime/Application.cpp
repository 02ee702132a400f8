#include "platform/runtime/Application.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "platform/audio/Audio.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/gfx/Display.h"
#include "platform/gfx/Draw.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Text.h"
#include "platform/gfx/Texture.h"
#include "platform/input/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderSystem.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Scenes.h"
#include "platform/runtime/TweenFrameSystem.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Prefs.h"

namespace eng {

namespace {

constexpr const char* kLogFileName = "inkfrog.log";
constexpr const char* kFontLookupsFileName = "fonts.cache";
constexpr const char* kPicturesFileName = "pictures.cache";
// What a frame in a window may spend making the next screens' pictures once it has been shown.
constexpr double kWarmupSecondsPerFrame = 0.006;

// The stored settings of this run's data folder: an earlier run in the same process (a test) may
// have left the shared store open on another folder.
Prefs& RunPrefs()
{
    Prefs& prefs = Prefs::Shared();
    if (prefs.FilePath().parent_path() != DataFolder::Get()) return Prefs::OpenShared(DataFolder::Get());
    return prefs;
}

double Now()
{
    static const double frequency = double(SDL_GetPerformanceFrequency());
    return double(SDL_GetPerformanceCounter()) / frequency;
}

} // namespace

Application::Application(Options options) : m_Options(std::move(options)) {}

Application::~Application() { Shutdown(); }

std::unique_ptr<Application> Application::StartHeadlessForTests(const std::filesystem::path& dataDir, PixelSize size)
{
    Options options;
    options.headless = true;
    options.dataDir = dataDir.string();
    options.windowWidth = size.width;
    options.windowHeight = size.height;
    auto app = std::make_unique<Application>(std::move(options));
    app->SetLogFile({}); // test output stays on stderr and in the log's sinks
    // Every test starts from nothing: objects of an earlier test must not leak into this one.
    World::Get().Reset();
    if (!app->Start()) return nullptr;
    return app;
}

eng::World& Application::World() { return eng::World::Get(); }

bool Application::Fail(std::string message)
{
    Log::Error(message);
    m_LastError = std::move(message);
    Shutdown();
    return false;
}

bool Application::Start()
{
    if (m_Started) return true;
    m_LastError.clear();
    m_Quit = false;
    m_Frames = 0;
    m_FrameRate = FrameRateCounter{};

    // The data folder first: the log file lives in it, so everything after is recorded there.
    m_DataFolder = DataFolder::Resolve(m_Options.dataDir);
    // A folder that cannot be made does not stop the game: it is still playable, and every save
    // that fails says so in the log.
    if (!DataFolder::Set(m_DataFolder)) Log::Error("the game's data folder ", m_DataFolder.string(), " cannot be created");
    std::filesystem::path logFile = m_LogFileOverride ? *m_LogFileOverride : m_DataFolder / kLogFileName;
    if (!logFile.empty()) m_LogOpened = Log::OpenFile(logFile); // a missing log is not fatal either
    World::SetErrorReporter([](const std::string& message) { Log::Error(message); });

    if (!m_DefaultAssets.empty()) Resources::UseDefaultRoot(m_DefaultAssets);

    // A headless run never opens a sound device, so tests and batch runs are silent and
    // never fail on a machine without one.
    Audio::Init(!m_Options.headless);
    m_AudioOpened = true;

    DisplayOptions display;
    display.width = m_Options.windowWidth;
    display.height = m_Options.windowHeight;
    display.headless = m_Options.headless;
    display.fullscreen = m_Options.fullscreen;
    display.resizable = true;
    display.vsync = true;
    std::optional<WindowGeometry> saved;
    if (!m_Options.headless) {
        DesktopWindow::SetIdentity();
        if (!m_Options.windowSizeGiven) saved = DesktopWindow::Load(RunPrefs());
        if (saved) {
            display.width = saved->width;
            display.height = saved->height;
        }
        // Shown once it has its icon and its place, so it never jumps on screen.
        display.hidden = true;
    }
    m_Display = Display::Create(display);
    if (!m_Display) return Fail("cannot open the game's output (" + std::string(SDL_GetError()) + ")");
    if (!m_Display->IsHeadless()) PlaceWindow(saved);
    // Vsync paces the loop when the renderer has it; otherwise the loop sleeps to 60 frames a second.
    SDL_RendererInfo info{};
    const bool known = SDL_GetRendererInfo(m_Display->Renderer(), &info) == 0;
    bool vsync = !m_Display->IsHeadless() && known && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    m_PaceBySleep = !m_Display->IsHeadless() && !vsync;
    const bool accelerated = known && (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    Log::Info("output ", m_Display->OutputSize().width, "x", m_Display->OutputSize().height, " drawn by ",
              m_Display->RendererName(), accelerated ? " (accelerated" : " (software", vsync ? ", vsync)" : ")");

    m_Textures = std::make_unique<TextureCache>(m_Display->Renderer());
    Fonts::RememberLookupsIn(m_DataFolder / kFontLookupsFileName);
    m_Fonts = std::make_unique<Fonts>();
    m_Text = std::make_unique<TextRenderer>(m_Display->Renderer(), *m_Fonts);
    Graphics::Install(m_Display.get(), m_Textures.get(), m_Fonts.get(), m_Text.get());
    if (!m_Display->IsHeadless()) m_Pictures.Begin(*m_Textures, m_DataFolder / kPicturesFileName, m_Display->OutputSize());

    Input::Reset();
    InstallSystems();
    Scenes::Install();

    // A script of an earlier run in this process must not keep playing.
    InputSystem::Get().Play(ScriptedInput{});
    if (m_Options.inputScript) {
        ScriptedInput script;
        std::string error;
        if (!script.LoadFile(*m_Options.inputScript, error))
            return Fail("cannot play the input script " + *m_Options.inputScript + ": " + error);
        InputSystem::Get().Play(std::move(script));
    }

    if (m_Options.showFps)
        m_FpsPass = Graphics::AddPass(Graphics::OVERLAY + 50, "frame rate", [this] { DrawFpsOverlay(); });

    m_Started = true;
    m_LastFrameTime = Now();
    return true;
}

void Application::InstallSystems()
{
    if (m_SystemsInstalled) return;
    InputSystem& input = InputSystem::Get();
    // Window events are read in headless runs too: a test may post a quit, and it costs nothing.
    input.pollWindowEvents = true;
    input.pointerScale = m_Display ? m_Display->PixelRatio().x : 1.0f;
    input.onWindowEvent = [this](const SDL_WindowEvent& e) { OnWindowEvent(e.event, e.data1, e.data2); };
    if (!m_Tweens) m_Tweens = std::make_unique<TweenFrameSystem>();
    eng::World& world = eng::World::Get();
    world.AddSystem(&input);
    world.AddSystem(&EventSystem::Get());
    Physics2D::Install();
    world.AddSystem(m_Tweens.get());
    world.AddSystem(&RenderSystem::Get());
    m_SystemsInstalled = true;
}

void Application::PlaceWindow(const std::optional<WindowGeometry>& saved)
{
    SDL_Window* window = m_Display->Window();
    DesktopWindow::SetIcon(window);
    // A place on a screen that is no longer there (a monitor unplugged) is forgotten: centred.
    if (saved && DesktopWindow::IsOnScreen(*saved, DesktopWindow::Screens())) SDL_SetWindowPosition(window, saved->x, saved->y);
    SDL_ShowWindow(window);
    m_Display->RefreshSize();
    RememberWindow();
}

void Application::RememberWindow()
{
    if (!m_Display || m_Display->IsHeadless()) return;
    if (auto now = DesktopWindow::CurrentGeometry(m_Display->Window())) m_WindowGeometry = now;
}

void Application::ToggleFullscreen()
{
    if (!m_Display->IsFullscreen()) {
        RememberWindow();
        m_Display->SetFullscreen(true);
        return;
    }
    m_Display->SetFullscreen(false);
    // Not every desktop gives the window its old size back: put back the one the player had.
    if (m_WindowGeometry) {
        SDL_SetWindowSize(m_Display->Window(), m_WindowGeometry->width, m_WindowGeometry->height);
        SDL_SetWindowPosition(m_Display->Window(), m_WindowGeometry->x, m_WindowGeometry->y);
        m_Display->RefreshSize();
    }
}

void Application::UninstallSystems()
{
    if (!m_SystemsInstalled) return;
    eng::World& world = eng::World::Get();
    world.RemoveSystem(&RenderSystem::Get());
    world.RemoveSystem(m_Tweens.get());
    Physics2D::Uninstall();
    world.RemoveSystem(&EventSystem::Get());
    world.RemoveSystem(&InputSystem::Get());
    InputSystem::Get().Play(ScriptedInput{});
    InputSystem::Get().onWindowEvent = nullptr;
    InputSystem::Get().pollWindowEvents = false;
    InputSystem::Get().pointerScale = 1.0f;
    m_SystemsInstalled = false;
}

void Application::Shutdown()
{
    // The scene objects go first, with their callbacks, while the systems and services they let
    // go of still exist; left to the end of the process they would be freed after those.
    if (m_Started) World::Get().Reset();
    if (m_FpsPass != 0) {
        Log::Info("frame rate over the run: ", int(m_FrameRate.RunRate() + 0.5), " fps (", m_FrameRate.Presents(), " frames)");
        Graphics::RemovePass(m_FpsPass);
        m_FpsPass = 0;
    }
    UninstallSystems();
    RememberWindow();
    if (m_WindowGeometry) DesktopWindow::Save(RunPrefs(), *m_WindowGeometry);
    m_WindowGeometry.reset();
    if (m_Display && Graphics::display() == m_Display.get()) Graphics::Uninstall();
    m_Pictures.End();
    m_Text.reset();
    m_Fonts.reset();
    m_Textures.reset();
    m_Display.reset();
    if (m_AudioOpened) {
        Audio::Shutdown();
        m_AudioOpened = false;
    }
    if (m_LogOpened) {
        Log::CloseFile();
        m_LogOpened = false;
    }
    m_Started = false;
}

void Application::OnWindowEvent(int windowEvent, int /*data1*/, int /*data2*/)
{
    switch (windowEvent) {
    case SDL_WINDOWEVENT_CLOSE: RequestQuit(); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: eng::World::Get().SendApplicationFocus(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: eng::World::Get().SendApplicationFocus(false); break;
    case SDL_WINDOWEVENT_MINIMIZED: eng::World::Get().SendApplicationPause(true); break;
    case SDL_WINDOWEVENT_RESTORED: eng::World::Get().SendApplicationPause(false); break;
    default: break;
    }
    if (m_Display) {
        // The output may have changed size (or moved to a screen of another density).
        m_Display->RefreshSize();
        InputSystem::Get().pointerScale = m_Display->PixelRatio().x;
        if (windowEvent == SDL_WINDOWEVENT_MOVED || windowEvent == SDL_WINDOWEVENT_RESIZED) RememberWindow();
    }
}

void Application::RequestQuit() { m_Quit = true; }

bool Application::quitRequested() const { return m_Quit || Input::quitRequested(); }

bool Application::Frame()
{
    if (!m_Started || quitRequested()) return false;
    double start = Now();
    float delta = HEADLESS_FRAME_SECONDS;
    if (!m_Options.headless) {
        // Real time in a window; a long stall (a dragged window) is capped by the world itself.
        delta = float(std::max(0.0, start - m_LastFrameTime));
        if (m_Frames == 0 || delta <= 0.0f) delta = HEADLESS_FRAME_SECONDS;
    }
    m_LastFrameTime = start;

    eng::World::Get().Frame(delta);
    ++m_Frames;
    if (m_Display && !m_Display->IsHeadless() && Input::GetKeyDown(SDLK_F11)) ToggleFullscreen();
    Present();
    Pace(start);
    return true;
}

void Application::Present()
{
    if (!m_Display) return;
    // The software surface keeps its pixels after presenting; a window's back buffer does not, so
    // a screenshot in a window is read before the frame goes to the screen.
    if (!m_Display->IsHeadless() && m_Options.screenshot && m_Options.frames >= 0 && m_Frames == m_Options.frames) {
        Image image = m_Display->ReadPixels();
        if (!image.Empty() && !image.SavePNG(*m_Options.screenshot))
            Log::Error("cannot write the screenshot ", *m_Options.screenshot);
        m_ScreenshotWritten = !image.Empty();
    }
    m_Display->Present();
    // Just after a present the frame has the most time left before the next one is due.
    if (m_Pictures.Pending() > 0) m_Pictures.Step(Now, Now() + kWarmupSecondsPerFrame);
    const double shown = m_FrameRate.Rate();
    m_FrameRate.Presented(Now());
    // With --fps the log keeps the rate too, every few seconds, so a run can be read afterwards.
    if (m_Options.showFps && m_FrameRate.Rate() != shown && ++m_FpsWindowsSinceLog >= FPS_WINDOWS_PER_LOG) {
        Log::Info("frame rate: ", int(m_FrameRate.Rate() + 0.5), " fps at frame ", m_Frames, ", longest frame ",
                  int(m_FrameRate.LongestFrame() * 1000.0 + 0.5), " ms");
        m_FpsWindowsSinceLog = 0;
    }
}

void Application::Pace(double frameStart)
{
    if (!m_PaceBySleep) return;
    const double target = 1.0 / double(std::max(1, Time::targetFrameRate));
    double left = target - (Now() - frameStart);
    if (left > 0.0) SDL_Delay(Uint32(left * 1000.0));
}

long Application::RunFrames(long count)
{
    long ran = 0;
    while (ran < count && Frame()) ++ran;
    return ran;
}

int Application::Run()
{
    if (!Start()) return 1;
    if (!m_BootScene.empty()) {
        // Without its first scene the game would run on an empty screen forever.
        if (!Scenes::Exists(m_BootScene)) {
            Log::Error("the first scene \"", m_BootScene, "\" is not among the scenes under ", Resources::Root().string());
            m_LastError = "no scene " + m_BootScene;
            Shutdown();
            return 1;
        }
        eng::World::Get().LoadScene(m_BootScene);
    }
    // The boot scene is built at the end of a frame; until then the world is empty and the first
    // drawn frame is just the clear colour, which is what a loading screen starts on anyway.
    m_ScreenshotWritten = false;
    while (!quitRequested() && (m_Options.frames < 0 || m_Frames < m_Options.frames)) {
        if (!Frame()) break;
    }
    eng::World::Get().SendApplicationQuit();

    int code = 0;
    if (m_Options.screenshot && !m_ScreenshotWritten) {
        bool ok = false;
        if (m_Display && !m_Display->IsHeadless() && m_Frames > 0) {
            // Stopped by the window: the back buffer is gone, so draw the last state once more.
            Graphics::DrawFrame();
            ok = SaveScreenshot(*m_Options.screenshot);
        } else {
            ok = m_Frames > 0 && SaveScreenshot(*m_Options.screenshot);
        }
        if (!ok) {
            Log::Error("no screenshot written to ", *m_Options.screenshot);
            code = 2;
        }
    }
    Shutdown();
    return code;
}

Image Application::ReadLastFrame() const
{
    if (!m_Display || m_Frames == 0) return Image();
    return m_Display->ReadPixels();
}

bool Application::SaveScreenshot(const std::filesystem::path& file) const
{
    Image image = ReadLastFrame();
    if (image.Empty()) {
        Log::Error("no frame to write to ", file.string());
        return false;
    }
    if (!image.SavePNG(file.string())) {
        Log::Error("cannot write the screenshot ", file.string());
        return false;
    }
    return true;
}

PixelSize Application::outputSize() const { return m_Display ? m_Display->OutputSize() : PixelSize{}; }

void Application::DrawFpsOverlay()
{
    Canvas2D* canvas = Graphics::canvas();
    // Nothing is shown until the first half second has been counted.
    if (!canvas || !canvas->Text() || m_FrameRate.Rate() <= 0.0) return;
    TextStyle style;
    style.size = 24;
    style.outline = 2;
    style.richText = false;
    char text[32];
    std::snprintf(text, sizeof text, "%.0f fps", m_FrameRate.Rate());
    canvas->DrawText(text, Vec2{8.0f, 8.0f}, style);
}

} // namespace eng
