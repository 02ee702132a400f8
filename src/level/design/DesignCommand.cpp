#include "level/design/DesignCommand.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "level/GameAssets.h"
#include "level/LevelController.h"
#include "level/design/DesignView.h"
#include "level/design/LevelProver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/log/LogCapture.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Application.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/DataFolderLock.h"

namespace {

// Half the height the editor opens with, in world units: the play field (17.8 tall) with a margin,
// so its outline and what lies just outside it show.
constexpr float DESIGN_VIEW_SIZE = 10.5f;

constexpr const char* USAGE =
    "usage: inkfrog design [--assets DIR] [--play] GAME LEVEL\n"
    "       inkfrog design [--assets DIR] --roundtrip FILE\n"
    "       inkfrog design [--assets DIR] --prove GAME LEVEL\n";

// Reads the level into a fresh design scene's controller. Null, with the reason in `why`, when
// the text is no whole level or a record could not be read (the records' reasons are in the log).
LevelController* LoadIntoDesignScene(const std::string& text, std::string& why)
{
    LevelController* controller = eng::GameObject::Create("LevelController")->AddComponent<LevelController>();
    eng::LogCapture log;
    LevelFileSummary summary = controller->Deserialize(text);
    if (summary.notText) why = "is not a level file (it holds NUL bytes)";
    else if (summary.records == 0) why = "is not a level file (it holds no item record)";
    else if (summary.endsInsideRecord) why = "ends inside a record (cut short?)";
    else if (log.Count(eng::Log::Level::Error) > 0) why = "has records that cannot be read";
    return why.empty() ? controller : nullptr;
}

int RoundTrip(const std::string& file)
{
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        std::cerr << "design: " << file << " is a folder, not a level file\n";
        return 1;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "design: cannot read " << file << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();

    eng::World& world = eng::World::Get();
    world.Reset();
    world.SetSceneBuilder([](const std::string&) { return true; });
    world.LoadScene(LevelController::DESIGN_SCENE);
    world.Frame(0.0f);
    std::string why;
    LevelController* controller = LoadIntoDesignScene(text.str(), why);
    int code = 0;
    if (controller) {
        std::cout << controller->Serialize();
        std::cout.flush();
    } else {
        std::cerr << "design: " << file << " " << why << "; nothing written\n";
        code = 1;
    }
    world.Reset();
    return code;
}

// Where level LEVEL of GAME is (or would be made); empty when GAME is no level class.
std::optional<std::filesystem::path> LevelFile(const std::string& game, int level)
{
    std::string path = GameAssets::Format(GameAssets::LEVEL_DATA_PATH_FORMAT, game, std::to_string(level));
    if (!eng::Resources::IsValidPath(path)) return std::nullopt;
    return eng::Resources::Resolve(path, eng::Resources::kTextExtensions).value_or(eng::Resources::Root() / path);
}

int Prove(const std::string& game, int level)
{
    std::optional<std::filesystem::path> file = LevelFile(game, level);
    if (!file) {
        std::cerr << "design: \"" << game << "\" is not a level class\n";
        return 2;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        std::cerr << "design: cannot read " << file->string() << "\n";
        return 1;
    }
    LevelProver* prover = LevelProver::Current();
    if (!prover) {
        std::cerr << "design: no automatic player in this build to prove levels\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    LevelProof proof = prover->Prove(game, level, text.str());
    if (proof.won) std::cout << "level " << level << ": its hint wins it with " << proof.stars << (proof.stars == 1 ? " star\n" : " stars\n");
    else std::cout << "level " << level << ": its hint does not win it (" << proof.reason << ")\n";
    return proof.won && proof.stars >= 3 ? 0 : 1;
}

int OpenWindow(const eng::Options& options, const std::string& game, int level, bool play)
{
    // A level that does not exist yet is made in the folder of its class.
    std::optional<std::filesystem::path> found = LevelFile(game, level);
    if (!found) {
        std::cerr << "design: \"" << game << "\" is not a level class\n";
        return 2;
    }
    std::filesystem::path file = *found;
    // A design window plays the level with the game's saves, as the game does: one of them per
    // data folder at a time.
    std::filesystem::path data = eng::DataFolder::Resolve(options.dataDir);
    eng::DataFolderLock lock(data);
    if (lock.state() == eng::DataFolderLock::State::HeldElsewhere) {
        std::cerr << "design: inkfrog is already running with the data folder " << data.string() << "; close it first\n";
        return 1;
    }
    if (lock.state() == eng::DataFolderLock::State::Unavailable)
        std::cerr << "design: editing without the data folder lock (" << lock.error() << ")\n";
    eng::Application app(options);
    if (!app.Start()) return 1;
    std::string text;
    if (std::ifstream in(file, std::ios::binary); in) {
        std::stringstream s;
        s << in.rdbuf();
        text = s.str();
    }
    // A level that does not exist yet starts with its Metadata and the default ink budget.
    bool fresh = text.empty();
    if (fresh) text = DesignView::EmptyLevel();

    eng::World& world = app.World();
    world.LoadScene(LevelController::DESIGN_SCENE);
    app.Frame();
    if (!eng::Camera::main()) {
        eng::GameObject* cam = eng::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<eng::Camera>();
    }
    eng::Camera::main()->SetOrthographicSize(DESIGN_VIEW_SIZE);
    // Nothing moves by itself while a level is edited; queries see what the pointer drags.
    eng::Time::timeScale = 0.0f;
    eng::Physics2D::autoSyncTransforms = true;

    LevelController* controller = eng::GameObject::Create("LevelController")->AddComponent<LevelController>();
    controller->Deserialize(text, game);
    DesignView* view = controller->gameObject().AddComponent<DesignView>();
    view->Setup(controller, file, game, level);
    if (play) view->Play();
    std::cerr << "design: " << file.string() << (fresh ? " (a new level)" : "")
              << " - click the palette to add items, drag them, H draws hints, S saves, P plays, close the window to quit\n";
    while (app.Frame()) {
        if (options.frames >= 0 && app.frameCount() >= options.frames) break;
    }
    if (options.screenshot && !app.SaveScreenshot(*options.screenshot)) return 2;
    eng::Time::timeScale = 1.0f;
    eng::Physics2D::autoSyncTransforms = false;
    return 0;
}

} // namespace

int RunDesignCommand(int argc, char** argv)
{
    // The game's own options (--headless, --frames, --screenshot, --window ...) may come along.
    std::vector<std::string> all{"design"};
    all.insert(all.end(), argv, argv + (argc > 0 ? argc : 0));
    // Callers may pass the command's own name first.
    if (all.size() > 1 && all[1] == "design") all.erase(all.begin() + 1);
    eng::OptionsResult parsed = eng::ParseOptions(all);
    if (!parsed.error.empty()) {
        std::cerr << "design: " << parsed.error << "\n" << USAGE;
        return 2;
    }
    std::vector<std::string> args(parsed.options.positional.begin() + 1, parsed.options.positional.end());
    if (args.size() >= 2 && args[0] == "--assets") {
        eng::Resources::SetRoot(args[1]);
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() == 2 && args[0] == "--roundtrip") return RoundTrip(args[1]);
    bool prove = !args.empty() && args[0] == "--prove";
    bool play = !args.empty() && args[0] == "--play";
    if (play || prove) args.erase(args.begin());
    if (args.size() == 2 && !args[0].empty() && args[0][0] != '-') {
        int level = 0;
        const std::string& n = args[1];
        auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), level);
        if (ec == std::errc() && end == n.data() + n.size() && level >= 1)
            return prove ? Prove(args[0], level) : OpenWindow(parsed.options, args[0], level, play);
    }
    std::cerr << USAGE;
    return 2;
}
