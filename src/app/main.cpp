// The game's entry point: reads the command line, hands the "design" command to the level tools
// and the "autoplay" command to the automatic player, and otherwise starts the game in its
// loading scene.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "economy/FreePrizeManager.h"
#include "economy/PlayerData.h"
#include "frame/App.h"
#include "frame/GameManager.h"
#include "services/AdNotice.h"
#include "services/CloudServices.h"
#include "services/LocalNotification.h"
#include "services/OSHelper.h"
#include "services/SaveNotice.h"
#include "ui/Popup.h"
#include "ui/PopupYesNo.h"
#include "modes/autoplay/AutoplayCommand.h"
#include "modes/autoplay/AutoplayProver.h"
#include "platform/ads/AdService.h"
#include "platform/resources/DataPaths.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Options.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/DataFolderLock.h"

#if __has_include("level/design/DesignCommand.h")
#include "level/design/DesignCommand.h"
#define INKFROG_HAS_DESIGN_COMMAND 1
#endif

namespace {

constexpr const char* BOOT_SCENE = "Loading";

int UsageError(const std::string& message)
{
    std::fprintf(stderr, "inkfrog: %s\n\n%s", message.c_str(), eng::UsageText().c_str());
    return 2;
}

int DataError(const eng::GameDataLookup& lookup)
{
    std::fprintf(stderr, "inkfrog: %s\n", lookup.error.c_str());
    return 1;
}

bool HasArgument(const std::vector<std::string>& args, const std::string& word)
{
    for (const std::string& a : args)
        if (a == word) return true;
    return false;
}

// A second game on the same data folder would write its own copy of the record over the first's.
int AlreadyRunning(bool headless)
{
    constexpr const char* message = "inkfrog is already running";
    std::fprintf(stderr, "inkfrog: %s\n", message);
    if (!headless) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "inkfrog", message, nullptr);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    // --crash-test: the game crashes on purpose once its crash reports are set up.
    if (auto crash = std::find(args.begin(), args.end(), "--crash-test"); crash != args.end()) {
        args.erase(crash);
        CloudServices::SetCrashAfterStart(true);
    }

    eng::OptionsResult parsed = eng::ParseOptions(args);
    if (!parsed.error.empty()) return UsageError(parsed.error);
    const eng::Options& options = parsed.options;
    // An empty name would quietly mean the home save folder.
    if (options.dataDir && options.dataDir->empty()) return UsageError("--data-dir needs a folder, not an empty name");
    if (options.help) {
        std::fputs(eng::UsageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("inkfrog %s\n", INKFROG_VERSION);
        return 0;
    }
    // The game's data is found before anything starts (see DataPaths.h).
    std::optional<std::filesystem::path> requested;
    if (options.assets) requested = std::filesystem::path(*options.assets);
    eng::GameDataLookup data = eng::DataPaths::FindGameData(requested);
    if (!options.positional.empty()) {
        const std::string& command = options.positional[0];
        // The sub-commands take a data folder of their own with their own --assets.
        std::vector<std::string> rest(options.positional.begin() + 1, options.positional.end());
        if (!data && !HasArgument(rest, "--assets")) return DataError(data);
        if (command == "design") {
#ifdef INKFROG_HAS_DESIGN_COMMAND
            if (data) eng::Resources::SetRoot(data.assets);
            // The design command reads its own arguments, from its name on; the game's options
            // given before the name (--headless, --window ...) follow them, so none is lost.
            int at = 1;
            while (at < argc && std::string(argv[at]) != "design") ++at;
            std::vector<char*> designArgs(argv + at, argv + argc);
            designArgs.insert(designArgs.end(), argv + 1, argv + at);
            // A save is checked by the automatic player, run as this program's autoplay command.
            std::error_code self;
            AutoplayProver prover(std::filesystem::read_symlink("/proc/self/exe", self));
            LevelProver::Install(&prover);
            int code = RunDesignCommand(static_cast<int>(designArgs.size()), designArgs.data());
            LevelProver::Uninstall(&prover);
            return code;
#else
            std::fprintf(stderr, "inkfrog: the design command is not part of this build\n");
            return 2;
#endif
        }
        if (command == "autoplay") {
            // The command's own arguments follow its name; the game's options stay with the game.
            return RunAutoplayCommand(options, rest, data.assets, std::cout);
        }
        return UsageError("the command \"" + command + "\" is not part of this build");
    }
    if (!data) return DataError(data);

    eng::DataFolderLock lock(eng::DataFolder::Resolve(options.dataDir));
    if (lock.state() == eng::DataFolderLock::State::HeldElsewhere) return AlreadyRunning(options.headless);
    if (lock.state() == eng::DataFolderLock::State::Unavailable)
        std::fprintf(stderr, "inkfrog: playing without the data folder lock (%s)\n", lock.error().c_str());

    eng::Application app(options);
    app.SetDefaultAssetsRoot(data.assets);
    app.SetBootScene(BOOT_SCENE);
    // The player record sits above the frame; the start-up object loads it through this.
    FreePrizeManager::ConnectToPlayerRecord();
    GameManager::SetPlayerRecordLoader([] { PlayerData::Load(); });
    // The simulated advert network behaves as --ads says (the parser accepted the word).
    if (auto ads = eng::ParseAdAvailability(options.ads)) eng::AdService::SetAvailability(*ads);
    // The advert layer sits below the pop-ups; its notices are shown by the game's dialogs.
    AdNotice::SetPresenter([](AdNotice::Style style, const std::string& title, const std::string& message,
                              const std::string& button) {
        if (style == AdNotice::Style::Alert) Popup::OpenAlertDialog(title, message, button, nullptr);
        else PopupYesNo::ShowOK(title, message, button);
    });
    // A save that fails is told to the player once, in the game's alert dialog.
    SaveNotice::WatchStoredSettings();
    SaveNotice::SetPresenter([](const std::string& title, const std::string& message, const std::string& button) {
        // The loading scene has no dialogs, and a notice already open is not replaced: the next
        // failed save offers it again.
        if (!GameManager::Instance()) return false;
        Popup* popup = Popup::Instance();
        if (!popup || popup->isShowing()) return false;
        Popup::OpenAlertDialog(title, message, button, nullptr);
        return true;
    });
    if (!options.headless)
        App::SetAddressOpener([](const std::string& address) { SDL_OpenURL(address.c_str()); });
    // Only a game with a window opens the store, web and mail addresses (a headless run logs
    // them) and schedules reminders on the desktop.
    LocalNotification::SetDesktopAllowed(!options.headless);
    if (!options.headless) OSHelper::SetOpener(&OSHelper::OpenWithXdgOpen);
    // Shared screenshots: the last frame drawn, at `scale` times the window's size in points.
    OSHelper::SetScreenCapture([&app, &options](int scale) -> std::optional<eng::Image> {
        eng::Image frame = app.ReadLastFrame();
        if (frame.Empty() || options.fullscreen) return frame;
        return OSHelper::Resample(frame, options.windowWidth * scale, options.windowHeight * scale);
    });
    OSHelper::SetNoticePresenter([](const std::string& text) { PopupYesNo::ShowOK("Screenshot", text, "OK"); });
    const int exitCode = app.Run();
    OSHelper::SetScreenCapture(nullptr); // it reads the application, which is about to go
    return exitCode;
}
