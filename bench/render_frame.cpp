// One headless 1080x1920 frame of the game's engine (300 sprites, one 200-point thick polyline and
// 20 world text labels, drawn by the software renderer through the world's frame loop) against
// the same SDL2 draw calls issued directly on the same renderer with the same textures: the
// sprites as textured copies, the line as a ready-made triangle mesh, the labels as pre-rendered
// text textures. The "ratio" counter of BM_EngineFrameVsDirectSdl is engine time over direct
// time (goal: at most 1.3).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/gfx/Display.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/PolylineMesh.h"
#include "platform/gfx/Texture.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Application.h"

namespace {

// Builds one picture twice, through the engine's objects and through stored SDL resources, and
// times a frame of each. The position functions and constants below feed both sides, so a change
// there moves both pictures. Scene's constructor starts the application and fills the world;
// PrepareDirect then borrows that application's renderer, camera and fonts, so it can run only
// after a successful start. DirectFrame draws what PrepareDirect stored, and ReleaseDirect must
// follow before the Scene ends. Two benchmarks time one side alone; the third alternates them
// within each iteration and reports the ratio.
constexpr int WIDTH = 1080;
constexpr int HEIGHT = 1920;
constexpr int SPRITES = 300;
constexpr int LINE_POINTS = 200;
constexpr int LABELS = 20;
constexpr float CAMERA_SIZE = 8.9f; // the play field is 17.8 units tall
const char* const SPRITE_PATH = "Sprites/Candy/candy_red";

// Where each thing stands, in world units; the same for both sides.
eng::Vec2 SpritePosition(int i) { return {-4.5f + 0.3f * float(i % 30), -8.0f + 1.6f * float(i / 30)}; }
eng::Vec2 LinePoint(int i)
{
    // Dividing by the count less one puts the last point exactly at the end: i = 199 gives t = 1
    // and x = 4.5.
    float t = float(i) / float(LINE_POINTS - 1);
    return {-4.5f + 9.0f * t, 2.0f * std::sin(t * 12.0f)};
}
// The column cycles through three while the height keeps rising, so labels climb in diagonal
// steps: i = 4 stands at (0, -4.2).
eng::Vec2 LabelPosition(int i) { return {-3.0f + 3.0f * float(i % 3), -7.0f + 0.7f * float(i)}; }
std::string LabelText(int i) { return "Level " + std::to_string(i + 1); }

// Both sides live in one object because the direct side draws with the engine's own renderer and
// sprite texture. When the start fails m_App stays null, and the frame and prepare methods use it
// unchecked, so callers ask ok() first.
class Scene {
public:
    Scene()
    {
        eng::Log::SetMinLevel(eng::Log::Level::Warning);
        eng::Resources::SetRoot(std::filesystem::path(INKFROG_SOURCE_DIR) / "assets");
        m_App = eng::Application::StartHeadlessForTests(m_Data, {WIDTH, HEIGHT});
        if (!m_App) return;
        auto* cameraObject = eng::GameObject::Create("camera");
        m_Camera = cameraObject->AddComponent<eng::Camera>();
        m_Camera->SetOrthographicSize(CAMERA_SIZE);

        eng::Sprite sprite = eng::Sprite::Load(SPRITE_PATH);
        for (int i = 0; i < SPRITES; ++i) {
            auto* r = eng::GameObject::Create("candy")->AddComponent<eng::SpriteRenderer>();
            r->SetSprite(sprite);
            r->transform().SetPosition(SpritePosition(i));
            // Whole degrees, wrapped: i = 60 gives 420 % 360 = 60. DirectFrame repeats this
            // formula and must change with it.
            r->transform().SetRotation(float(i * 7 % 360));
        }
        auto* line = eng::GameObject::Create("line")->AddComponent<eng::LineRenderer>();
        line->SetPositionCount(LINE_POINTS);
        for (int i = 0; i < LINE_POINTS; ++i) line->SetPosition(i, LinePoint(i));
        // The width, the two colours and the font size below are written again in PrepareDirect;
        // the pictures match only while both copies agree.
        line->SetWidth(0.15f);
        line->SetColors(eng::Color::FromHex(0x3050FF), eng::Color::FromHex(0xFF5030));
        for (int i = 0; i < LABELS; ++i) {
            auto* t = eng::GameObject::Create("label")->AddComponent<eng::TextMesh>();
            t->SetText(LabelText(i));
            t->SetFontSize(0.4f);
            t->transform().SetPosition(LabelPosition(i));
        }
        // Warm the caches (SVG rasters, text textures) so both sides draw from ready textures.
        m_App->RunFrames(2);
    }
    ~Scene()
    {
        // The application goes first, then the shared world is reset, because it outlives this
        // Scene and the next benchmark builds its own objects in it.
        m_App.reset();
        eng::World::Get().Reset();
    }

    bool ok() const { return m_App != nullptr; }
    void EngineFrame() { m_App->RunFrames(1); }

    // The direct side: the same calls with everything prepared once.
    void PrepareDirect()
    {
        SDL_Renderer* renderer = m_App->display()->Renderer();
        const float ppu = m_Camera->pixelsPerUnit();
        eng::Sprite sprite = eng::Sprite::Load(SPRITE_PATH);
        m_SpriteSize = sprite.size() * ppu;
        // Asked for at the height in pixels at which DirectFrame draws it.
        m_SpriteTexture = sprite.texture(m_SpriteSize.y);
        std::vector<eng::Vec2> screen;
        for (int i = 0; i < LINE_POINTS; ++i) screen.push_back(m_Camera->WorldToScreenPoint(LinePoint(i)));
        // The points are already in screen pixels, so the width is scaled from world units too.
        m_Line.Build(screen, 0.15f * ppu, eng::Color::FromHex(0x3050FF), eng::Color::FromHex(0xFF5030), true);
        // Font sizes are whole pixels: with 1920 pixels over 17.8 units, 0.4 units is about 43.1
        // and becomes 43.
        TTF_Font* font = m_App->fonts()->Get("", int(std::lround(0.4f * ppu)));
        for (int i = 0; i < LABELS; ++i) {
            SDL_Surface* s = font ? TTF_RenderUTF8_Blended(font, LabelText(i).c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
            // Without a font or a rendered surface the label is left out, and the direct frame
            // then draws fewer labels.
            if (!s) continue;
            SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
            eng::Vec2 at = m_Camera->WorldToScreenPoint(LabelPosition(i));
            // Moves from the label's centre to the top left corner SDL expects. The size is read
            // here, before the surface is freed.
            m_Labels.push_back({t, SDL_FRect{at.x - s->w / 2.0f, at.y - s->h / 2.0f, float(s->w), float(s->h)}});
            SDL_FreeSurface(s);
        }
    }
    void ReleaseDirect()
    {
        // These textures belong to the application's renderer, so they must be destroyed while it
        // still exists.
        for (auto& l : m_Labels) SDL_DestroyTexture(l.texture);
        m_Labels.clear();
        m_SpriteTexture.reset();
    }

    void DirectFrame()
    {
        SDL_Renderer* renderer = m_App->display()->Renderer();
        SDL_SetRenderDrawColor(renderer, 0x31, 0x4D, 0x79, 0xFF);
        SDL_RenderClear(renderer);
        if (m_SpriteTexture) {
            SDL_Texture* t = m_SpriteTexture->Handle();
            for (int i = 0; i < SPRITES; ++i) {
                // Sprites are projected anew in every frame, so that cost counts as direct time;
                // the line and labels were projected once in PrepareDirect.
                eng::Vec2 at = m_Camera->WorldToScreenPoint(SpritePosition(i));
                SDL_FRect dst{at.x - m_SpriteSize.x / 2, at.y - m_SpriteSize.y / 2, m_SpriteSize.x, m_SpriteSize.y};
                // Colour and alpha modulation stay set on a texture, and this one comes from the
                // engine's sprite, so neutral values are set before each copy.
                SDL_SetTextureColorMod(t, 255, 255, 255);
                SDL_SetTextureAlphaMod(t, 255);
                // SDL turns clockwise for positive angles, hence the minus sign to match the
                // engine's rotation. The null centre means turning about the middle of dst.
                SDL_RenderCopyExF(renderer, t, nullptr, &dst, -double(i * 7 % 360), nullptr, SDL_FLIP_NONE);
            }
        }
        // With no texture, the triangles take their colour from the vertices alone.
        SDL_RenderGeometry(renderer, nullptr, m_Line.Vertices().data(), int(m_Line.Vertices().size()),
                           m_Line.Indices().data(), int(m_Line.Indices().size()));
        for (auto& l : m_Labels) {
            SDL_SetTextureColorMod(l.texture, 255, 255, 255);
            SDL_RenderCopyF(renderer, l.texture, nullptr, &l.rect);
        }
        // SDL may queue the calls above; presenting carries them out, so their cost falls inside
        // the timed frame.
        SDL_RenderPresent(renderer);
    }

private:
    struct Label {
        SDL_Texture* texture;
        SDL_FRect rect;
    };
    std::filesystem::path m_Data = std::filesystem::temp_directory_path() / "inkfrog-bench-render";
    std::unique_ptr<eng::Application> m_App;
    // Not owned: the component belongs to its game object, so the pointer is good only until the
    // world is reset.
    eng::Camera* m_Camera = nullptr;
    std::shared_ptr<eng::Texture> m_SpriteTexture;
    eng::Vec2 m_SpriteSize;
    eng::PolylineMesh m_Line;
    std::vector<Label> m_Labels;
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_EngineFrame(benchmark::State& state)
{
    Scene scene;
    if (!scene.ok()) {
        state.SkipWithError("the application did not start");
        // SkipWithError only marks the run as failed; the return is what keeps the null
        // application from being used.
        return;
    }
    for (auto _ : state) scene.EngineFrame();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond);

void BM_DirectSdlFrame(benchmark::State& state)
{
    Scene scene;
    if (!scene.ok()) {
        state.SkipWithError("the application did not start");
        return;
    }
    scene.PrepareDirect();
    for (auto _ : state) scene.DirectFrame();
    scene.ReleaseDirect();
}
BENCHMARK(BM_DirectSdlFrame)->Unit(benchmark::kMillisecond);

// Both in turn, in the same process and on the same renderer, so the ratio compares like with like.
void BM_EngineFrameVsDirectSdl(benchmark::State& state)
{
    Scene scene;
    if (!scene.ok()) {
        state.SkipWithError("the application did not start");
        return;
    }
    scene.PrepareDirect();
    double engine = 0.0, direct = 0.0;
    long frames = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        // The direct frame starts from the same reading that ends the engine's, so no time is lost
        // between them. The benchmark's own time covers both frames; only the counters tell them
        // apart.
        scene.EngineFrame();
        auto t1 = std::chrono::steady_clock::now();
        scene.DirectFrame();
        auto t2 = std::chrono::steady_clock::now();
        engine += Seconds(t1 - t0);
        direct += Seconds(t2 - t1);
        ++frames;
    }
    scene.ReleaseDirect();
    // Guards the divisions by the frame count below.
    if (frames == 0) return;
    state.counters["engine_ms"] = engine / double(frames) * 1e3;
    state.counters["direct_ms"] = direct / double(frames) * 1e3;
    // A ratio of total times, not a mean of per-frame ratios: 0.6 s against 0.5 s gives 1.2. A
    // direct total of zero reports 0.
    state.counters["ratio"] = direct > 0.0 ? engine / direct : 0.0;
}
BENCHMARK(BM_EngineFrameVsDirectSdl)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
