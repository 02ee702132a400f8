/*
 * Checks the item templates and the loader that turns them into game objects. Each known kind
 * whose template exists is instantiated by name, its class compared with the kind, and its data
 * written and read back; the drop, the label and the frog skins are then looked at more closely.
 * The last case writes its own small assets to see how GameAssets treats odd counts, absent files
 * and a template that carries no item.
 */
#include "LevelFixture.h"
#include "economy/CosmeticDatabase.h"
#include "level/GameAssets.h"
#include "level/ItemKinds.h"
#include "level/Label.h"
#include "level/WaterDrop.h"
#include "platform/log/LogCapture.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/TextMesh.h"

namespace leveltest {
namespace {

class ItemTemplatesTest : public LevelTest {};

TEST_F(ItemTemplatesTest, EveryKindComesFromATemplateCarryingItsOwnClass)
{
    // The kinds of the candy, the frog and the level's own records must be there; the props'
    // templates are checked as soon as they exist.
    const std::vector<std::string> required = {"Metadata", "Pipe", "Glass", "Label"};
    auto* parent = eng::GameObject::Create("Level");
    for (const ItemKind& kind : ItemKinds::All()) {
        std::string path = GameAssets::Format(GameAssets::ITEM_PATH_FORMAT, kind.name);
        bool mustExist = std::find(required.begin(), required.end(), kind.name) != required.end();
        if (!eng::Templates::Exists(path)) {
            EXPECT_FALSE(mustExist) << path;
            continue;
        }
        Item* item = GameAssets::Item(kind.name, &parent->transform());
        ASSERT_NE(item, nullptr) << path;
        EXPECT_STREQ(item->TypeName(), kind.name) << "the file names the kind by its class";
        EXPECT_EQ(item->transform().parent(), &parent->transform());
        EXPECT_TRUE(item->gameObject().activeSelf()) << path << " is stored active";
        if (kind.hasData) {
            // What a kind writes, it reads back.
            std::string text = item->Serialize();
            // Starts from the template's own values: the text written from them must be accepted,
            // and writing again must give the same text, so nothing may be lost or reformatted on
            // the way.
            EXPECT_NO_THROW(item->Deserialize(text)) << path << ": " << text;
            EXPECT_EQ(item->Serialize(), text) << path;
        }
    }
}

TEST_F(ItemTemplatesTest, EveryItemTemplateAndEveryFrogSkinLoads)
{
    // Templates of other modules (the drawing's lines) use components this program does not link;
    // those are checked where they are linked.
    for (const std::string& error : eng::Templates::ValidateAll("Items"))
        if (error.find("unknown component type") == std::string::npos) ADD_FAILURE() << error;
    for (const CosmeticGlass& skin : CosmeticDatabase::Instance()->Glasses()) {
        std::string error;
        auto controller = eng::AnimatorController::Load(skin.LoadAnimator(), &error);
        // Asserted because the controller is dereferenced below; the message carries the reason
        // the loader gave.
        ASSERT_NE(controller, nullptr) << error;
        // FindState returns an index, so state 0 is a valid find and only a negative result means
        // absent. FindParameter returns a pointer instead.
        for (const char* state : {"Sad", "Look", "Happy", "Dead"}) EXPECT_GE(controller->FindState(state), 0) << skin.name;
        for (const char* parameter : {"Win", "Wait", "Die", "IsInFlip"})
            EXPECT_NE(controller->FindParameter(parameter), nullptr) << skin.name;
    }
}

TEST_F(ItemTemplatesTest, TheDropIsASmallTaggedCircleOnTheDropLayer)
{
    eng::GameObject* o = eng::Templates::Instantiate("Items/Drop");
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->CompareTag("Drop"));
    EXPECT_EQ(o->layer(), eng::Layers::Drop);
    auto* drop = o->GetComponent<WaterDrop>();
    auto* circle = o->GetComponent<eng::CircleCollider2D>();
    ASSERT_TRUE(drop && circle && o->GetComponent<eng::Rigidbody2D>());
    EXPECT_FALSE(circle->isTrigger());
    // The collider grows with the object's scale, so the real radius is radius times scale.
    // Checking the smallest and the largest scale bounds each drop in between to 0.09 to 0.12.
    EXPECT_GE(circle->radius() * drop->minScale, 0.09f);
    EXPECT_LE(circle->radius() * drop->maxScale, 0.12f);
    EXPECT_GT(circle->bounciness(), 0.0f);
    EXPECT_GT(circle->friction(), 0.0f);
    // Each call must leave the scale within the limits. The twenty calls on one drop also prepare
    // the count check below, which must see 1 and not 20.
    for (int i = 0; i < 20; ++i) {
        drop->Initialize();
        float s = o->transform().localScale().x;
        EXPECT_TRUE(s >= drop->minScale && s <= drop->maxScale) << s;
    }
    EXPECT_EQ(WaterDrop::Count(), 1) << "a drop counts once";
    drop->TearDown();
    // The second call must change nothing, or the count would drop to -1.
    drop->TearDown();
    EXPECT_EQ(WaterDrop::Count(), 0);
}

TEST_F(ItemTemplatesTest, TheLabelFindsItsText)
{
    auto* label = GameAssets::Instantiate<Label>(Label::TEMPLATE_PATH);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->text.Get(), nullptr);
    label->text->SetText("1");
    // Read through the object's own TextMesh, which shows that the label's reference points at
    // that component and not at another.
    EXPECT_EQ(label->gameObject().GetComponent<eng::TextMesh>()->text(), "1");
}

TEST_F(ItemTemplatesTest, GameAssetsLoadsByNameAndReportsWhatIsMissing)
{
    // The shipped folders named here stay usable, as the sprite and the animator loaded below need
    // them. Levels is not among them, so the only level files are the ones written next.
    UseOwnAssets({"Items", "Sprites", "Animators", "Cosmetics"});
    WriteAsset("Levels/Main/count", " 12\n");
    WriteAsset("Levels/Flip/count", "twelve");
    WriteAsset("Levels/Main/level_7", "Metadata|0 0 0 1 1|{\"ink\":1}");
    WriteAsset("Items/Plain.json", R"({"name": "Plain", "components": []})");

    // The space and the line break around 12 are ignored when it is read as a count, while
    // GetAsset further down returns the same text untouched.
    EXPECT_EQ(GameAssets::LevelCount("Main"), 12);
    EXPECT_EQ(GameAssets::Level("Main", 7).value_or(""), "Metadata|0 0 0 1 1|{\"ink\":1}");
    EXPECT_FALSE(GameAssets::Level("Main", 8));

    eng::LogCapture log;
    // A count that is no number and a count file that does not exist end the same way: 0 levels
    // and an error naming the path.
    EXPECT_EQ(GameAssets::LevelCount("Flip"), 0);
    EXPECT_TRUE(log.Contains(eng::Log::Level::Error, "Levels/Flip/count"));
    EXPECT_EQ(GameAssets::LevelCount("DontDrop"), 0);
    EXPECT_TRUE(log.Contains(eng::Log::Level::Error, "Levels/DontDrop/count"));

    // Taken before the call, because an object made from the template and then not removed shows
    // only as a difference in the count.
    size_t before = eng::World::Get().objectCount();
    EXPECT_EQ(GameAssets::Item("Plain", nullptr), nullptr) << "a template without an item";
    EXPECT_EQ(eng::World::Get().objectCount(), before) << "nothing is left behind";

    EXPECT_EQ(GameAssets::GetAsset<std::string>("Levels/Main/count").value_or(""), " 12\n");
    // The empty sprite stands in when loading fails, so a failure appears as a differing path and
    // not as an exception.
    EXPECT_EQ(GameAssets::GetAsset<eng::Sprite>("Sprites/Candy/candy_red").value_or(eng::Sprite{}).path(), "Sprites/Candy/candy_red");
    EXPECT_NE(GameAssets::GetAsset<eng::AnimatorControllerPtr>("Animators/Frog").value_or(nullptr), nullptr);
    EXPECT_FALSE(GameAssets::GetAsset<eng::Sprite>("Sprites/none"));
    EXPECT_TRUE(log.Contains(eng::Log::Level::Error, "Sprites/none"));
}

} // namespace
} // namespace leveltest
