/*
 * Builds items from their templates and checks how level data is read, written and refused. Items
 * come either straight from the template store or through Spawn, then go through Deserialize and
 * Serialize, whose text serves as the picture of an item's state. The tables pair a kind with its
 * data, so a new kind or field is covered by adding a row.
 */
#include <string>

#include "PropsScene.h"
#include "level/LevelData.h"
#include "level/props/Board.h"
#include "level/props/LabelledShape.h"

namespace {

class PropTemplatesTest : public PropsScene {};

TEST_F(PropTemplatesTest, EveryKindBuildsFromItsTemplateWithTheComponentOfItsName)
{
    // Each name is used twice: as the template's path under "Items/" and as the TypeName its
    // component must report.
    const char* kinds[] = {"BallStatic1", "BallStatic2", "BallStatic3", "ShapeStatic1", "ShapeStatic2", "ShapeStatic3",
                           "ShapeStatic4", "TriangleStatic1", "TriangleStatic2", "LidStatic", "Ball1", "Ball2", "Triangle1",
                           "Board", "BoardStatic", "DisabledZone1", "HotBoardStatic", "InvisibleHotBoardStatic",
                           "HotBallStatic1", "HotLoveStatic1", "HotTriangleStatic1", "PinBoard1", "PinShape1", "PinShape2",
                           "PinShape3", "PinShape4", "PinShape5", "PinShape6", "PinShape7", "DragableLeaf", "PinwheelPower1",
                           "Pinwheel", "LightBulb", "Turbine1"};
    for (const char* kind : kinds) {
        eng::GameObject* o = nullptr;
        // Catching here lets a template that fails to build be reported by name while the
        // remaining kinds are still tried.
        try {
            o = eng::Templates::InstantiateOrThrow(std::string("Items/") + kind);
        } catch (const std::exception& e) {
            ADD_FAILURE() << kind << ": " << e.what();
            continue;
        }
        Item* item = o->GetComponent<Item>();
        // This has to stop the test, since the next line reads through the pointer.
        ASSERT_NE(item, nullptr) << kind;
        EXPECT_STREQ(item->TypeName(), kind);
        // Everything solid in a level has a shape, on the item or on its swinging child.
        EXPECT_FALSE(o->GetComponentsInChildren<eng::Collider2D>().empty()) << kind;
    }
    // All the kinds built above are still in the scene, so they run these frames together.
    Frames(2); // every kind survives its first frame and a physics step
}

TEST_F(PropTemplatesTest, LevelDataReadsOverTheTemplateAndWritesBackInFieldOrder)
{
    struct Case {
        const char* kind;
        const char* data;
        // The expected text has a fixed field order whatever the input's order, whole numbers
        // written with a decimal (3 becomes 3.0), unknown keys dropped, and customData present
        // even when the input had none.
        const char* written;
    } cases[] = {
        {"Board", R"({"customData":"2","size":{"x":3,"y":0.5}})", R"({"size":{"x":3.0,"y":0.5},"customData":"2"})"},
        {"Board", R"({"size":{"x":1.5,"y":0.25}})", R"({"size":{"x":1.5,"y":0.25},"customData":""})"},
        {"BoardStatic", R"({"size":{"x":3,"y":0.4},"unknown":1})", R"({"size":{"x":3.0,"y":0.4}})"},
        {"InvisibleHotBoardStatic", R"({"size":{"x":10,"y":0.5}})", R"({"size":{"x":10.0,"y":0.5}})"},
        {"PinBoard1", R"({"pivot":{"x":-0.5,"y":0},"mass":2.5,"size":{"x":2,"y":0.3}})",
         R"({"mass":2.5,"size":{"x":2.0,"y":0.3},"pivot":{"x":-0.5,"y":0.0}})"},
        {"PinShape3", R"({"mass":0.5,"pivot":{"x":0,"y":-0.57}})", R"({"mass":0.5,"pivot":{"x":0.0,"y":-0.57}})"},
        {"PinwheelPower1", R"({"maxPower":720})", R"({"maxPower":720.0})"},
        {"Ball1", R"({"customData":"first"})", R"({"customData":"first"})"},
        {"Ball2", "", R"({"customData":""})"}, // empty text keeps the template's values
    };
    for (const Case& c : cases) {
        // Spawned without data, so the item holds its template's values when Deserialize lays the
        // text over them.
        Item* item = Spawn(c.kind, {0, 0});
        ASSERT_NE(item, nullptr) << c.kind;
        item->Deserialize(c.data);
        EXPECT_EQ(item->Serialize(), c.written) << c.kind << " " << c.data;
    }
}

TEST_F(PropTemplatesTest, MalformedDataIsRefusedAndLeavesTheItemAsItWas)
{
    // The rows cover empty text, JSON cut short, an array in place of an object, and values of the
    // wrong type, such as the number 7 where customData needs a string. Empty text is refused by
    // these kinds, though Ball2 accepts it above.
    struct Case {
        const char* kind;
        const char* data;
    } cases[] = {
        {"Board", ""}, // sized kinds always carry their object
        {"BoardStatic", "{\"size\":"},
        {"BoardStatic", R"({"size":"wide"})"},
        {"PinBoard1", R"({"mass":"heavy"})"},
        {"PinShape1", "[1,2]"},
        {"Triangle1", R"({"customData":7})"},
        {"PinwheelPower1", ""},
    };
    for (const Case& c : cases) {
        Item* item = Spawn(c.kind, {0, 0});
        ASSERT_NE(item, nullptr) << c.kind;
        // The item's own output is the snapshot, so a read that changed a written field before
        // failing would show up as different text.
        std::string before = item->Serialize();
        // The exception has to be a LevelDataError; another type, such as one let through from the
        // JSON parser, fails the test.
        EXPECT_THROW(item->Deserialize(c.data), LevelDataError) << c.kind << " " << c.data;
        EXPECT_EQ(item->Serialize(), before) << c.kind << " " << c.data;
    }
}

TEST_F(PropTemplatesTest, LabelledShapesAndBoardsGiveTheirLabelThroughCustomData)
{
    auto* board = Spawn<Board>("Board", {0, 0}, R"({"size":{"x":2,"y":0.3},"customData":"tap me last"})");
    auto* ball = Spawn<LabelledShape>("Triangle1", {2, 0}, R"({"customData":"1"})");
    // Both calls go through the ICustomData interface, so a board and a labelled shape must answer
    // alike to a caller that knows neither type.
    ICustomData* labelled[] = {board, ball};
    EXPECT_EQ(labelled[0]->GetCustomData(), "tap me last");
    EXPECT_EQ(labelled[1]->GetCustomData(), "1");
}

} // namespace
