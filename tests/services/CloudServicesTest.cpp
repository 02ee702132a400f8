/*
 * Runs the start of the cloud services and their static logging helpers. A test makes the
 * component in the global eng::World, calls Init and steps a frame by hand, since the answer comes
 * during the next frame, and `completions` collects the answers in order. The dependency check,
 * the crash reporter, Analytics and the log level are shared by the whole process, so TearDown
 * puts them back for the next test. Resetting these without touching the data folder also serves
 * to imitate a second run of the game.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/LogCapture.h"
#include "services/Analytics.h"
#include "services/CloudServices.h"
#include "services/CrashReporter.h"
#include "services/ServicesFixture.h"

namespace {

class CloudServicesTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        eng::World::Get().Reset();
        Analytics::ResetForTests();
    }
    void TearDown() override
    {
        eng::World::Get().Reset();
        // Takes out the check a test may have put in. One that throws would otherwise fail the
        // start in later tests.
        CloudServices::SetDependencyCheck(nullptr);
        CrashReporter::Uninstall();
        Analytics::ResetForTests();
        // Two tests lower the level to Debug to see the handlers' lines.
        eng::Log::SetMinLevel(eng::Log::Level::Info);
        ServicesTest::TearDown();
    }

    // The fixture keeps no hold on the component, so the pointer must not be used after
    // World::Reset().
    CloudServices* Make()
    {
        eng::GameObject* o = eng::GameObject::Create("CloudServices");
        return o->AddComponent<CloudServices>();
    }
    static void Frame() { eng::World::Get().Frame(1.0f / 60.0f); }

    // One entry per answer, so an answer given twice shows up as a longer list and not just as a
    // flag that is still true.
    std::vector<bool> completions;
    std::function<void(bool)> Record()
    {
        return [this](bool ok) { completions.push_back(ok); };
    }
};

TEST_F(CloudServicesTest, InitAnswersOnTheNextFrameAndOnlyOnce)
{
    CloudServices* cloud = Make();
    eng::LogCapture log;
    cloud->Init(Record());
    EXPECT_TRUE(cloud->isStarting());
    bool secondHeard = false;
    cloud->Init([&](bool) { secondHeard = true; }); // a second start while the first is running: nothing
    // Init itself does not call back, even when the check succeeds; the answer waits for the
    // frame.
    EXPECT_TRUE(completions.empty());
    Frame();
    EXPECT_EQ(completions, std::vector<bool>{true});
    // The second callback is dropped, not queued behind the first: the frame that answered the
    // first has already run.
    EXPECT_FALSE(secondHeard);
    EXPECT_TRUE(cloud->IsInit());
    EXPECT_FALSE(cloud->isStarting());
    EXPECT_EQ(cloud->dependencyStatus(), CloudServices::DependencyStatus::Available);

    cloud->Init(Record()); // already started: nothing
    Frame();
    EXPECT_EQ(completions, std::vector<bool>{true});

    // Started: analytics collect into the data folder, reports go to crashes/, push says it is not here.
    EXPECT_TRUE(CrashReporter::installed());
    EXPECT_TRUE(std::filesystem::is_directory(Data() / CrashReporter::FOLDER));
    // SetUp only reset Analytics, so this event reaches the file through the folder and the
    // collection switch that Init set.
    CloudServices::AnalyticsLogin();
    // The raw text is searched, which relies on JSON written without a space after the colon.
    EXPECT_NE(ReadFile(Data() / Analytics::FILE_NAME).find("\"event\":\"login\""), std::string::npos);
    EXPECT_TRUE(log.Contains(eng::Log::Level::Info, "push messages are unavailable on this platform"));
}

// The user id of the events is one random id of this installation, the same in every run.
TEST_F(CloudServicesTest, TheUserIdIsKeptForTheInstallation)
{
    Make()->Init();
    Frame();
    const std::string first = Analytics::userId();
    EXPECT_EQ(first.size(), 32u);
    // These three calls stand for the end of the run. The data folder stays as it is, so the
    // second start can find the same id again.
    eng::World::Get().Reset();
    Analytics::ResetForTests();
    CrashReporter::Uninstall();
    Make()->Init();
    Frame();
    EXPECT_EQ(Analytics::userId(), first);
}

TEST_F(CloudServicesTest, AFailedDependencyCheckReportsFalseAndALaterInitMayTryAgain)
{
    // The data folder is a plain file: nothing can be written there.
    WriteFile(Root() / "blocked", "a file, not a folder");
    eng::DataFolder::Set(Root() / "blocked");
    CloudServices* cloud = Make();
    eng::LogCapture log;
    cloud->Init(Record());
    Frame();
    EXPECT_EQ(completions, std::vector<bool>{false});
    EXPECT_FALSE(cloud->IsInit());
    EXPECT_FALSE(cloud->isStarting());
    EXPECT_EQ(cloud->dependencyStatus(), CloudServices::DependencyStatus::UnavailableDataFolder);
    EXPECT_TRUE(log.Contains(eng::Log::Level::Error, "resolving the dependencies failed: UnavailableDataFolder"));
    EXPECT_FALSE(CrashReporter::installed());

    // The folder has to be good again before the retry. The same component is used: after a
    // failure it is neither started nor starting, so this Init is taken and not ignored like a
    // repeated one.
    eng::DataFolder::Set(Data());
    cloud->Init(Record());
    Frame();
    EXPECT_EQ(completions, (std::vector<bool>{false, true}));
    EXPECT_TRUE(cloud->IsInit());
}

TEST_F(CloudServicesTest, AMissingReportFolderFailsTheCheck)
{
    // Something else sits where the report folder should be.
    WriteFile(Data() / CrashReporter::FOLDER, "not a folder");
    // The check can be called without a component or a frame. A file was just written into the
    // data folder, so that folder passes and the answer has to name the report folder.
    EXPECT_EQ(CloudServices::CheckDependencies(), CloudServices::DependencyStatus::UnavailableReportFolder);
}

TEST_F(CloudServicesTest, ThrowingWhileCheckingFailsTheStart)
{
    // The return type is spelled out because a lambda that only throws would be deduced to return
    // void.
    CloudServices::SetDependencyCheck([]() -> CloudServices::DependencyStatus { throw std::runtime_error("no disk"); });
    CloudServices* cloud = Make();
    eng::LogCapture log;
    cloud->Init(Record());
    Frame();
    // The exception does not leave the frame: it becomes the answer false, its text goes to the
    // log, and the starting flag is cleared so that the component is not stuck.
    EXPECT_EQ(completions, std::vector<bool>{false});
    EXPECT_FALSE(cloud->isStarting());
    EXPECT_TRUE(log.Contains(eng::Log::Level::Error, "resolving the dependencies failed: no disk"));
}

TEST_F(CloudServicesTest, AReportLeftByAnEarlierRunIsMentionedAtTheNextStartOnly)
{
    WriteFile(Data() / CrashReporter::FOLDER / "crash-1700000000-42.txt", "inkfrog crash report\n");
    {
        eng::LogCapture log;
        Make()->Init();
        Frame();
        EXPECT_TRUE(log.Contains(eng::Log::Level::Warning, "a crash report was found"));
        EXPECT_TRUE(log.Contains(eng::Log::Level::Warning, "crash-1700000000-42.txt"));
    }
    // The test leaves the report in its folder, so the second start is quiet because the first one
    // mentioned it. The first capture has ended with its block, and the new one hears the second
    // start alone.
    eng::World::Get().Reset();
    CrashReporter::Uninstall();
    eng::LogCapture log;
    Make()->Init();
    Frame();
    EXPECT_FALSE(log.Contains(eng::Log::Level::Warning, "a crash report was found"));
}

// The push handlers only log: the message's parts, never the registration token.
TEST_F(CloudServicesTest, PushHandlersLogTheMessageButNotTheToken)
{
    eng::Log::SetMinLevel(eng::Log::Level::Debug);
    eng::LogCapture log;
    CloudServices::PushMessage message;
    message.hasNotification = true;
    message.notification = {"Sale", "Coins for free", "coin"};
    message.from = "/topics/TestTopic";
    message.link = "https://example.org/sale";
    message.data = {{"coins", "50"}, {"until", "friday"}};
    CloudServices::OnMessageReceived("sender", message);
    CloudServices::OnTokenReceived("sender", "secret-token-123");

    std::vector<std::string> debug;
    for (const auto& line : log.Lines())
        if (line.level == eng::Log::Level::Debug) debug.push_back(line.message);
    // The whole list is compared, so an extra debug line with the token in it would fail the test
    // as well.
    EXPECT_EQ(debug, (std::vector<std::string>{"Received a new message", "title: Sale", "body: Coins for free", "icon: coin",
                                               "from: /topics/TestTopic", "link: https://example.org/sale", "data:",
                                               "  coins: 50", "  until: friday", "Received Registration Token"}));
}

TEST_F(CloudServicesTest, TaskResultsAreLoggedUnderTheirOperation)
{
    eng::Log::SetMinLevel(eng::Log::Level::Debug);
    using S = CloudServices::TaskStatus;
    // Completed is the one status that returns true. The text "not here" is passed in every case
    // but logged only for Faulted, after the line that names the operation. Running logs nothing
    // and returns false.
    const struct {
        S status;
        bool result;
        std::vector<std::string> lines;
    } cases[] = {
        {S::Canceled, false, {"SubscribeAsync canceled."}},
        {S::Faulted, false, {"SubscribeAsync encountered an error.", "Error.Unavailable: not here"}},
        {S::Completed, true, {"SubscribeAsync completed"}},
        {S::Running, false, {}},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps the lines of one status out of the next comparison.
        eng::LogCapture log;
        EXPECT_EQ(CloudServices::LogTaskCompletion(c.status, "SubscribeAsync", {"not here"}), c.result);
        std::vector<std::string> lines;
        for (const auto& line : log.Lines()) lines.push_back(line.message);
        EXPECT_EQ(lines, c.lines);
    }
}

} // namespace
