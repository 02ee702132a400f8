// inkfrog_thumbs: draws main levels, headless, into the built-in thumbnails the level selection
// shows until the player solves a level (then the player's own picture replaces it).
//
//   inkfrog_thumbs [--levels A-B | --levels N] [--assets DIR] [--out DIR]
//
// Every level of "Levels/Main" by default; the pictures go to DIR/Levels/main/thumbs/level_N.png
// of the assets (or to --out). Each level is drawn as the designer left it: items in place, time
// standing still, no background, the default skins. Run it again whenever a level changes.
// Exit code: 0, 1 when a level could not be drawn or written, 2 for a command line not understood.

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "level/GameAssets.h"
#include "level/LevelController.h"
#include "level/ThumbnailCapturer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/log/LogCapture.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/resources/DataPaths.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Application.h"

namespace {

constexpr const char* USAGE = "usage: inkfrog_thumbs [--levels A-B | --levels N] [--assets DIR] [--out DIR]\n";
constexpr const char* LEVEL_CLASS = "Main";
// Frames run before the picture: every item has woken and started, the animators show their
// first pose.
constexpr int SETTLE_FRAMES = 3;
// World units kept free around the level's items in a built-in picture.
constexpr float FRAME_MARGIN = 0.3f;

struct Range {
    int first = 1;
    int last = -1; // -1: up to the level count
};

std::optional<int> ParseLevel(std::string_view text)
{
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
    return value;
}

std::optional<Range> ParseRange(std::string_view text)
{
    size_t dash = text.find('-');
    if (dash == std::string_view::npos) {
        std::optional<int> n = ParseLevel(text);
        if (!n) return std::nullopt;
        return Range{*n, *n};
    }
    std::optional<int> a = ParseLevel(text.substr(0, dash));
    std::optional<int> b = ParseLevel(text.substr(dash + 1));
    if (!a || !b || *b < *a) return std::nullopt;
    return Range{*a, *b};
}

// The square picture keeps the field's width; levels reach higher and lower than that, so the
// built-in picture is centred on what the level draws, and widened (smaller items) only when the
// level would not fit at all.
void FrameLevel(eng::Camera& camera)
{
    std::optional<eng::Rect> all;
    for (eng::Renderer* r : eng::Renderer::Active()) {
        if (!r->isActiveAndEnabled()) continue;
        std::optional<eng::Rect> box = r->bounds();
        if (!box) continue;
        if (!all) {
            all = box;
            continue;
        }
        eng::Vec2 lo{std::min(all->x, box->x), std::min(all->y, box->y)};
        eng::Vec2 hi{std::max(all->Max().x, box->Max().x), std::max(all->Max().y, box->Max().y)};
        all = eng::Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    }
    if (!all) return;
    camera.transform().SetPosition({camera.transform().position().x, all->Center().y});
    const float aspect = camera.aspect();
    const float halfSeen = aspect < 1.0f ? aspect * camera.orthographicSize() : camera.orthographicSize();
    const float halfNeeded = all->h * 0.5f + FRAME_MARGIN;
    if (halfNeeded > halfSeen) camera.SetOrthographicSize(camera.orthographicSize() * halfNeeded / halfSeen);
}

// Spawns the level in a fresh design scene, lets it settle and takes its picture. Empty when
// the level has no file or the picture could not be taken (the reason is printed).
eng::Image DrawLevel(eng::Application& app, int level)
{
    std::optional<std::string> text = GameAssets::Level(LEVEL_CLASS, level);
    if (!text) {
        std::cerr << "thumbs: level " << level << " has no level file\n";
        return {};
    }
    eng::World& world = app.World();
    world.LoadScene(LevelController::DESIGN_SCENE);
    app.Frame();
    if (!eng::Camera::main()) {
        eng::GameObject* cam = eng::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<eng::Camera>()->SetOrthographicSize(8.9f);
    }
    {
        eng::LogCapture log;
        LevelController* controller = eng::GameObject::Create("LevelController")->AddComponent<LevelController>();
        controller->Deserialize(*text);
        if (log.Count(eng::Log::Level::Error) > 0)
            std::cerr << "thumbs: level " << level << " has records that cannot be read; drawn without them\n";
    }
    ThumbnailCapturer* capturer = eng::GameObject::Create("ThumbnailCapturer")->AddComponent<ThumbnailCapturer>();
    app.RunFrames(SETTLE_FRAMES);
    FrameLevel(*eng::Camera::main());
    return capturer->Capture();
}

} // namespace

int main(int argc, char** argv)
{
    Range range;
    std::optional<std::filesystem::path> assets;
    std::optional<std::filesystem::path> out;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--levels" && hasValue) {
            std::optional<Range> r = ParseRange(argv[++i]);
            if (!r) {
                std::cerr << "thumbs: \"" << argv[i] << "\" is not a level or a range A-B of levels from 1\n" << USAGE;
                return 2;
            }
            range = *r;
        } else if (arg == "--assets" && hasValue) {
            assets = argv[++i];
        } else if (arg == "--out" && hasValue) {
            out = argv[++i];
        } else {
            std::cerr << USAGE;
            return arg == "--help" || arg == "-h" ? 0 : 2;
        }
    }

    // The stored settings of a throw-away folder: the tool never touches a player's data, and
    // every frog wears the default skin.
    std::filesystem::path data = std::filesystem::temp_directory_path() / ("inkfrog-thumbs-" + std::to_string(::getpid()));
    eng::Options options;
    options.headless = true;
    options.dataDir = data.string();
    // The levels are the source tree's, found like the game's (DataPaths.h).
    eng::GameDataLookup found = eng::DataPaths::FindGameData(assets);
    if (!found) {
        std::cerr << "thumbs: " << found.error << "\n";
        return 1;
    }
    int code = 0;
    {
        eng::Application app(options);
        app.SetLogFile({});
        app.SetDefaultAssetsRoot(found.assets);
        if (!app.Start()) return 1;
        eng::Resources::SetRoot(found.assets);
        std::filesystem::path folder =
            out.value_or(eng::Resources::Root() / std::filesystem::path(GameAssets::DEFAULT_LEVEL_PREVIEW_PATH_FORMAT).parent_path());
        std::filesystem::create_directories(folder);

        int last = range.last;
        if (last < 0) last = GameAssets::LevelCount(LEVEL_CLASS);
        if (last < range.first) {
            std::cerr << "thumbs: no levels to draw\n";
            code = 1;
        }
        // Nothing moves: the picture shows the level as it was authored.
        eng::Time::timeScale = 0.0f;
        for (int level = range.first; level <= last; ++level) {
            eng::Image picture = DrawLevel(app, level);
            std::filesystem::path file = folder / ("level_" + std::to_string(level) + ".png");
            if (picture.Empty() || !picture.SavePNG(file.string())) {
                std::cerr << "thumbs: level " << level << " not written\n";
                code = 1;
                continue;
            }
            std::cout << file.string() << "\n";
        }
        eng::Time::timeScale = 1.0f;
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return code;
}
