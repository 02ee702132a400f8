/*
 * Feeds level texts to a LevelController and checks the items it spawns, the calls the mode
 * receives and what is logged. A text is a run of pieces split by '|', three to a record: kind,
 * transform numbers and JSON data. Outside the design scene the items go to the probe mode, whose
 * lists keep growing, so loops clear them and destroy the spawned objects before the next text. In
 * the design scene there is no mode; the items hang under the controller, which can write them
 * back for comparison.
 */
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

// The good record that tests set beside bad ones. Its position of (0, 4.5) is how they recognise
// the pipe that got through.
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
    // Gives the object names in the order the mode received the items. They can be compared with
    // kinds because each template used here names its object after its kind.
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
    // The line breaks, with and without a carriage return, end up at the front of the next kind or
    // after the last data. They have to be dropped, or "\nGlass" would match no kind.
    controller->Deserialize(text);

    ASSERT_EQ(Kinds(), (std::vector<std::string>{"Pipe", "Glass", "Metadata"}));
    // The mode hears of each item as it is spawned and of the end of the file once, after the last
    // item.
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
        // The probe appends to this list, so the calls of the previous text have to go first.
        mode->calls.clear();
        controller->Deserialize(text);
        EXPECT_EQ(mode->calls, (std::vector<std::string>{"deserialized"})) << '"' << text << '"';
    }
    // A whole record followed by a dangling kind name: only the record.
    controller->Deserialize(std::string(kPipeRecord) + "|Glass");
    // Four pieces make one record and one left over. The list holds a single pipe without being
    // cleared, because the texts above spawned nothing.
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"Pipe"}));
}

TEST_F(LevelFileTest, ABadRecordIsLoggedAndSkippedAndTheRestStillLoads)
{
    struct Case {
        const char* record;
        const char* logged;
    };
    // Each row gives a broken record and a part of the message it must log. The kind becomes part
    // of a template path, so "../Modes/Main" has to be refused as an unknown kind. 1e39 is more
    // than a float can hold and counts as no number, while 5000 is read correctly and then refused
    // as too far away. 3000000000 does not fit a 32-bit int, whose largest value is 2147483647.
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
        // Numbers beyond what the physics can place or move.
        {"Pipe|0 0 1e30 1 1|{}", "angle out of range"},
        {"Metadata|0 0 0 1 1|{\"ink\":1e300}", "out of range"},
        {"Metadata|0 0 0 1 1|{\"ink\":5,\"hints\":[{\"position\":{\"x\":3e38,\"y\":0,\"z\":0}}]}", "out of range"},
        {"Pipe|0 0 0 1 1|{\"velocity\":1000}", "\"velocity\": 1000 is not within -100 to 100"},
        {"Pipe|0 0 0 1 1|{\"spawnRadius\":500}", "\"spawnRadius\""},
        {"Pipe|0 0 0 1 1|{\"waterInterval\":1e5}", "\"waterInterval\""},
        {"Board|0 0 0 1 1|{\"size\":{\"x\":1e20,\"y\":1}}", "out of range"},
        {"BoardStatic|0 0 0 1 1|{\"size\":{\"x\":2,\"y\":3e38}}", "out of range"},
        {"HotBoardStatic|0 0 0 1 1|{\"size\":{\"x\":101,\"y\":1}}", "\"size\".x: 101 is not within"},
        {"DisabledZone1|0 0 0 1 1|{\"size\":{\"x\":0,\"y\":1}}", "\"size\".x: 0 is not within"},
        {"InvisibleHotBoardStatic|0 0 0 1 1|{\"size\":{\"x\":1,\"y\":-2}}", "\"size\".y: -2 is not within"},
        {"PinBoard1|0 0 0 1 1|{\"mass\":-1}", "\"mass\""},
        {"PinBoard1|0 0 0 1 1|{\"pivot\":{\"x\":0,\"y\":1000}}", "\"pivot\".y"},
        {"PinShape3|0 0 0 1 1|{\"mass\":1e9}", "\"mass\""},
    };
    // Copied into a vector because two more cases have to be built at run time from the limits in
    // Metadata.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // More solution strokes, or points in one, than a level can draw.
    auto repeated = [](const std::string& item, size_t n) {
        std::string list;
        // Joins the copies with commas and leaves none at either end, which JSON would not accept:
        // "{}" three times gives "{},{},{}".
        for (size_t i = 0; i < n; ++i) list += (i ? "," : "") + item;
        return list;
    };
    // Case keeps only a pointer to the characters, so both texts need named strings that outlive
    // the loop; c_str() of a temporary would dangle. Each is one over its limit: 51 strokes here,
    // 1001 points below.
    const std::string manyHints = "Metadata|0 0 0 1 1|{\"hints\":[" + repeated("{}", Metadata::MAX_HINTS + 1) + "]}";
    const std::string manyPoints = "Metadata|0 0 0 1 1|{\"hints\":[{\"points\":[" +
                                   repeated("{\"x\":0,\"y\":0}", Metadata::MAX_HINT_POINTS + 1) + "]}]}";
    all.push_back({manyHints.c_str(), "more than 50 strokes"});
    all.push_back({manyPoints.c_str(), "more than 1000 points"});
    for (const Case& c : all) {
        mode->items.clear();
        // A new capture for each record, so a message logged for an earlier one cannot satisfy
        // this check.
        eng::LogCapture log;
        // The broken record comes first, so the log has to name record 1, and the pipe after it
        // shows that reading went on.
        controller->Deserialize(std::string(c.record) + "|" + kPipeRecord);
        EXPECT_TRUE(log.Contains(eng::Log::Level::Error, c.logged)) << c.record;
        EXPECT_TRUE(log.Contains(eng::Log::Level::Error, "level record 1")) << c.record;
        ASSERT_EQ(mode->items.size(), 1u) << c.record;
        EXPECT_EQ(mode->items[0]->transform().position(), (eng::Vec2{0, 4.5f})) << c.record;
        // Nothing of the bad record is left behind: only the good pipe is under the level root.
        EXPECT_EQ(mode->levelTransform()->childCount(), 1) << c.record;
        // Walks over a copy of the list, because destroying a child takes it out of the parent's
        // own list during the loop.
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
    // Four records: ink 3, a pipe, ink 9, a pipe. Both Metadata are spawned, and the controller
    // must end up with the second.
    controller->Deserialize(R"(Metadata|0 0 0 1 1|{"ink":3}|)" + std::string(kPipeRecord) + R"(|Metadata|0 0 0 1 1|{"ink":9}|)" +
                            kPipeRecord);
    ASSERT_NE(controller->metadata(), nullptr);
    EXPECT_FLOAT_EQ(controller->metadata()->data.ink, 9.0f);

    // One sleeper for each pipe, since the template written above gives the pipe a SleepStart.
    ASSERT_EQ(controller->sleepStarts().size(), 2u);
    // A sleeper's body is kinematic, so gravity leaves it alone until StartSimulation makes it
    // dynamic.
    for (auto& s : controller->sleepStarts()) EXPECT_EQ(s->body()->bodyType(), eng::RigidbodyType2D::Kinematic);
    controller->StartSimulation();
    for (auto& s : controller->sleepStarts()) EXPECT_EQ(s->body()->bodyType(), eng::RigidbodyType2D::Dynamic);
    controller->Clear();
    // Clear must also empty this list, or it would go on referring to sleepers of a level that is
    // gone.
    EXPECT_TRUE(controller->sleepStarts().empty());
}

TEST_F(LevelFileTest, AnEmptyDataTextKeepsTheTemplatesValuesWhereAllowed)
{
    UseOwnAssets({"Items", "Sprites", "Animators", "Cosmetics"});
    std::string frog = eng::Resources::LoadText("Items/Glass").value();
    // 20 is the length of the text being replaced, and the space after true keeps the new text as
    // long. If the template spelled the field differently, find would return npos and replace
    // would throw, so the test cannot go on with an unchanged template.
    frog.replace(frog.find("\"manualSmile\": false"), 20, "\"manualSmile\": true ");
    WriteAsset("Items/Glass.json", frog);
    // The first frog has an empty data piece, which still counts as the third piece of its record;
    // the second has an object without fields. Both keep the template's true, and only the third,
    // which names the field, turns it off.
    controller->Deserialize("Glass|0 0 0 1 1||Glass|1 0 0 1 1|{}|Glass|2 0 0 1 1|{\"manualSmile\":false}");
    ASSERT_EQ(mode->items.size(), 3u);
    EXPECT_TRUE(static_cast<Glass*>(mode->items[0])->data().manualSmile);
    EXPECT_TRUE(static_cast<Glass*>(mode->items[1])->data().manualSmile);
    EXPECT_FALSE(static_cast<Glass*>(mode->items[2])->data().manualSmile);
}

TEST_F(LevelFileTest, FilesThatAreNoWholeLevelSaySo)
{
    using L = eng::Log::Level;
    const std::string pipe = kPipeRecord;
    const std::string meta = R"(Metadata|0 0 0 1 1|{"ink":5})";
    struct Case {
        const char* name;
        // A std::string and not a C string, because two of the texts contain NUL characters, which
        // would cut a C string short.
        std::string text;
        // Decides what is asked of Metadata: "Main" warns unless there is exactly one, while the
        // empty class and "DontDrop" accept a level without it.
        const char* levelClass;
        L level;
        const char* logged; // null: nothing at warning level or above
        int spawned;
    };
    // A warning does not stop the loading. The pipe followed by "Glass" and "0 0" makes five
    // pieces, so one record is spawned and the two pieces left over are reported. The level with
    // two Metadata still places all 3 of its items. A NUL byte is different: it is an error that
    // refuses the whole file, so even the good pipe in front of it is not spawned.
    const Case cases[] = {
        {"empty", "", "", L::Warning, "level file is empty", 0},
        {"blank lines", "\n \r\n", "", L::Warning, "level file is empty", 0},
        {"all NUL", std::string(64, '\0'), "", L::Error, "NUL bytes", 0},
        {"a NUL inside", pipe + std::string(1, '\0') + "|" + meta, "", L::Error, "NUL bytes", 0},
        {"cut inside a record", pipe + "|Glass|0 0", "", L::Warning, "ends inside a record after 1 whole records", 1},
        {"cut at a record boundary", pipe + "|", "", L::Warning, "ends inside a record after 1 whole records", 1},
        {"no whole record", "Pipe|0 4.5 0 1 1", "", L::Warning, "ends inside a record after 0 whole records", 0},
        {"main level without Metadata", pipe, "Main", L::Warning, "no Metadata item", 1},
        {"main level with two", meta + "|" + pipe + "|" + meta, "Main", L::Warning, "2 Metadata items", 3},
        {"extra transform numbers", "Pipe|0 4.5 0 1 1 7 8|{}", "", L::Warning, "level record 1 \"Pipe\": numbers after the fifth", 1},
        {"a main level as shipped", meta + "|" + pipe, "Main", L::Warning, nullptr, 2},
        {"a challenge level needs no Metadata", pipe, "DontDrop", L::Warning, nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mode->items.clear();
        mode->calls.clear();
        eng::LogCapture log;
        LevelFileSummary summary = controller->Deserialize(c.text, c.levelClass);
        EXPECT_EQ(summary.spawned, c.spawned);
        EXPECT_EQ(int(mode->items.size()), c.spawned);
        // Asserted because back() on an empty vector is undefined.
        ASSERT_FALSE(mode->calls.empty());
        EXPECT_EQ(mode->calls.back(), "deserialized");
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.level, c.logged));
        } else {
            EXPECT_EQ(log.Count(L::Warning) + log.Count(L::Error), 0u);
        }
        for (eng::Transform* child : std::vector<eng::Transform*>(mode->levelTransform()->children()))
            eng::World::Get().DestroyImmediate(&child->gameObject());
    }
}

TEST_F(LevelFileTest, ALevelPlacesNoMoreThanTheItemCapAndSaysSoOnce)
{
    std::string text = kPipeRecord;
    // Starts at 1 because the text already holds the pipe. With a cap of 250 the loop adds 269
    // records, which makes 270 in all, 20 too many.
    for (int i = 1; i < LevelController::MAX_ITEMS_PER_LEVEL + 20; ++i) text += R"(|Metadata|0 0 0 1 1|{"ink":1})";
    eng::LogCapture log;
    LevelFileSummary summary = controller->Deserialize(text);
    EXPECT_EQ(summary.spawned, LevelController::MAX_ITEMS_PER_LEVEL);
    EXPECT_EQ(int(mode->items.size()), LevelController::MAX_ITEMS_PER_LEVEL);
    // One error for the whole file, not one for each of the 20 records left out.
    EXPECT_EQ(log.Count(eng::Log::Level::Error), 1u);
    EXPECT_TRUE(log.Contains(eng::Log::Level::Error, "more than 250 items"));
    EXPECT_EQ(mode->calls.back(), "deserialized");
}

TEST_F(LevelFileTest, CandyPoursOntoTheWidestBoardsALevelMayHoldAndWiderOnesAreSkipped)
{
    struct Case {
        const char* board;
        bool placed;
    };
    // The first three sizes are outside the limits, so only the pipe is spawned. The others are at
    // the edge of what is allowed: a size of 100 with a scale of 1000 makes a board 100000 units
    // wide, and the negative scale mirrors one.
    const Case cases[] = {
        {R"(Board|0 0 0 1 1|{"size":{"x":1e20,"y":1}})", false},
        {R"(BoardStatic|0 0 0 1 1|{"size":{"x":3e38,"y":0.4}})", false},
        {R"(BoardStatic|0 0 0 1 1|{"size":{"x":2,"y":0}})", false},
        // The widest and the biggest a level may place.
        {R"(BoardStatic|0 0 0 1000 1|{"size":{"x":100,"y":0.4}})", true},
        {R"(Board|0 -60 0 1000 1000|{"size":{"x":100,"y":100}})", true},
        // The smallest, mirrored, weightless and pinned far from its centre.
        {R"(Board|0 0 0 0.001 -0.001|{"size":{"x":0.001,"y":0.001}})", true},
        {R"(PinBoard1|0 0 0 0.001 0.001|{"mass":0,"size":{"x":0.001,"y":0.001},"pivot":{"x":100,"y":-100}})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        mode->items.clear();
        controller->Deserialize(std::string(c.board) + "|" + kPipeRecord);
        ASSERT_FALSE(mode->items.empty());
        EXPECT_EQ(mode->items.size(), c.placed ? 2u : 1u);
        // The pipe's record comes second, so it is the last item whether or not the board was
        // placed.
        auto* pipe = dynamic_cast<Pipe*>(mode->items.back());
        ASSERT_NE(pipe, nullptr);
        Frame();
        pipe->Open();
        Seconds(3.0f);
        // One drop every 0.05 seconds makes about 60 in 3 seconds, which is also the pipe's
        // waterCount. More than 20 therefore shows that water keeps coming with such a board in
        // the world, with room for drops that are lost.
        EXPECT_GT(WaterDrop::Count(), 20);
        // Drops left over from this board would otherwise count towards the 20 of the next one.
        Pipe::ClearWaters();
        for (eng::Transform* child : std::vector<eng::Transform*>(mode->levelTransform()->children()))
            eng::World::Get().DestroyImmediate(&child->gameObject());
    }
}

// The design scene: items go under the controller and the scene writes itself back.
class DesignRoundTripTest : public LevelTest {};

TEST_F(DesignRoundTripTest, WritingAndReadingBackGivesTheSameLevelWhateverTheLocale)
{
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // a decimal comma must not leak into the file
    LoadEmptyScene(LevelController::DESIGN_SCENE);
    LevelController* controller = MakeController();
    // Already in the form the writer produces, so the result can be compared character by
    // character: transform numbers are as short as possible, as in "5", while whole JSON floats
    // keep a decimal, as in "2.0".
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
    // Child 2 is the frog, the third record. -450.5 plus two full turns of 360 is 269.5.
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
    // LevelCount returns 0 when the count cannot be read, and the loop below would then pass
    // without checking a level.
    ASSERT_GE(count, 2);
    for (int level = 1; level <= count; ++level) {
        auto text = GameAssets::Level(LevelController::MAIN_GAME, level);
        ASSERT_TRUE(text) << level;
        // A new controller for each level, because in this scene the items hang under it and
        // Serialize would write those of earlier levels too.
        LevelController* controller = MakeController();
        eng::LogCapture log;
        controller->Deserialize(*text, LevelController::MAIN_GAME);
        // Every record of a shipped level loads once the props' templates exist; ours must load now.
        for (eng::Transform* child : controller->transform().children()) EXPECT_TRUE(child->gameObject().activeSelf());
        LevelController* again = MakeController();
        again->Deserialize(controller->Serialize());
        // Compares two written texts and not the file itself, so a shipped level may be laid out
        // differently by hand as long as its content survives.
        EXPECT_EQ(again->Serialize(), controller->Serialize()) << level;
        // Until the templates of the props exist, their records log errors, so the log is judged
        // only when this one is there.
        if (!eng::Templates::Exists("Items/BoardStatic")) continue;
        EXPECT_EQ(log.Count(eng::Log::Level::Error), 0u) << level;
        EXPECT_EQ(log.Count(eng::Log::Level::Warning), 0u) << level << ": one Metadata, five transform numbers";
    }
}

} // namespace
} // namespace leveltest
