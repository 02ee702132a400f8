/*
 * Checks what OSHelper and AppiraterManager ask of the desktop: opening store, web and mail
 * addresses, saving shared screenshots and showing the rating box. The fixture sets known
 * ServiceLinks and the real xdg-open opener, and each test that opens something puts a FakeProgram
 * named xdg-open first on PATH, so the whole way down to the program's arguments is covered.
 * Screen capture, notices and the alert box are replaced by functions in the tests. These are
 * global settings, so TearDown puts them all back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "FakeProgram.h"
#include "platform/core/World.h"
#include "platform/log/LogCapture.h"
#include "services/AppiraterManager.h"
#include "services/ExternalProgram.h"
#include "services/OSHelper.h"
#include "services/ServiceLinks.h"
#include "services/ServicesFixture.h"

namespace {

using Calls = std::vector<std::vector<std::string>>;

// Sets an environment variable for the test's lifetime.
class EnvGuard {
public:
    // An empty m_Old means the variable was not set before. The destructor then removes it instead
    // of leaving it set to an empty value. The name is kept as a pointer and has to outlive the
    // guard, as a literal does.
    EnvGuard(const char* name, const std::string& value) : m_Name(name)
    {
        if (const char* old = std::getenv(name)) m_Old = old;
        setenv(name, value.c_str(), 1);
    }
    ~EnvGuard()
    {
        if (m_Old) setenv(m_Name, m_Old->c_str(), 1);
        else unsetenv(m_Name);
    }

private:
    const char* m_Name;
    std::optional<std::string> m_Old;
};

// Gives every test the same made-up links, so that the expected addresses can be written out in
// full.
class OSHelperTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        eng::World::Get().Reset();
        ServiceLinks links;
        links.appstreamId = "org.example.Inkfrog";
        links.storeWebPage = "https://store.example.org/inkfrog";
        links.developerPage = "https://store.example.org/maker";
        links.socialPage = "https://social.example.org/inkfrog";
        links.supportMail = "help@example.org";
        ServiceLinks::SetForTests(links);
        // The real opener is set on purpose: the replacement happens one step later, at the
        // program found on PATH.
        OSHelper::SetOpener(&OSHelper::OpenWithXdgOpen);
    }
    void TearDown() override
    {
        OSHelper::SetOpener(nullptr);
        OSHelper::SetScreenCapture(nullptr);
        OSHelper::SetNoticePresenter(nullptr);
        AppiraterManager::SetAlert(nullptr);
        ServiceLinks::ResetForTests();
        eng::World::Get().Reset();
        ServicesTest::TearDown();
    }
    std::filesystem::path Bin() const { return Root() / "bin"; }
};

TEST_F(OSHelperTest, StoreAndPagesOpenThroughXdgOpen)
{
    FakeProgram xdg(Bin(), "xdg-open");
    OSHelper::OpenAppstore();
    OSHelper::OpenDeveloperApp();
    // Calls(2) waits until both runs are recorded, since a program may still be busy when the
    // opening call returns.
    EXPECT_EQ(xdg.Calls(2), (Calls{{"appstream://org.example.Inkfrog"}, {"https://store.example.org/maker"}}));
}

// No program takes the deep links: the web pages open instead.
TEST_F(OSHelperTest, WithoutAStoreOrSocialAppTheWebPagesOpen)
{
    // The script fails for the appstream and fb schemes and succeeds for all others, so each deep
    // link is followed by its web page: two buttons, four runs. The fb link carries the page's
    // address percent-encoded in its query.
    FakeProgram xdg(Bin(), "xdg-open", "case \"$1\" in appstream:*|fb:*) exit 4;; esac\nexit 0");
    OSHelper::OpenAppstore();
    OSHelper::OpenSocialPage();
    EXPECT_EQ(xdg.Calls(4), (Calls{{"appstream://org.example.Inkfrog"},
                                   {"https://store.example.org/inkfrog"},
                                   {"fb://facewebmodal/f?href=https%3A%2F%2Fsocial.example.org%2Finkfrog"},
                                   {"https://social.example.org/inkfrog"}}));
}

TEST_F(OSHelperTest, AddressesFromDataThatCouldBeOptionsOrHoldControlCharactersAreRefused)
{
    FakeProgram xdg(Bin(), "xdg-open");
    ServiceLinks links = ServiceLinks::Get();
    links.developerPage = "--help";
    // The store has a deep link and a web page to fall back on. Both are made bad here, so that
    // the fallback has to be refused as well.
    links.storeWebPage = "https://store.example.org/\nx";
    links.appstreamId = "bad\tid";
    ServiceLinks::SetForTests(links);
    eng::LogCapture log;
    OSHelper::OpenDeveloperApp();
    OSHelper::OpenAppstore();
    // Without a count Calls does not wait; it reads what is on record now.
    EXPECT_TRUE(xdg.Calls().empty());
    EXPECT_TRUE(log.Contains(eng::Log::Level::Error, "refused to open"));
}

TEST_F(OSHelperTest, WithoutXdgOpenTheOpeningFailsAndIsLoggedOnce)
{
    // PATH is replaced as a whole, not extended, so an xdg-open installed on the machine is not
    // found either.
    EnvGuard path("PATH", (Root() / "empty").string());
    ExternalProgram::ResetForTests();
    eng::LogCapture log;
    EXPECT_FALSE(OSHelper::OpenWithXdgOpen("https://example.org"));
    EXPECT_FALSE(OSHelper::OpenWithXdgOpen("https://example.org"));
    int lines = 0;
    for (const auto& line : log.Lines())
        if (line.message.find("xdg-open is not installed") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
}

TEST_F(OSHelperTest, MyEscapeURLFormEncodesWithSpacesAsPercentTwenty)
{
    // Letters, digits and - _ . * stay as they are. A space becomes %20 and not +, and a real plus
    // becomes %2B, so the two cannot be confused. Other characters are encoded byte by byte: the
    // two bytes of the accented letter give %C3%A9.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Ver: 1.0", "Ver%3A%201.0"},
        {"a+b c", "a%2Bb%20c"},
        {"line\nnext", "line%0Anext"},
        {"[inkfrog] Ann", "%5Binkfrog%5D%20Ann"},
        {"safe-_.*", "safe-_.*"},
        {"caf\xc3\xa9&x=1", "caf%C3%A9%26x%3D1"},
    };
    for (const auto& c : cases) EXPECT_EQ(OSHelper::MyEscapeURL(c.in), c.out) << c.in;
}

TEST_F(OSHelperTest, TheSupportMailNamesTheVersionTheMachineAndTheSystem)
{
    FakeProgram xdg(Bin(), "xdg-open");
    OSHelper::Mail("Ann Lee", "Level 12 is too hard & long");
    Calls calls = xdg.Calls(1);
    // Both asserts guard the indexing below. The second also shows that the whole mail address
    // arrives as one argument, in spite of the spaces in the name and the message.
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].size(), 1u);
    const std::string& address = calls[0][0];
    // The version number that follows is not fixed here, so the address is compared in two pieces:
    // this beginning, and the end built below.
    const std::string start = "mailto:help@example.org?subject=%5Binkfrog%5D%20Ann%20Lee&body=Ver%3A%20";
    EXPECT_EQ(address.substr(0, start.size()), start) << address;
    // Model and system differ from machine to machine, so the expected text is built with the same
    // functions that Mail's result is compared against.
    const std::string rest = "%0AModel%3A%20" + OSHelper::MyEscapeURL(OSHelper::DeviceModel()) + "%0AOS%3A%20" +
        OSHelper::MyEscapeURL(OSHelper::OperatingSystem()) + "%0A%0ALevel%2012%20is%20too%20hard%20%26%20long";
    // If the address were shorter, the unsigned subtraction below would wrap around and substr
    // would throw.
    ASSERT_GE(address.size(), rest.size());
    EXPECT_EQ(address.substr(address.size() - rest.size()), rest) << address;
}

TEST_F(OSHelperTest, AMailAddressWithQueryCharactersIsRefused)
{
    FakeProgram xdg(Bin(), "xdg-open");
    ServiceLinks links = ServiceLinks::Get();
    // The question mark would start the mailto query inside the address and add another recipient.
    links.supportMail = "help@example.org?cc=everyone@example.org";
    ServiceLinks::SetForTests(links);
    OSHelper::Mail("Ann", "hi");
    EXPECT_TRUE(xdg.Calls().empty());
}

TEST_F(OSHelperTest, MachineAndSystemNamesAreReadFromTheirFiles)
{
    WriteFile(Root() / "product_name", "ThinkPad X13\n");
    // NAME comes first but PRETTY_NAME is the one wanted, and its quotes are not part of the
    // value.
    WriteFile(Root() / "os-release", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n");
    // Without quotes the value runs to the end of the line. The control character in it is
    // dropped, which joins the two words.
    WriteFile(Root() / "bare-os-release", "PRETTY_NAME=Arch\x01Linux\n");
    EXPECT_EQ(OSHelper::DeviceModel(Root() / "product_name"), "ThinkPad X13");
    EXPECT_EQ(OSHelper::OperatingSystem(Root() / "os-release"), "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(OSHelper::OperatingSystem(Root() / "bare-os-release"), "ArchLinux");
    EXPECT_EQ(OSHelper::DeviceModel(Root() / "missing"), "unknown");
    EXPECT_EQ(OSHelper::OperatingSystem(Root() / "missing"), "unknown");
}

// The capture lands in the data folder at once; the copy in the pictures folder, the notice and
// the callback come after five frames and two seconds.
TEST_F(OSHelperTest, ShareScreenshotSavesIntoThePicturesFolderAfterTheWait)
{
    // Both variables point into the test's folder, so the user's own pictures and settings are not
    // touched.
    EnvGuard home("HOME", (Root() / "home").string());
    EnvGuard config("XDG_CONFIG_HOME", (Root() / "home" / ".config").string());
    // The lookup has to skip the comment line and replace $HOME by the variable's value, which
    // gives the Bilder folder under home.
    WriteFile(Root() / "home" / ".config" / "user-dirs.dirs", "# comment\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    int askedScale = 0;
    OSHelper::SetScreenCapture([&](int scale) -> std::optional<eng::Image> {
        askedScale = scale;
        // A small image of known size; its width is looked for again in the saved copy.
        return eng::Image(6, 4, {10, 200, 30, 255});
    });
    std::vector<std::string> notices;
    OSHelper::SetNoticePresenter([&](const std::string& text) { notices.push_back(text); });
    int finished = 0;

    OSHelper::ShareScreenshot([&] { ++finished; });
    EXPECT_EQ(askedScale, 2);
    EXPECT_TRUE(std::filesystem::exists(Data() / "screenshot.png"));
    // 65 frames of 1/60 s: the five waiting frames and one of the two seconds, so nothing may have
    // finished.
    for (int i = 0; i < 5 + 60; ++i) eng::World::Get().Frame(1.0f / 60.0f); // one second in
    EXPECT_EQ(finished, 0);
    // 90 more make 155 frames, five plus 2.5 seconds. The half second to spare keeps rounding in
    // the summed frame times from deciding the result.
    for (int i = 0; i < 90; ++i) eng::World::Get().Frame(1.0f / 60.0f);
    EXPECT_EQ(finished, 1);

    const std::filesystem::path pictures = Root() / "home" / "Bilder";
    EXPECT_EQ(OSHelper::PicturesFolder(), pictures);
    std::vector<std::filesystem::path> saved;
    for (const auto& entry : std::filesystem::directory_iterator(pictures)) saved.push_back(entry.path());
    ASSERT_EQ(saved.size(), 1u);
    const std::string name = saved[0].filename().string();
    // 27 characters: 8 for "inkfrog-", 8 for the date, a dash, 6 for the time and 4 for ".png".
    EXPECT_TRUE(name.starts_with("inkfrog-") && name.ends_with(".png") && name.size() == 27) << name;
    EXPECT_EQ(notices, std::vector<std::string>{"Saved to " + saved[0].string()});
    auto copy = eng::Image::LoadPNG(saved[0].string());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Width(), 6);
}

TEST_F(OSHelperTest, SharedNamesCarryTheLocalDateAndTime)
{
    // The name uses local time, so the zone has to be fixed for the expected text to hold on every
    // machine.
    TimeZoneGuard zone("UTC");
    EXPECT_EQ(OSHelper::SharedScreenshotName(1798231161), "inkfrog-20261225-203921.png");
    // Without a user-dirs file the pictures folder is ~/Pictures.
    EnvGuard home("HOME", (Root() / "h").string());
    EnvGuard config("XDG_CONFIG_HOME", (Root() / "h" / "none").string());
    EXPECT_EQ(OSHelper::PicturesFolder(), Root() / "h" / "Pictures");
}

TEST_F(OSHelperTest, ResampleScalesByNearestPixel)
{
    eng::Image small(2, 1);
    small.SetPixel(0, 0, {255, 0, 0, 255});
    small.SetPixel(1, 0, {0, 0, 255, 255});
    // Each side doubles, so target columns 0 and 1 take source column 0, columns 2 and 3 take
    // column 1, and both rows take row 0. The two pixels checked below lie on either side of that
    // border, where blending would show.
    eng::Image big = OSHelper::Resample(small, 4, 2);
    ASSERT_EQ(big.Width(), 4);
    ASSERT_EQ(big.Height(), 2);
    EXPECT_EQ(big.GetPixel(1, 1), (eng::Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(big.GetPixel(2, 0), (eng::Rgba8{0, 0, 255, 255}));
}

// ---- The rating prompt -------------------------------------------------------------------------

TEST_F(OSHelperTest, RateNowOpensTheStorePageAndLaterDoesNothing)
{
    FakeProgram xdg(Bin(), "xdg-open");
    auto* rater = eng::GameObject::Create("AppiraterManager")->AddComponent<AppiraterManager>();
    eng::World::Get().Frame(1.0f / 60.0f); // started: the current instance
    ASSERT_EQ(AppiraterManager::Instance(), rater);

    std::vector<std::vector<std::string>> boxes;
    // The answer is the index of the button: 0 is "Rate Now", 1 is "Later". The lambda reads it by
    // reference, so each call to Rate can get another answer.
    int answer = 1;
    AppiraterManager::SetAlert([&](const std::string& t, const std::string& m, const std::string& p, const std::string& n) {
        boxes.push_back({t, m, p, n});
        return answer;
    });
    AppiraterManager::Rate();
    answer = -1; // the box could not be shown: nothing either
    AppiraterManager::Rate();
    answer = 0;
    AppiraterManager::Rate();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0], (std::vector<std::string>{"Support Us", "If you like our game please rate it 5 stars on your software store!!",
                                                  "Rate Now", "Later"}));
    // Three boxes but one address: only the answer 0 opened the store.
    EXPECT_EQ(xdg.Calls(1), (Calls{{"appstream://org.example.Inkfrog"}}));

    // The real box, with no screen to show it on (as in every headless run): "Later", logged.
    AppiraterManager::SetAlert(nullptr);
    eng::LogCapture log;
    AppiraterManager::Rate();
    EXPECT_TRUE(log.Contains(eng::Log::Level::Info, "\"Support Us\" answered \"Later\""));
    // Still the one run from before, so the logged "Later" opened nothing.
    EXPECT_EQ(xdg.Calls().size(), 1u);
}

TEST_F(OSHelperTest, ThePhonePluginBridgesLogAndReturnNeutralValues)
{
    eng::LogCapture log;
    EXPECT_EQ(AppiraterManager::getElapsedTime(), 0.0);
    bool handled = false;
    // Two strings are too few and log the error. Three pass that check but end in the warning that
    // there is no alert view here. The handler is called in neither case.
    AppiraterManager::showAlertDialog({"a", "b"}, [&](int) { handled = true; });
    AppiraterManager::showAlertDialog({"a", "b", "c"}, [&](int) { handled = true; });
    EXPECT_FALSE(handled);
    EXPECT_TRUE(log.Contains(eng::Log::Level::Warning, "Wrong platform"));
    EXPECT_TRUE(log.Contains(eng::Log::Level::Error, "AlertView requires at least 3 strings"));
    EXPECT_TRUE(log.Contains(eng::Log::Level::Warning, "AlertView not supported on this platform"));
}

} // namespace
