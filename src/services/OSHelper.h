#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/gfx/Image.h"

// Bridges from the game to the desktop: the game's page in the software store, the maker's pages,
// the support mail and sharing a screenshot. The addresses are settings (ServiceLinks). Every
// address is checked before it leaves the game: one holding a control character or starting
// with "-" is refused and logged.
//
// Opening goes through the opener: the game installs the xdg-open one (OpenWithXdgOpen) when it
// has a window; without one (headless runs, tests) the address is only logged.
class OSHelper {
public:
    // The game's page in the software store (appstream://<id>), or the store's web page when no
    // store program takes that address. The settings screen's rate button and the rating prompt.
    static void OpenAppstore();
    // The web page of the maker's other games.
    static void OpenDeveloperApp();
    // The maker's social page through the social app's link, or its web address in the browser
    // when the link cannot be opened.
    static void OpenSocialPage();
    // The mail program with the support address, a subject naming `sender` and a body that starts
    // with the version, the machine and the system.
    static void Mail(const std::string& sender, const std::string& content);
    // Form encoding (spaces as "+"), then every "+" as "%20": the form mail programs read.
    static std::string MyEscapeURL(const std::string& url);

    // Captures the screen at twice the window's size into "screenshot.png" in the data folder,
    // waits five frames and 2 s (real time), copies it into the pictures folder as
    // inkfrog-YYYYMMDD-HHMMSS.png, shows "Saved to <file>" and runs `callbackFinish` (may be none).
    static void ShareScreenshot(std::function<void()> callbackFinish);

    // The addresses each call opens.
    static std::string AppstoreAddress();
    static std::string DeveloperAppAddress();
    static std::string SocialPageAppAddress();
    static std::string MailAddress(const std::string& sender, const std::string& content);

    // The machine's product name and the system's pretty name ("unknown" when unreadable).
    static std::string DeviceModel(const std::filesystem::path& file = "/sys/class/dmi/id/product_name");
    static std::string OperatingSystem(const std::filesystem::path& file = "/etc/os-release");

    // The user's pictures folder: XDG_PICTURES_DIR of ~/.config/user-dirs.dirs, else ~/Pictures.
    static std::filesystem::path PicturesFolder();
    static std::string SharedScreenshotName(std::time_t when);
    // The picture scaled to the size (nearest pixel), for captures smaller than asked for.
    static eng::Image Resample(const eng::Image& image, int width, int height);
    static constexpr const char* SCREENSHOT_FILE = "screenshot.png";
    static constexpr int SCREENSHOT_WAIT_FRAMES = 5;
    static constexpr float SCREENSHOT_WAIT_SECONDS = 2.0f; // real time

    // Opens an address; false when it could not be opened. Null puts the logging one back.
    using Opener = std::function<bool(const std::string& address)>;
    static void SetOpener(Opener opener) { s_Opener = std::move(opener); }
    // The desktop's opener: xdg-open with the address as its only argument. False when xdg-open
    // is missing, refuses the address or fails within a second.
    static bool OpenWithXdgOpen(const std::string& address);

    // The screen at the given scale of the window size; the game installs the real one.
    using ScreenCapture = std::function<std::optional<eng::Image>(int scale)>;
    static void SetScreenCapture(ScreenCapture capture) { s_Capture = std::move(capture); }
    // Shows a short notice to the player; without one, the notice is logged.
    using NoticePresenter = std::function<void(const std::string& text)>;
    static void SetNoticePresenter(NoticePresenter presenter) { s_Notice = std::move(presenter); }

private:
    static bool OpenURL(const std::string& address);
    static void FinishShare(const std::function<void()>& callbackFinish);

    static inline Opener s_Opener;
    static inline ScreenCapture s_Capture;
    static inline NoticePresenter s_Notice;
};
