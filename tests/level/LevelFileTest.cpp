#include <clocale>

#include "LevelFixture.h"
#include "level/GameAssets.h"
#include "level/Glass.h"
#include "level/Metadata.h"
#include "level/Pipe.h"
#include "level/SleepStart.h"
#include "platform/log/LogCapture.h"

namespace leveltest {
INKFROG_REGISTER_COMPONENT(ProbeMode)
namespace {

const char* kPipeRecord = R"(Pipe|0 4.5 0 1 1|{"direction":2,"velocity":3.0,"spawnRadius":0.1,"waterInterval":0.05,"waterCount":60})";

class LevelFileTest : public LevelTest {
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        controller = MakeController();
        mode = eng::GameObject::Create("Mode")->AddComponent<ProbeMode>();
    }
    void TearDown() override
    {
        std::setlocale(LC_ALL, "C");
        LevelTest::TearDown();
    }
    std::vector<std::string> Kinds() const
    {
        std::vector<std::string> k;
        for (Item* i : mode->items) k.push_back(i->gameObject().name());
        return k;
    }
    LevelController* controller = nullptr;
    ProbeMode* mode = nullptr;
};

TEST_F(LevelFileTest, SpawnsRecordsInOrderUnderTheModesLevelRootAndTellsTheMode)
{
    // One record per line, as a designer may write it by hand.
    std::string text = std::string(kPipeRecord) + "|\nGlass|1.5 -3 90 1 1|{\"manualSmile\":true}|\r\nMetadata|0 0 0 1 1|{\"ink\":7.5}\n";
    controller->Deserialize(text);

    ASSERT_EQ(Kinds(), (std::vector<std::string>{"Pipe", "Glass", "Metadata"}));
    EXPECT_EQ(mode->calls, (std::vector<std::string>{"spawned", "spawned", "spawned", "deserialized"}));
    for (Item* item : mode->items) {
        EXPECT_EQ(item->transform().parent(), mode->levelTransform());
        EXPECT_TRUE(item->gameObject().activeInHierarchy());
    }
    auto* pipe = dynamic_cast<Pipe*>(mode->items[0]);
    ASSERT_NE(pipe, nullptr);
    EXPECT_EQ(pipe->data().direction, Pipe::Direction::Bottom);
    EXPECT_FLOAT_EQ(pipe->data().waterInterval, 0.05f);
    EXPECT_EQ(pipe->transform().position(), (eng::Vec2{0, 4.5f}));
    auto* glass = dynamic_cast<Glass*>(mode->items[1]);
    ASSERT_NE(glass, nullptr);
    EXPECT_TRUE(glass->data().manualSmile);
    EXPECT_FLOAT_EQ(glass->transform().rotation(), 90.0f);
    ASSERT_NE(controller->metadata(), nullptr);
    EXPECT_FLOAT_EQ(controller->metadata()->data.ink, 7.5f);
}

TEST_F(LevelFileTest, PiecesThatMakeNoWholeRecordSpawnNothingButTheModeStillHearsTheEnd)
{
    for (const char* text : {"", "Pipe|0 4.5 0 1 1", "Pipe"}) {
        mode->calls.clear();
        controller->Deserialize(text);
        EXPECT_EQ(mode->calls, (std::vector<std::string>{"deserialized"})) << '"' << text << '"';
    }
    // A whole record followed by a dangling kind name: only the record.
    controller->Deserialize(std::string(kPipeRecord) + "|Glass");
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"Pipe"}));
}

TEST_F(LevelFileTest, ABadRecordIsLoggedAndSkippedAndTheRestStillLoads)
{
    struct Case {
        const char* record;
        const char* logged;
    };
    const Case cases[] = {
        {"Nonsense|0 0 0 1 1|{}", "no such item kind"},
        {"../Modes/Main|0 0 0 1 1|{}", "no such item kind"},
        {"Pipe|0 0 0 1|{}", "five numbers"},
        {"Pipe|0 zero 0 1 1|{}", "not a number"},
        {"Pipe|1e39 0 0 1 1|{}", "not a number"},
        {"Pipe|5000 0 0 1 1|{}", "position out of range"},
        {"Pipe|0 0 0 0 1|{}", "scale out of range"},
        {"Pipe|0 0 0 1 1|{\"direction\":2,", "malformed JSON"},
        {"Pipe|0 0 0 1 1|[1,2]", "not a JSON object"},
        {"Pipe|0 0 0 1 1|", "expects a JSON object"},
        {"Pipe|0 0 0 1 1|{\"direction\":7}", "is not 0 to 3"},
        {"Pipe|0 0 0 1 1|{\"waterCount\":-5}", "waterCount"},
        {"Pipe|0 0 0 1 1|{\"waterInterval\":-1}", "waterInterval"},
        {"Pipe|0 0 0 1 1|{\"velocity\":\"fast\"}", "expected a number"},
        {"Pipe|0 0 0 1 1|{\"waterCount\":3000000000}", "out of range"},
        {"Glass|0 0 0 1 1|{\"manualSmile\":1}", "true or false"},
        {"Metadata|0 0 0 1 1|{\"ink\":5,\"hints\":[{\"points\":[{\"x\":\"a\",\"y\":0}]}]}", "expected a number"},
        {"Metadata|0 0 0 1 1|{\"ink\":-2}", "cannot be negative"},
    };
    for (const Case& c : cases) {
        mode->items.clear();
        eng::LogCapture log;
        controller->Deserialize(std::string(c.record) + "|" + kPipeRecord);
        EXPECT_TRUE(log.Contains(eng::Log::Level::Error, c.logged)) << c.record;
        EXPECT_TRUE(log.Contains(eng::Log::Level::Error, "level record 1")) << c.record;
        ASSERT_EQ(mode->items.size(), 1u) << c.record;
        EXPECT_EQ(mode->items[0]->transform().position(), (eng::Vec2{0, 4.5f})) << c.record;
        // Nothing of the bad record is left behind: only the good pipe is under the level root.
        EXPECT_EQ(mode->levelTransform()->childCount(), 1) << c.record;
        for (eng::Transform* child : std::vector<eng::Transform*>(mode->levelTransform()->children()))
            eng::World::Get().DestroyImmediate(&child->gameObject());
    }
}

TEST_F(LevelFileTest, TheLastMetadataWinsAndSleepersWakeInSpawnOrder)
{
    UseOwnAssets({"Items", "Sprites", "Animators", "Cosmetics"});
    // A kind that sleeps until the simulation starts.
    WriteAsset("Items/Pipe.json", R"({"name": "Pipe", "components": [
        {"type": "Rigidbody2D"}, {"type": "SleepStart"}, {"type": "Pipe", "m_Drop": "Items/Drop"}]})");
    controller->Deserialize(R"(Metadata|0 0 0 1 1|{"ink":3}|)" + std::string(kPipeRecord) + R"(|Metadata|0 0 0 1 1|{"ink":9}|)" +
                            kPipeRecord);
    ASSERT_NE(controller->metadata(), nullptr);
    EXPECT_FLOAT_EQ(controller->metadata()->data.ink, 9.0f);

    ASSERT_EQ(controller->sleepStarts().size(), 2u);
    for (auto& s : controller->sleepStarts()) EXPECT_EQ(s->body()->bodyType(), eng::RigidbodyType2D::Kinematic);
    controller->StartSimulation();
    for (auto& s : controller->sleepStarts()) EXPECT_EQ(s->body()->bodyType(), eng::RigidbodyType2D::Dynamic);
    controller->Clear();
    EXPECT_TRUE(controller->sleepStarts().empty());
}

TEST_F(LevelFileTest, AnEmptyDataTextKeepsTheTemplatesValuesWhereAllowed)
{
    UseOwnAssets({"Items", "Sprites", "Animators", "Cosmetics"});
    std::string frog = eng::Resources::LoadText("Items/Glass").value();
    frog.replace(frog.find("\"manualSmile\": false"), 20, "\"manualSmile\": true ");
    WriteAsset("Items/Glass.json", frog);
    controller->Deserialize("Glass|0 0 0 1 1||Glass|1 0 0 1 1|{}|Glass|2 0 0 1 1|{\"manualSmile\":false}");
    ASSERT_EQ(mode->items.size(), 3u);
    EXPECT_TRUE(static_cast<Glass*>(mode->items[0])->data().manualSmile);
    EXPECT_TRUE(static_cast<Glass*>(mode->items[1])->data().manualSmile);
    EXPECT_FALSE(static_cast<Glass*>(mode->items[2])->data().manualSmile);
}

// The design scene: items go under the controller and the scene writes itself back.
class DesignRoundTripTest : public LevelTest {};

TEST_F(DesignRoundTripTest, WritingAndReadingBackGivesTheSameLevelWhateverTheLocale)
{
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // a decimal comma must not leak into the file
    LoadEmptyScene(LevelController::DESIGN_SCENE);
    LevelController* controller = MakeController();
    const std::string text =
        R"(Metadata|0 0 0 1 1|{"ink":7.25,"hints":[{"position":{"x":-1.5,"y":2.0,"z":0.0},"rotation":30.0,"points":[{"x":0.0,"y":0.0},{"x":1.2,"y":-0.4}]}]})"
        R"(|Pipe|-2.5 5 0 1 1|{"direction":1,"velocity":2.5,"spawnRadius":0.0,"waterInterval":0.125,"waterCount":-1})"
        R"(|Glass|2.25 -3.1 270 -1 1.5|{"manualSmile":false})";
    controller->Deserialize(text);
    ASSERT_EQ(controller->transform().childCount(), 3);
    std::string written = controller->Serialize();
    EXPECT_EQ(written, text);

    // Angles written in [0, 360), shortest numbers, '.' decimal point.
    controller->transform().GetChild(2)->SetRotation(-450.5f);
    written = controller->Serialize();
    EXPECT_NE(written.find("Glass|2.25 -3.1 269.5 -1 1.5|"), std::string::npos) << written;

    // Read into a second design controller: the same again.
    auto* other = eng::GameObject::Create("Other")->AddComponent<LevelController>();
    other->Deserialize(written);
    EXPECT_EQ(other->Serialize(), written);
}

TEST_F(DesignRoundTripTest, TheShippedSampleLevelsReadBackUnchanged)
{
    LoadEmptyScene(LevelController::DESIGN_SCENE);
    int count = GameAssets::LevelCount(LevelController::MAIN_GAME);
    ASSERT_GE(count, 2);
    for (int level = 1; level <= count; ++level) {
        auto text = GameAssets::Level(LevelController::MAIN_GAME, level);
        ASSERT_TRUE(text) << level;
        LevelController* controller = MakeController();
        eng::LogCapture log;
        controller->Deserialize(*text);
        // Every record of a shipped level loads once the props' templates exist; ours must load now.
        for (eng::Transform* child : controller->transform().children()) EXPECT_TRUE(child->gameObject().activeSelf());
        LevelController* again = MakeController();
        again->Deserialize(controller->Serialize());
        EXPECT_EQ(again->Serialize(), controller->Serialize()) << level;
        if (!eng::Templates::Exists("Items/BoardStatic")) continue;
        EXPECT_EQ(log.Count(eng::Log::Level::Error), 0u) << level;
    }
}

} // namespace
} // namespace leveltest
