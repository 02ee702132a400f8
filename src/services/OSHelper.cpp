/*
 * Builds the store, web and mail addresses from ServiceLinks and sends them through OpenURL, which
 * checks each one before the installed opener sees it. Machine details for the mail come from
 * system files and are reduced to one printable line. Sharing a screenshot runs in two stages:
 * ShareScreenshot writes the capture and starts the waits, and FinishShare later copies the file
 * to the pictures folder and runs the callback. The opener, the capture and the notice are static
 * hooks, and an unset one is handled where it is used.
 */
#include "services/OSHelper.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "platform/log/Log.h"
#include "platform/storage/DataFolder.h"
#include "services/ExternalProgram.h"
#include "services/MonoHelper.h"
#include "services/ServiceLinks.h"

namespace {

// The ASCII ranges are spelled out so the locale has no say. Bytes from 0x80 up fail the test, so
// UTF-8 text is encoded byte by byte: "é" becomes "%C3%A9".
bool IsUnreserved(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
}

// Percent-encoding with the given treatment of spaces; `~` and `*` stay as form encoding keeps them.
std::string Encode(const std::string& text, bool spaceAsPlus)
{
    std::string out;
    for (unsigned char c : text) {
        if (IsUnreserved(c) || c == '*' || c == '~') {
            out += char(c);
        } else if (c == ' ' && spaceAsPlus) {
            out += '+';
        } else {
            // Room for "%", two hex digits and the terminating zero; the unsigned loop variable
            // keeps the value within two digits.
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

std::string Trim(std::string text)
{
    const char* space = " \t\r\n";
    // For blank text the search gives npos and everything is erased; the second search then finds
    // nothing either, and the result is empty.
    text.erase(0, text.find_first_not_of(space));
    std::size_t end = text.find_last_not_of(space);
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    // The search resumes behind the inserted text, so a replacement that contains `from` is not
    // replaced again. `from` must not be empty: it would match at every position and the loop
    // would not end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Keeps printable text only, so a strange machine name cannot break the mail's lines.
std::string Printable(const std::string& text)
{
    std::string out;
    for (unsigned char c : text)
        if (c >= 0x20 && c != 0x7f) out += char(c);
    return out.empty() ? "unknown" : out;
}

// An empty HOME counts as unset. The pointer belongs to the environment, so callers copy the text
// and do not free it.
const char* HomeFolder()
{
    const char* home = std::getenv("HOME");
    return home && *home ? home : nullptr;
}

} // namespace

// A real plus sign is already "%2B" after Encode, so every "+" left stands for a space: "a+b c"
// becomes "a%2Bb+c", then "a%2Bb%20c".
std::string OSHelper::MyEscapeURL(const std::string& url) { return Replace(Encode(url, true), "+", "%20"); }

std::string OSHelper::AppstoreAddress() { return "appstream://" + ServiceLinks::Get().appstreamId; }
std::string OSHelper::DeveloperAppAddress() { return ServiceLinks::Get().developerPage; }
std::string OSHelper::SocialPageAppAddress()
{
    const ServiceLinks& links = ServiceLinks::Get();
    // The page address becomes a value inside another address, so its own ":" and "/" must be
    // encoded as "%3A" and "%2F".
    return Replace(links.socialPageAppLink, "{0}", Encode(links.socialPage, false));
}

void OSHelper::OpenAppstore()
{
    // The web page is tried only when OpenURL returns false. Without an opener a valid address
    // counts as opened, so just the first one is logged.
    if (!OpenURL(AppstoreAddress())) OpenURL(ServiceLinks::Get().storeWebPage);
}

void OSHelper::OpenDeveloperApp() { OpenURL(DeveloperAppAddress()); }

void OSHelper::OpenSocialPage()
{
    if (!OpenURL(SocialPageAppAddress())) OpenURL(ServiceLinks::Get().socialPage);
}

std::string OSHelper::MailAddress(const std::string& sender, const std::string& content)
{
    // The line breaks travel as "%0A", because the whole body is escaped once it has been joined.
    std::string body = std::string("Ver: ") + INKFROG_GAME_VERSION + "\nModel: " + DeviceModel() + "\nOS: " + OperatingSystem() +
        "\n\n" + content;
    return "mailto:" + ServiceLinks::Get().supportMail + "?subject=" + MyEscapeURL("[inkfrog] " + sender) +
        "&body=" + MyEscapeURL(body);
}

void OSHelper::Mail(const std::string& sender, const std::string& content)
{
    // A "?" or "&" here would start header fields early, "#" would cut off the rest, and "%" would
    // be read as an escape.
    const std::string& support = ServiceLinks::Get().supportMail;
    // The address is joined in unescaped: it must be a plain address.
    if (support.find_first_of("?&#%") != std::string::npos) {
        eng::Log::Error("OSHelper: the support address \"", support, "\" is not a plain mail address; no mail");
        return;
    }
    OpenURL(MailAddress(sender, content));
}

std::string OSHelper::DeviceModel(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    // A file that cannot be read leaves the line empty, which Printable turns into "unknown".
    std::getline(in, line);
    return Printable(Trim(line));
}

std::string OSHelper::OperatingSystem(const std::filesystem::path& file)
{
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("PRETTY_NAME=")) continue;
        // 12 is the length of "PRETTY_NAME=". Quotes are removed only as a matching pair, so
        // PRETTY_NAME="Some Linux 1" gives Some Linux 1.
        std::string value = Trim(line.substr(12));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return Printable(value);
    }
    return "unknown";
}

bool OSHelper::OpenURL(const std::string& address)
{
    // A leading "-" could be taken for an option by the program that receives the address.
    if (!ExternalProgram::IsSafeArgument(address)) {
        eng::Log::Error("OSHelper: refused to open an address that is empty, holds a control character or starts with \"-\"");
        return false;
    }
    if (s_Opener) return s_Opener(address);
    eng::Log::Info("OSHelper: open ", address);
    return true;
}

bool OSHelper::OpenWithXdgOpen(const std::string& address)
{
    // xdg-open returns at once when nothing takes the address; a browser it starts may keep it
    // running, which counts as opened.
    ExternalProgram::Outcome outcome = ExternalProgram::Run({"xdg-open", address}, 1, 1000);
    return outcome == ExternalProgram::Outcome::Succeeded || outcome == ExternalProgram::Outcome::StillRunning;
}

// ---- Screenshots -------------------------------------------------------------------------------

std::filesystem::path OSHelper::PicturesFolder()
{
    const char* home = HomeFolder();
    std::filesystem::path config;
    // A relative XDG_CONFIG_HOME is ignored, as the XDG rules ask, and HOME decides instead.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') config = xdg;
    else if (home) config = std::filesystem::path(home) / ".config";
    std::ifstream in(config / "user-dirs.dirs");
    for (std::string line; std::getline(in, line);) {
        line = Trim(line);
        if (!line.starts_with("XDG_PICTURES_DIR=")) continue;
        std::string value = line.substr(17);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // Dropping the five characters of "$HOME" keeps the slash: with HOME at /home/me,
        // "$HOME/Bilder" becomes /home/me/Bilder. Without HOME the value keeps its "$" and fails
        // the next test, which accepts absolute paths only.
        if (value.starts_with("$HOME/") && home) value = std::string(home) + value.substr(5);
        if (!value.empty() && value.front() == '/') return value;
    }
    // An empty path tells FinishShare that there is nowhere to copy to.
    return home ? std::filesystem::path(home) / "Pictures" : std::filesystem::path();
}

// The name is exact to the second in local time, so two shares within one second get the same name
// and the later copy replaces the earlier.
std::string OSHelper::SharedScreenshotName(std::time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    char text[64];
    std::strftime(text, sizeof text, "inkfrog-%Y%m%d-%H%M%S.png", &local);
    return text;
}

eng::Image OSHelper::Resample(const eng::Image& image, int width, int height)
{
    if (image.Empty() || width <= 0 || height <= 0) return {};
    if (image.Width() == width && image.Height() == height) return image;
    eng::Image out(width, height);
    // Each target pixel takes the source pixel at x * source width / target width, rounded down.
    // Going from 100 to 200 columns, x = 6 and 7 both read column 3, and x = 199 reads column 99,
    // so the index stays inside the source. Multiplying before dividing keeps the fraction from
    // being lost.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.SetPixel(x, y, image.GetPixel(int(long(x) * image.Width() / width), int(long(y) * image.Height() / height)));
    return out;
}

void OSHelper::ShareScreenshot(std::function<void()> callbackFinish)
{
    const std::filesystem::path shot = eng::DataFolder::Get() / SCREENSHOT_FILE;
    std::optional<eng::Image> image = s_Capture ? s_Capture(2) : std::nullopt;
    if (!image || image->Empty()) eng::Log::Error("OSHelper: the screen cannot be captured; nothing to share");
    else if (!image->SavePNG(shot.string())) eng::Log::Error("OSHelper: cannot write ", shot.string());
    // The waits start even after a failed capture, so the caller's callback is still reached. It
    // is moved into the lambda because this method has returned by the time it runs.
    MonoHelper::DoSomeThingAfterFrame(SCREENSHOT_WAIT_FRAMES, [callbackFinish = std::move(callbackFinish)] {
        MonoHelper::DoSomeThingRealtime(SCREENSHOT_WAIT_SECONDS, [callbackFinish] { FinishShare(callbackFinish); });
    });
}

void OSHelper::FinishShare(const std::function<void()>& callbackFinish)
{
    const std::filesystem::path shot = eng::DataFolder::Get() / SCREENSHOT_FILE;
    const std::filesystem::path folder = PicturesFolder();
    std::error_code ec;
    if (std::filesystem::exists(shot, ec) && !folder.empty()) {
        std::filesystem::path target = folder / SharedScreenshotName(std::time(nullptr));
        std::filesystem::create_directories(folder, ec);
        // This call sets `ec` anew, so the check below reports the copy alone; a folder that could
        // not be created shows up here as a failed copy.
        std::filesystem::copy_file(shot, target, std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) {
            eng::Log::Error("OSHelper: cannot copy the screenshot to ", target.string(), ": ", ec.message());
        } else {
            std::string notice = "Saved to " + target.string();
            if (s_Notice) s_Notice(notice);
            else eng::Log::Info("OSHelper: ", notice);
        }
    }
    if (callbackFinish) callbackFinish();
}
