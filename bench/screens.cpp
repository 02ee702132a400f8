// Every screen of the game as the player sees it, built by the real game scene from its templates
// and drawn headless at 540x960 and 1080x1920: loading, menu, chapter and level choice, settings,
// both shops, prize wheel (standing and turning), capsule machine, a level in play with its HUD
// and the result screen.
//
// The engine side runs whole frames of the application (input, the screens' updates, tweens,
// layout, drawing, presenting). The plain side is what a competent engineer would write with raw
// SDL2 for the same picture: one frame of the screen is recorded at the renderer (every copy, fill,
// triangle list and clip the engine sends), and each picture is then prepared once at the size it
// is shown, cut to the part that lands on the screen, with text already rendered; the plain frame
// clears, copies those prepared pictures 1:1 (blending only the ones with see-through pixels or a
// fade), fills the same rectangles and draws the same triangles, then presents. What the plain side
// draws is fixed by what the screen shows, not by how the engine draws it, so a faster engine does
// not make its own baseline faster.
//
// INKFROG_SCREEN_PROFILE=1 prints what each of the plain frame's calls costs.
//
// Counters: engine and plain microseconds per frame and their ratio (goal: at most 1.3, and under
// 8 ms per engine frame at 1080x1920), and "calls", the draw calls of the recorded frame.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SideBySide.h"
#include "economy/FreePrizeManager.h"
#include "economy/PlayerData.h"
#include "frame/GameManager.h"
#include "frame/LoadingScene.h"
#include "modes/Gacha.h"
#include "modes/Game.h"
#include "modes/GameController.h"
#include "modes/Mode.h"
#include "platform/core/World.h"
#include "platform/gfx/Display.h"
#include "platform/gfx/Image.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"
#include "platform/runtime/Application.h"
#include "platform/storage/Prefs.h"
#include "platform/render/OutputPixels.h"
#include "platform/ui/CanvasLayer.h"
#include "support/GameStaticsReset.h"

// ---- The recorder ------------------------------------------------------------------------------
// The benchmark is linked with --wrap for the renderer's drawing calls (bench/CMakeLists.txt), so
// every call the engine makes passes through here; while a frame is being recorded each one that
// draws to the screen is written down with the renderer state it draws with.

namespace {

struct DrawOp {
    enum class Kind { Clear, Copy, Fill, Geometry } kind;
    SDL_Texture* texture = nullptr;
    SDL_Rect src{};
    bool wholeSource = true;
    SDL_FRect dst{};
    double angle = 0.0;
    SDL_FPoint centre{};
    bool hasCentre = false;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    SDL_Rect clip{};
    bool clipped = false;
};

struct Recorder {
    bool on = false;
    SDL_Texture* target = nullptr; // what the renderer draws into: null is the screen
    bool clipped = false;
    SDL_Rect clip{};
    std::vector<DrawOp> ops;
};
Recorder g_Recorder;

bool Recording() { return g_Recorder.on && g_Recorder.target == nullptr; }

DrawOp& Record(DrawOp::Kind kind)
{
    DrawOp& op = g_Recorder.ops.emplace_back();
    op.kind = kind;
    op.clipped = g_Recorder.clipped;
    op.clip = g_Recorder.clip;
    return op;
}

void RecordCopy(SDL_Renderer*, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst, double angle,
                const SDL_FPoint* centre, SDL_RendererFlip flip)
{
    if (texture == nullptr) return;
    DrawOp& op = Record(DrawOp::Kind::Copy);
    op.texture = texture;
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    op.wholeSource = src == nullptr;
    op.src = src ? *src : SDL_Rect{0, 0, w, h};
    op.dst = dst ? *dst : SDL_FRect{0, 0, 0, 0};
    op.angle = angle;
    op.hasCentre = centre != nullptr;
    if (centre) op.centre = *centre;
    op.flip = flip;
    SDL_GetTextureColorMod(texture, &op.r, &op.g, &op.b);
    SDL_GetTextureAlphaMod(texture, &op.a);
    SDL_GetTextureBlendMode(texture, &op.blend);
}

void RecordFill(SDL_Renderer* renderer, const SDL_FRect* rect)
{
    DrawOp& op = Record(DrawOp::Kind::Fill);
    if (rect) op.dst = *rect;
    else {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        op.dst = SDL_FRect{0, 0, float(w), float(h)};
    }
    SDL_GetRenderDrawColor(renderer, &op.r, &op.g, &op.b, &op.a);
    SDL_GetRenderDrawBlendMode(renderer, &op.blend);
}

} // namespace

extern "C" {
int __real_SDL_RenderClear(SDL_Renderer*);
int __real_SDL_RenderCopy(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*);
int __real_SDL_RenderCopyF(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*);
int __real_SDL_RenderCopyEx(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*, double, const SDL_Point*,
                            SDL_RendererFlip);
int __real_SDL_RenderCopyExF(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*, double,
                             const SDL_FPoint*, SDL_RendererFlip);
int __real_SDL_RenderFillRect(SDL_Renderer*, const SDL_Rect*);
int __real_SDL_RenderFillRectF(SDL_Renderer*, const SDL_FRect*);
int __real_SDL_RenderGeometry(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int);
int __real_SDL_RenderSetClipRect(SDL_Renderer*, const SDL_Rect*);
int __real_SDL_SetRenderTarget(SDL_Renderer*, SDL_Texture*);

int __wrap_SDL_RenderClear(SDL_Renderer* renderer)
{
    if (Recording()) {
        DrawOp& op = Record(DrawOp::Kind::Clear);
        SDL_GetRenderDrawColor(renderer, &op.r, &op.g, &op.b, &op.a);
    }
    return __real_SDL_RenderClear(renderer);
}
int __wrap_SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect* dst)
{
    if (Recording()) {
        SDL_FRect f{};
        if (dst) f = SDL_FRect{float(dst->x), float(dst->y), float(dst->w), float(dst->h)};
        RecordCopy(renderer, texture, src, dst ? &f : nullptr, 0.0, nullptr, SDL_FLIP_NONE);
    }
    return __real_SDL_RenderCopy(renderer, texture, src, dst);
}
int __wrap_SDL_RenderCopyF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst)
{
    if (Recording()) RecordCopy(renderer, texture, src, dst, 0.0, nullptr, SDL_FLIP_NONE);
    return __real_SDL_RenderCopyF(renderer, texture, src, dst);
}
int __wrap_SDL_RenderCopyEx(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect* dst,
                            double angle, const SDL_Point* centre, SDL_RendererFlip flip)
{
    if (Recording()) {
        SDL_FRect f{};
        if (dst) f = SDL_FRect{float(dst->x), float(dst->y), float(dst->w), float(dst->h)};
        SDL_FPoint c{};
        if (centre) c = SDL_FPoint{float(centre->x), float(centre->y)};
        RecordCopy(renderer, texture, src, dst ? &f : nullptr, angle, centre ? &c : nullptr, flip);
    }
    return __real_SDL_RenderCopyEx(renderer, texture, src, dst, angle, centre, flip);
}
int __wrap_SDL_RenderCopyExF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst,
                             double angle, const SDL_FPoint* centre, SDL_RendererFlip flip)
{
    if (Recording()) RecordCopy(renderer, texture, src, dst, angle, centre, flip);
    return __real_SDL_RenderCopyExF(renderer, texture, src, dst, angle, centre, flip);
}
int __wrap_SDL_RenderFillRect(SDL_Renderer* renderer, const SDL_Rect* rect)
{
    if (Recording()) {
        SDL_FRect f{};
        if (rect) f = SDL_FRect{float(rect->x), float(rect->y), float(rect->w), float(rect->h)};
        RecordFill(renderer, rect ? &f : nullptr);
    }
    return __real_SDL_RenderFillRect(renderer, rect);
}
int __wrap_SDL_RenderFillRectF(SDL_Renderer* renderer, const SDL_FRect* rect)
{
    if (Recording()) RecordFill(renderer, rect);
    return __real_SDL_RenderFillRectF(renderer, rect);
}
int __wrap_SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int count,
                              const int* indices, int indexCount)
{
    if (Recording() && count > 0) {
        DrawOp& op = Record(DrawOp::Kind::Geometry);
        op.texture = texture;
        op.vertices.assign(vertices, vertices + count);
        if (indices) op.indices.assign(indices, indices + indexCount);
        if (texture) SDL_GetTextureBlendMode(texture, &op.blend);
    }
    return __real_SDL_RenderGeometry(renderer, texture, vertices, count, indices, indexCount);
}
int __wrap_SDL_RenderSetClipRect(SDL_Renderer* renderer, const SDL_Rect* rect)
{
    if (g_Recorder.target == nullptr) {
        g_Recorder.clipped = rect != nullptr;
        if (rect) g_Recorder.clip = *rect;
    }
    return __real_SDL_RenderSetClipRect(renderer, rect);
}
int __wrap_SDL_SetRenderTarget(SDL_Renderer* renderer, SDL_Texture* texture)
{
    g_Recorder.target = texture;
    return __real_SDL_SetRenderTarget(renderer, texture);
}
}

namespace {

// ---- The plain side ------------------------------------------------------------------------------

SDL_Rect Bounds(const SDL_FRect& r)
{
    const int x0 = int(std::lround(r.x)), y0 = int(std::lround(r.y));
    const int x1 = int(std::lround(r.x + r.w)), y1 = int(std::lround(r.y + r.h));
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

// A recorded frame turned into the raw SDL2 program that draws the same picture.
class PlainFrame {
public:
    PlainFrame(SDL_Renderer* renderer, int width, int height, const std::vector<DrawOp>& ops)
        : m_Renderer(renderer), m_Screen{0, 0, width, height}
    {
        for (const DrawOp& op : ops) Prepare(op);
        __real_SDL_SetRenderTarget(m_Renderer, nullptr);
        __real_SDL_RenderSetClipRect(m_Renderer, nullptr);
    }
    ~PlainFrame()
    {
        for (SDL_Texture* t : m_Owned) SDL_DestroyTexture(t);
    }
    PlainFrame(const PlainFrame&) = delete;
    PlainFrame& operator=(const PlainFrame&) = delete;

    void Draw()
    {
        for (const Step& s : m_Steps) s();
        SDL_RenderPresent(m_Renderer);
    }
    size_t Calls() const { return m_Steps.size(); }
    void Profile(int frames)
    {
        std::vector<double> t(m_Steps.size());
        for (int f = 0; f < frames; ++f)
            for (size_t i = 0; i < m_Steps.size(); ++i) {
                auto a = std::chrono::steady_clock::now();
                m_Steps[i]();
                t[i] += std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
            }
        for (size_t i = 0; i < t.size(); ++i) std::fprintf(stderr, "step %zu %.3f ms\n", i, t[i] / frames * 1e3);
    }

private:
    using Step = std::function<void()>;

    // The picture `op` copies, at the size it lands on the screen: the part inside `area` of its
    // destination (the whole destination when turned), flipped as drawn, with straight alpha.
    SDL_Texture* Bake(const DrawOp& op, const SDL_Rect& area, const SDL_FRect& dst, bool turned)
    {
        SDL_Texture* baked = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                               std::max(1, area.w), std::max(1, area.h));
        if (baked == nullptr) return nullptr;
        m_Owned.push_back(baked);
        __real_SDL_SetRenderTarget(m_Renderer, baked);
        __real_SDL_RenderSetClipRect(m_Renderer, nullptr);
        SDL_SetTextureBlendMode(baked, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 0);
        __real_SDL_RenderClear(m_Renderer);
        Uint8 r, g, b, a;
        SDL_BlendMode blend;
        SDL_GetTextureColorMod(op.texture, &r, &g, &b);
        SDL_GetTextureAlphaMod(op.texture, &a);
        SDL_GetTextureBlendMode(op.texture, &blend);
        SDL_SetTextureColorMod(op.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(op.texture, 255);
        SDL_SetTextureBlendMode(op.texture, SDL_BLENDMODE_NONE);
        SDL_FRect into{dst.x - float(area.x), dst.y - float(area.y), dst.w, dst.h};
        if (turned) into = SDL_FRect{0, 0, dst.w, dst.h};
        __real_SDL_RenderCopyExF(m_Renderer, op.texture, &op.src, &into, 0.0, nullptr, turned ? SDL_FLIP_NONE : op.flip);
        SDL_SetTextureColorMod(op.texture, r, g, b);
        SDL_SetTextureAlphaMod(op.texture, a);
        SDL_SetTextureBlendMode(op.texture, blend);
        // Opaque pictures are copied without blending.
        std::vector<Uint32> pixels(size_t(std::max(1, area.w)) * size_t(std::max(1, area.h)));
        bool opaque = SDL_RenderReadPixels(m_Renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), std::max(1, area.w) * 4) == 0 &&
                      std::all_of(pixels.begin(), pixels.end(), [](Uint32 p) { return (p >> 24) == 0xFF; });
        SDL_SetTextureBlendMode(baked, opaque && op.a == 255 && op.blend == SDL_BLENDMODE_BLEND ? SDL_BLENDMODE_NONE : op.blend);
        SDL_SetTextureColorMod(baked, op.r, op.g, op.b);
        SDL_SetTextureAlphaMod(baked, op.a);
        return baked;
    }

    // What the screen shows of a rectangle: cut to the clip and the screen.
    bool Visible(const DrawOp& op, const SDL_Rect& rect, SDL_Rect& shown) const
    {
        SDL_Rect on{};
        if (!SDL_IntersectRect(&rect, &m_Screen, &on)) return false;
        if (op.clipped && !SDL_IntersectRect(&on, &op.clip, &on)) return false;
        shown = on;
        return true;
    }

    void Prepare(const DrawOp& op)
    {
        SDL_Renderer* renderer = m_Renderer;
        switch (op.kind) {
        case DrawOp::Kind::Clear: {
            const SDL_Color c{op.r, op.g, op.b, op.a};
            m_Steps.push_back([renderer, c] {
                SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
                __real_SDL_RenderClear(renderer);
            });
            break;
        }
        case DrawOp::Kind::Fill: {
            SDL_Rect shown;
            if (op.a == 0 || !Visible(op, Bounds(op.dst), shown)) return;
            const SDL_Color c{op.r, op.g, op.b, op.a};
            const SDL_BlendMode blend = op.a == 255 ? SDL_BLENDMODE_NONE : op.blend;
            m_Steps.push_back([renderer, c, blend, shown] {
                SDL_SetRenderDrawBlendMode(renderer, blend);
                SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
                __real_SDL_RenderFillRect(renderer, &shown);
            });
            break;
        }
        case DrawOp::Kind::Copy: {
            if (op.a == 0 || op.dst.w <= 0 || op.dst.h <= 0) return;
            const bool turned = std::fmod(std::fabs(op.angle), 360.0) != 0.0;
            if (!turned) {
                SDL_Rect shown;
                if (!Visible(op, Bounds(op.dst), shown)) return;
                SDL_Texture* baked = Bake(op, shown, op.dst, false);
                if (baked == nullptr) return;
                m_Steps.push_back([renderer, baked, shown] { __real_SDL_RenderCopy(renderer, baked, nullptr, &shown); });
            } else {
                // A turned picture keeps its whole raster and is turned as it is drawn.
                const SDL_Rect whole{0, 0, int(std::lround(op.dst.w)), int(std::lround(op.dst.h))};
                SDL_Texture* baked = Bake(op, whole, op.dst, true);
                if (baked == nullptr) return;
                const SDL_FRect dst = op.dst;
                const SDL_FPoint centre = op.hasCentre ? op.centre : SDL_FPoint{dst.w / 2, dst.h / 2};
                const double angle = op.angle;
                const SDL_RendererFlip flip = op.flip;
                const SDL_Rect clip = op.clip;
                const bool clipped = op.clipped;
                m_Steps.push_back([renderer, baked, dst, centre, angle, flip, clip, clipped] {
                    if (clipped) __real_SDL_RenderSetClipRect(renderer, &clip);
                    __real_SDL_RenderCopyExF(renderer, baked, nullptr, &dst, angle, &centre, flip);
                    if (clipped) __real_SDL_RenderSetClipRect(renderer, nullptr);
                });
            }
            break;
        }
        case DrawOp::Kind::Geometry: {
            SDL_Texture* texture = nullptr;
            if (op.texture) {
                // Triangles sample their picture as it is; keep a copy of it.
                int w = 0, h = 0;
                SDL_QueryTexture(op.texture, nullptr, nullptr, &w, &h);
                DrawOp copy = op;
                copy.src = SDL_Rect{0, 0, w, h};
                copy.flip = SDL_FLIP_NONE;
                copy.r = copy.g = copy.b = copy.a = 255;
                const SDL_Rect whole{0, 0, w, h};
                texture = Bake(copy, whole, SDL_FRect{0, 0, float(w), float(h)}, true);
                if (texture) SDL_SetTextureBlendMode(texture, op.blend);
            }
            auto vertices = std::make_shared<std::vector<SDL_Vertex>>(op.vertices);
            auto indices = std::make_shared<std::vector<int>>(op.indices);
            const SDL_Rect clip = op.clip;
            const bool clipped = op.clipped;
            m_Steps.push_back([renderer, texture, vertices, indices, clip, clipped] {
                if (clipped) __real_SDL_RenderSetClipRect(renderer, &clip);
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                __real_SDL_RenderGeometry(renderer, texture, vertices->data(), int(vertices->size()),
                                          indices->empty() ? nullptr : indices->data(), int(indices->size()));
                if (clipped) __real_SDL_RenderSetClipRect(renderer, nullptr);
            });
            break;
        }
        }
    }

    SDL_Renderer* m_Renderer;
    SDL_Rect m_Screen;
    std::vector<Step> m_Steps;
    std::vector<SDL_Texture*> m_Owned;
};

// ---- The game, headless -------------------------------------------------------------------------

const std::filesystem::path kAssets = INKFROG_SOURCE_DIR "/assets";
constexpr int kSettleFrames = 180; // entrances, fades and pop-in tweens are over by then
constexpr int kBatch = 10;
constexpr int kFrames = 600;

void ResetStatics() { testsupport::ResetGameStatics(); }

// The game started headless at one output size, with a player who has played a few levels.
class Session {
public:
    Session(int width, int height)
    {
        eng::Log::SetMinLevel(eng::Log::Level::Warning);
        std::filesystem::remove_all(m_Data);
        std::filesystem::create_directories(m_Data);
        ResetStatics();
        m_App = eng::Application::StartHeadlessForTests(m_Data, {width, height});
        if (!m_App) return;
        eng::Prefs::OpenShared(m_Data);
        eng::Resources::SetRoot(kAssets);
        eng::Templates::ClearCache();
        FreePrizeManager::ConnectToPlayerRecord();
        GameManager::SetPlayerRecordLoader([] { PlayerData::Load(); });
        PlayerData& record = PlayerData::Load();
        for (int level = 1; level <= 12; ++level) record.CompleteLevel(level, 1 + level % 3);
        record.Save();
    }
    ~Session()
    {
        GameManager::SetPlayerRecordLoader(nullptr);
        m_App.reset();
        ResetStatics();
        eng::Prefs::CloseShared();
    }
    bool ok() const { return m_App != nullptr; }
    eng::Application& app() { return *m_App; }

    void Frames(int n) { m_App->RunFrames(n); }
    void Boot()
    {
        m_App->World().LoadScene("Game");
        Frames(3);
        Settle();
    }
    void Settle()
    {
        for (int n = 0; manager() && manager()->isBusy() && n < 600; ++n) Frames(1);
        Frames(kSettleFrames);
    }
    void Open(const std::string& screen)
    {
        manager()->Load(screen);
        Frames(1);
        Settle();
    }
    void Play(int level)
    {
        if (auto* game = dynamic_cast<::Game*>(manager()->FindStateByName(::Game::STATE_NAME))) game->SetLevel(level);
        Open(::Game::STATE_NAME);
    }
    // A level in play, then a screen of its mode opened over it.
    bool OverLevel(const std::function<void()>& open, int frames)
    {
        Boot();
        Play(4);
        if (!mode()) return false;
        open();
        Frames(frames);
        Settle();
        return true;
    }
    static Mode* mode()
    {
        GameController* c = GameController::Instance();
        return c ? c->gameMode() : nullptr;
    }
    static GameManager* manager() { return GameManager::Instance(); }

private:
    std::filesystem::path m_Data = std::filesystem::temp_directory_path() / "inkfrog-bench-screens";
    std::unique_ptr<eng::Application> m_App;
};

struct Screen {
    const char* name;
    std::function<bool(Session&)> show; // false: the screen could not be reached
    std::function<void(Session&)> eachFrame = {}; // what moves on the screen, done before every frame
};

// The prize wheel's disc, turned a little every frame as while it spins.
void TurnWheel(Session& g)
{
    auto* gacha = g.app().World().FindObjectOfType<Gacha>();
    eng::Transform* wheel = gacha ? gacha->transform().Find("Wheel Root/Wheel") : nullptr;
    if (wheel) wheel->SetLocalRotation(wheel->localRotation() - 7.0f);
}

const Screen kScreens[] = {
    {"loading",
     [](Session& g) {
         g.app().World().LoadScene("Loading");
         g.Frames(3);
         // The bar would hand over to the menu after a few seconds; here it keeps loading.
         auto* loading = g.app().World().FindObjectOfType<LoadingScene>();
         if (!loading) return false;
         loading->minLoadingTime = 1000000;
         g.Frames(60);
         return true;
     }},
    {"menu", [](Session& g) { g.Boot(); return Session::manager() != nullptr; }},
    {"chapters", [](Session& g) { g.Boot(); g.Open("Chapter Choose"); return true; }},
    {"levels", [](Session& g) { g.Boot(); g.Open("Level Choose"); return true; }},
    {"settings", [](Session& g) { g.Boot(); g.Open("Setting"); return true; }},
    {"coin_shop", [](Session& g) { g.Boot(); g.Open("Shop Coin"); return true; }},
    {"skin_shop", [](Session& g) { g.Boot(); g.Open("Shop Cosmetic"); return true; }},
    {"level", [](Session& g) { g.Boot(); g.Play(4); return Session::mode() != nullptr; }},
    {"prize_wheel", [](Session& g) { return g.OverLevel([] { Session::mode()->ShowPopup("Gacha"); }, 0); }},
    // The wheel is kept still by the screen's own kept picture; turning, it is drawn afresh.
    {"prize_wheel_turning", [](Session& g) { return g.OverLevel([] { Session::mode()->ShowPopup("Gacha"); }, 0); }, TurnWheel},
    {"capsule_machine", [](Session& g) { return g.OverLevel([] { Session::mode()->ShowPopup("GachaBall"); }, 0); }},
    // The stars land one after another.
    {"result", [](Session& g) { return g.OverLevel([] { Session::mode()->Load("Result"); }, 60 * 6); }},
};

void BM_Screen(benchmark::State& state, const Screen& screen, int width, int height)
{
    Session game(width, height);
    if (!game.ok() || !screen.show(game)) {
        state.SkipWithError("the screen could not be reached");
        return;
    }
    // One frame recorded at the renderer, then the plain program made from it. The frame is drawn
    // without the canvases' kept pictures and with every picture drawn through SDL (none into the
    // output's pixels directly), so the plain side copies the screen's own pictures whatever the
    // engine keeps or draws itself.
    g_Recorder.ops.clear();
    if (screen.eachFrame) screen.eachFrame(game);
    g_Recorder.on = true;
    eng::ui::CanvasLayer::SetEnabled(false);
    eng::OutputPixels::SetEnabled(false);
    game.Frames(1);
    eng::OutputPixels::SetEnabled(true);
    eng::ui::CanvasLayer::SetEnabled(true);
    g_Recorder.on = false;
    if (g_Recorder.ops.empty()) {
        state.SkipWithError("nothing was drawn");
        return;
    }
    // INKFROG_SCREEN_SHOTS=folder keeps both sides' pictures, to see that they draw the same.
    const char* folder = std::getenv("INKFROG_SCREEN_SHOTS");
    const std::string shot = std::string(screen.name) + "_" + std::to_string(width);
    if (folder) {
        game.app().SaveScreenshot(std::filesystem::path(folder) / (shot + ".png"));
        game.Frames(1);
        game.app().SaveScreenshot(std::filesystem::path(folder) / (shot + "_kept.png")); // with kept pictures
    }
    // INKFROG_SCREEN_CALLS=1 lists the recorded calls: what the screen asks of the renderer.
    if (std::getenv("INKFROG_SCREEN_CALLS"))
        for (const DrawOp& op : g_Recorder.ops) {
            int w = 0, h = 0;
            if (op.texture) SDL_QueryTexture(op.texture, nullptr, nullptr, &w, &h);
            std::fprintf(stderr, "%s kind=%d tex=%dx%d src=%d,%d %dx%d dst=%.0f,%.0f %.0fx%.0f angle=%.0f rgba=%d,%d,%d,%d blend=%d clip=%d\n",
                         screen.name, int(op.kind), w, h, op.src.x, op.src.y, op.src.w, op.src.h, op.dst.x, op.dst.y, op.dst.w,
                         op.dst.h, op.angle, op.r, op.g, op.b, op.a, int(op.blend), int(op.clipped));
        }
    PlainFrame plain(game.app().display()->Renderer(), width, height, g_Recorder.ops);
    if (folder) {
        plain.Draw();
        game.app().display()->ReadPixels().SavePNG((std::filesystem::path(folder) / (shot + "_plain.png")).string());
    }
    if (std::getenv("INKFROG_SCREEN_PROFILE")) plain.Profile(20);
    state.counters["calls"] = double(g_Recorder.ops.size());
    MeasureSideBySide(
        state, kBatch,
        [&] {
            if (screen.eachFrame) screen.eachFrame(game);
            game.Frames(1);
        },
        [&] { plain.Draw(); });
}

const int kRegistered = [] {
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}})
        for (const Screen& s : kScreens)
            benchmark::RegisterBenchmark((std::string("BM_Screen/") + s.name + "/" + std::to_string(w) + "x" + std::to_string(h)).c_str(),
                                         [&s, w, h](benchmark::State& st) { BM_Screen(st, s, w, h); })
                ->Iterations(kFrames / kBatch)
                ->Unit(benchmark::kMillisecond);
    return 0;
}();

} // namespace

BENCHMARK_MAIN();
