/*
 * Exercises the small helpers around the services: first-launch flags, delayed callbacks, text
 * streams, PNG loading, the app lookup and the scene component that owns the database connection.
 * Delays pass only when a test steps the shared world by hand, in frames of a sixtieth of a
 * second. The fixture empties that world around each test, because objects left in it would carry
 * over.
 */
#include <gtest/gtest.h>

#include <string>

#include <sqlite3.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/LogCapture.h"
#include "services/DataHelper.h"
#include "services/MonoHelper.h"
#include "services/QorPlugin.h"
#include "services/SQLiteManager.h"
#include "services/ServicesFixture.h"

namespace {

class ServiceHelpersTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        eng::World::Get().Reset();
    }
    void TearDown() override
    {
        // Objects are destroyed before the base class closes the preferences and the data folder,
        // so anything they do on the way out still finds both.
        eng::World::Get().Reset();
        ServicesTest::TearDown();
    }
    static void Frames(int n)
    {
        for (int i = 0; i < n; ++i) eng::World::Get().Frame(1.0f / 60.0f);
    }
};

TEST_F(ServiceHelpersTest, TheFirstLaunchFlagIsPerNameAndStored)
{
    EXPECT_TRUE(MonoHelper::IsFirstLaunch("tutorial"));
    MonoHelper::SetIsFirstLaunchDone("tutorial");
    EXPECT_FALSE(MonoHelper::IsFirstLaunch("tutorial"));
    EXPECT_TRUE(MonoHelper::IsFirstLaunch("shop"));
    // The flag is stored as 0 under the name plus a fixed suffix. The default of -1 tells a stored
    // 0 from a missing key.
    EXPECT_EQ(DataHelper::GetInt("tutorial_first_launch_pref_string", -1), 0);
}

TEST_F(ServiceHelpersTest, CallbacksRunAfterTheirFramesOrSeconds)
{
    std::string order;
    MonoHelper::DoSomeThingAfterFrame(0, [&] { order += "0"; });
    MonoHelper::DoSomeThingAfterFrame(-2, [&] { order += "-"; });
    EXPECT_EQ(order, "0-") << "no wait for 0 frames or less";
    MonoHelper::DoSomeThingAfterFrame(3, [&] { order += "3"; });
    MonoHelper::DoSomeThing(0.5f, [&] { order += "s"; });
    MonoHelper::DoSomeThing(0.1f, nullptr); // no callback: nothing to run
    // Two frames are one short of the three asked for, so nothing is added yet. The third frame
    // runs "3", and the half second is due after about 30 frames, well inside the 43 that have
    // passed at the end.
    Frames(2);
    EXPECT_EQ(order, "0-");
    Frames(1);
    EXPECT_EQ(order, "0-3");
    Frames(40);
    EXPECT_EQ(order, "0-3s");
}

TEST_F(ServiceHelpersTest, StreamsAndPictures)
{
    // The two escaped bytes are one character in UTF-8; they must come out unchanged, neither
    // converted nor cut.
    auto stream = MonoHelper::GenerateStreamFromString("caf\xc3\xa9\nline two");
    std::string first, second;
    std::getline(*stream, first);
    std::getline(*stream, second);
    EXPECT_EQ(first, "caf\xc3\xa9");
    EXPECT_EQ(second, "line two");

    EXPECT_FALSE(MonoHelper::LoadPNG((Root() / "missing.png").string()));
    WriteFile(Root() / "not-a-picture.png", "hello");
    EXPECT_FALSE(MonoHelper::LoadPNG((Root() / "not-a-picture.png").string()));
    eng::Image picture(3, 2, {1, 2, 3, 255});
    ASSERT_TRUE(picture.SavePNG((Root() / "p.png").string()));
    auto loaded = MonoHelper::LoadPNG((Root() / "p.png").string());
    ASSERT_TRUE(loaded);
    // PNG is lossless, so the loaded picture can be compared for exact equality.
    EXPECT_EQ(*loaded, picture);
}

TEST_F(ServiceHelpersTest, QorPluginAnswersNoOffThePhone)
{
    eng::LogCapture log;
    EXPECT_FALSE(QorPlugin::IsAppInstalled("com.example.other"));
    EXPECT_TRUE(log.Contains(eng::Log::Level::Warning, "not supported on this platform"));
}

// The scene's database manager connects when it is made: the shipped database is copied into the
// data folder and opened read-only; a stored version that differs brings a fresh copy.
TEST_F(ServiceHelpersTest, TheDatabaseManagerConnectsWhenCreated)
{
    {
        eng::LogCapture log;
        auto* manager = eng::GameObject::Create("SQLiteManager")->AddComponent<SQLiteManager>();
        // No frame has run since AddComponent, so the connection must already be made while the
        // component is being added.
        EXPECT_TRUE(manager->isInit());
        EXPECT_EQ(manager->dbPath(), (Data() / "database.db").string());
        EXPECT_TRUE(log.Contains(eng::Log::Level::Info, "Database not in Persistent path"));
        sqlite3* db = SQLiteManager::Connection();
        ASSERT_NE(db, nullptr);
        // SQLite answers 1 for read-only, 0 for writable and -1 for an unknown database name, so
        // the comparison with 1 rules out both others.
        EXPECT_EQ(sqlite3_db_readonly(db, "main"), 1);
    }
    eng::World::Get().Reset();
    EXPECT_EQ(SQLiteManager::Connection(), nullptr) << "no manager, no connection";

    // The copy made by the first manager is still in the data folder, so only the stored 0, which
    // differs from the game's 1, can cause the write expected below.
    DataHelper::SetInt("database_version", 0);
    eng::LogCapture log;
    eng::GameObject::Create("SQLiteManager")->AddComponent<SQLiteManager>();
    EXPECT_TRUE(log.Contains(eng::Log::Level::Info, "Database written"));
    EXPECT_EQ(DataHelper::GetInt("database_version", -1), 1);
}

} // namespace
