// The engine side of bench_startup: a program of its own, linked with the game's modules as the
// game is (not with the benchmark library), that opens the headless application (data folder,
// log, output, caches, systems), builds a small scene (a camera, sprites, a label), draws one
// frame, says "first-frame", draws five more frames and reports its memory high-water mark.
// Usage: startup_engine ASSETS DATA_FOLDER
#include <cstdio>
#include <filesystem>
#include <string>

#include "../plain/ChildReport.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/runtime/Application.h"

namespace {

constexpr int EXTRA_FRAMES = 5;
constexpr int SPRITES = 50;
const char* const SPRITE_PATH = "Sprites/Candy/candy_red";

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_engine ASSETS DATA_FOLDER\n");
        return 2;
    }
    eng::Log::SetMinLevel(eng::Log::Level::Warning);
    eng::Options options;
    options.headless = true;
    options.dataDir = argv[2];
    eng::Application app(options);
    app.SetDefaultAssetsRoot(std::filesystem::path(argv[1]));
    if (!app.Start()) return 1;
    eng::GameObject::Create("camera")->AddComponent<eng::Camera>()->SetOrthographicSize(8.9f);
    eng::Sprite sprite = eng::Sprite::Load(SPRITE_PATH);
    for (int i = 0; i < SPRITES; ++i) {
        auto* r = eng::GameObject::Create("candy")->AddComponent<eng::SpriteRenderer>();
        r->SetSprite(sprite);
        r->transform().SetPosition({-4.0f + 0.8f * float(i % 10), -4.0f + 0.8f * float(i / 10)});
    }
    eng::GameObject::Create("label")->AddComponent<eng::TextMesh>()->SetText("Level 1");
    app.RunFrames(1);
    startupchild::Say("first-frame");
    app.RunFrames(EXTRA_FRAMES);
    startupchild::Say("hwm " + std::to_string(startupchild::PeakRssKb()));
    return 0;
}
