/*
 * Checks that scene files turn into the right objects in the world, and that faulty ones are
 * reported and leave no objects behind. The first tests write small templates and scenes into a
 * temporary content root, build them, and read the outcome from the world, the log and the probes'
 * journal. The last test points the same validation at the game's own assets; it has no fixture,
 * so it saves and restores the shared root, log and world itself.
 */
#include <gmock/gmock.h>

#include "ContentFixture.h"
#include "platform/resources/Scenes.h"
#include "platform/resources/Template.h"

using eng::GameObject;
using eng::Log;
using eng::Scenes;
using eng::World;
using probes::Journal;
using probes::Probe;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

using SceneTest = ContentTest;

std::vector<std::string> RootNames()
{
    std::vector<std::string> names;
    for (GameObject* o : World::Get().activeScene().rootObjects()) names.push_back(o->name());
    return names;
}

TEST_F(SceneTest, LoadSceneBuildsTheSceneFilesObjects)
{
    Write("Items/Board.json", R"({ "name": "Board", "components": [ { "type": "Probe", "m_Target": "Peg" } ], "children": [ { "name": "Peg" } ] })");
    // GameManager comes first but refers to objects listed after it, so references can be resolved
    // only once the whole scene exists. "../Camera" goes up from GameManager to the top level and
    // down to its neighbour.
    Write("Scenes/Game.json", R"({ "objects": [
        { "name": "GameManager", "components": [ { "type": "Probe", "m_Target": "/Board/Peg", "m_Peer": "../Camera" } ] },
        { "template": "Items/Board", "position": [1, 2] },
        { "name": "Camera", "components": [ { "type": "Probe", "m_Label": "main" } ] } ] })");
    // Has to come before LoadScene, so that the world builds its scenes from files; the fixture
    // takes the builder out again.
    Scenes::Install();
    // Must be gone after the load: the list of root names below has no room for it.
    GameObject::Create("Leftover");

    World::Get().LoadScene("Game");
    World::Get().Frame(1.0f / 60.0f);

    EXPECT_EQ(World::Get().activeScene().name(), "Game");
    EXPECT_THAT(RootNames(), ElementsAre("GameManager", "Board", "Camera"));
    GameObject* manager = World::Get().activeScene().rootObjects()[0];
    GameObject* board = World::Get().activeScene().rootObjects()[1];
    auto* probe = manager->GetComponent<Probe>();
    EXPECT_EQ(probe->m_Target.Get(), &board->transform().GetChild(0)->gameObject()) << "\"/\" starts at the scene's objects";
    EXPECT_EQ(probe->m_Peer->m_Label, "main");
    EXPECT_EQ(board->transform().localPosition(), eng::Vec2(1, 2));
    // The objects wake in file order, and GameManager already sees Peg, so references are set
    // before the first Awake runs.
    EXPECT_THAT(Journal(), ElementsAre("GameManager.Awake target=Peg", "Board.Awake target=Peg", "Camera.Awake target=none"));
}

TEST_F(SceneTest, BrokenOrMissingSceneIsReportedAndLeavesNothing)
{
    // Fine is valid by itself, yet one bad reference in Bad fails the whole scene: no object stays
    // and no Awake is journalled.
    Write("Scenes/Broken.json", R"({ "objects": [
        { "name": "Fine", "components": [ { "type": "Probe" } ] },
        { "name": "Bad", "components": [ { "type": "Probe", "m_Target": "/Nobody" } ] } ] })");
    // The misspelt key must be an error; if it were ignored, the scene would quietly load empty.
    Write("Scenes/Typo.json", R"({ "object": [] })");

    EXPECT_FALSE(Scenes::Build("Broken"));
    EXPECT_TRUE(m_Log.Contains(Log::Level::Error, "Scenes/Broken.json: Bad: Probe.m_Target: no object at path \"/Nobody\""));
    EXPECT_EQ(World::Get().objectCount(), 0u);
    EXPECT_TRUE(Journal().empty());

    EXPECT_FALSE(Scenes::Build("Typo"));
    EXPECT_TRUE(m_Log.Contains(Log::Level::Error, "Scenes/Typo.json: unknown key \"object\""));

    EXPECT_FALSE(Scenes::Exists("Nowhere"));
    EXPECT_FALSE(Scenes::Build("Nowhere"));
    EXPECT_FALSE(Scenes::Build("../Items/Board"));
    EXPECT_TRUE(m_Log.Contains(Log::Level::Error, "refused"));

    std::vector<std::string> errors = Scenes::ValidateAll();
    // Both faulty scenes are listed, so validation carries on past the first fault, and the count
    // below shows it leaves no objects in the world.
    EXPECT_THAT(errors, ElementsAre(HasSubstr("Scenes/Broken.json"), HasSubstr("Scenes/Typo.json")));
    EXPECT_EQ(World::Get().objectCount(), 0u);
}

// The real content of the game. Every test program links every module, so a template or scene
// naming a component type that is not registered is a fault of the content (a typo, a removed
// component), never something to skip.
TEST(RealAssets, TemplatesAndScenesAreValid)
{
    std::filesystem::path assets = std::filesystem::path(INKFROG_SOURCE_DIR) / "assets";
    std::filesystem::path saved = eng::Resources::Root();
    eng::Resources::SetRoot(assets);
    eng::World::Get().Reset();
    eng::Log::SetStderrEnabled(false);

    // Faults from all folders are gathered before the one check at the end, so a single run shows
    // them all.
    std::vector<std::string> errors;
    for (const char* folder : {"Items", "Modes", "States", "Prefabs"})
        if (std::filesystem::is_directory(assets / folder))
            for (std::string& e : eng::Templates::ValidateAll(folder)) errors.push_back(std::move(e));
    for (std::string& e : Scenes::ValidateAll()) errors.push_back(std::move(e));

    // Restored before the check, so later tests get the usual root and log even when this one
    // finds faults.
    eng::Log::SetStderrEnabled(true);
    eng::Resources::SetRoot(saved);
    eng::World::Get().Reset();

    EXPECT_THAT(errors, testing::IsEmpty());
}

} // namespace
