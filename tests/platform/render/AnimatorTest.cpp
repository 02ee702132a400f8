/*
 * Runs the Animator on a small frog through whole world frames and checks which state it is in and
 * which children are switched on. The state sets are JSON texts parsed in place, so parameters,
 * transitions and shown children can be read next to the tests. Later tests need no frames: they
 * check that malformed sets are refused with a reason, and that an override set loaded from files
 * swaps pictures. Those files need the resource root and the controller cache, which are shared by
 * the whole process.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/core/World.h"
#include "platform/gfx/GfxTestSupport.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"
#include "support/TempDir.h"

using namespace eng;

namespace {

// Idle -> Happy on "smile", back after its 0.5 s; Sad while "sad"; Count when "n" > 2; Dead from
// anywhere on "die". Each state shows its own child.
const char* kFrog = R"({
  "parameters": { "smile": "trigger", "die": "trigger", "sad": false, "n": 0 },
  "defaultState": "Idle",
  "states": [
    { "name": "Idle", "show": { "Idle": true, "Happy": false, "Sad": false },
      "transitions": [ { "to": "Happy", "trigger": "smile" }, { "to": "Sad", "bool": "sad" },
                       { "to": "Count", "int": "n", "greater": 2 } ] },
    { "name": "Happy", "duration": 0.5, "show": { "Idle": false, "Happy": true },
      "transitions": { "to": "Idle", "exitTime": true } },
    { "name": "Sad", "show": { "Idle": false, "Sad": true },
      "transitions": { "to": "Idle", "bool": "sad", "value": false } },
    { "name": "Count", "transitions": { "to": "Idle", "int": "n", "less": 3 } },
    { "name": "Dead" }
  ],
  "anyState": { "to": "Dead", "trigger": "die" }
})";

// Another set (a skin) with the same state names but other children to show, and no "Count".
const char* kSkin = R"({
  "parameters": { "smile": "trigger", "die": "trigger", "sad": false, "n": 0 },
  "defaultState": "Idle",
  "states": [
    { "name": "Idle", "show": { "Idle": true, "Happy": false } },
    { "name": "Happy", "show": { "Skin": true }, "transitions": { "to": "Idle", "trigger": "smile" } },
    { "name": "Dead" }
  ]
})";

// A refused set fails the test with its reason but does not stop it, and the caller gets the empty
// pointer. Text that is not JSON at all throws from the json library instead.
AnimatorControllerPtr Parse(const char* text)
{
    std::string error;
    auto c = AnimatorController::Parse(nlohmann::json::parse(text), "test", &error);
    EXPECT_TRUE(c) << error;
    return c;
}

// Every child starts switched off, so one that is on was shown by a state. The frog and its
// children belong to the world, and the pointers here are dead once it is reset.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        World::Get().Reset();
        frog = GameObject::Create("Frog");
        for (const char* child : {"Idle", "Happy", "Sad", "Skin"}) {
            children[child] = GameObject::Create(child, &frog->transform());
            children[child]->SetActive(false);
        }
        animator = frog->AddComponent<Animator>();
        animator->SetController(Parse(kFrog));
    }
    void TearDown() override { World::Get().Reset(); }

    // One game frame: the animator steps in LateUpdate.
    void Frame(float dt = 0.1f) { World::Get().Frame(dt); }
    // Looks at the child's own switch, not at whether its parents are active.
    bool Shown(const char* child) { return children[child]->activeSelf(); }

    GameObject* frog = nullptr;
    std::map<std::string, GameObject*> children;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggersBoolsAndIntsMoveBetweenStates)
{
    // No frame has run yet: setting the controller enters the default state and applies its
    // children at once.
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_TRUE(Shown("Idle"));

    animator->SetTrigger("smile");
    Frame();
    EXPECT_TRUE(animator->IsInState("Happy"));
    EXPECT_TRUE(Shown("Happy"));
    EXPECT_FALSE(Shown("Idle"));
    // The trigger was used up: after the exit time the frog goes back and stays there.
    for (int i = 0; i < 6; ++i) Frame();
    // Six frames of 0.1 s make 0.6 s, past the 0.5 s of Happy, so rounding in the sum cannot
    // decide the result.
    EXPECT_TRUE(animator->IsInState("Idle"));
    Frame();
    EXPECT_TRUE(animator->IsInState("Idle"));

    animator->SetBool("sad", true);
    Frame();
    EXPECT_TRUE(animator->IsInState("Sad"));
    Frame();
    EXPECT_TRUE(animator->IsInState("Sad")); // a bool holds the state as long as it is set
    animator->SetBool("sad", false);
    Frame();
    EXPECT_TRUE(animator->IsInState("Idle"));

    // The comparison is strict: 2 is not greater than 2, but 3 is. Count leaves at less than 3, so
    // no value satisfies both directions and the frog cannot flip between them.
    animator->SetInteger("n", 2);
    Frame();
    EXPECT_TRUE(animator->IsInState("Idle"));
    animator->SetInteger("n", 3);
    Frame();
    EXPECT_TRUE(animator->IsInState("Count"));
    EXPECT_EQ(animator->GetInteger("n"), 3);
}

TEST_F(AnimatorTest, ExitTimeWaitsForItsShareOfTheState)
{
    animator->SetTrigger("smile");
    Frame();
    ASSERT_TRUE(animator->IsInState("Happy"));
    Frame(0.2f);
    Frame(0.2f);
    EXPECT_TRUE(animator->IsInState("Happy"));
    // Only the two frames after the entry count: 0.4 s of 0.5 s is 0.8. The next one makes 0.6 s,
    // a share of 1.2, and the state ends.
    EXPECT_NEAR(animator->normalizedTime(), 0.8f, 1e-4f);
    Frame(0.2f);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, AnyStateTransitionsWinAndOneTransitionFiresPerFrame)
{
    // Set first and listed first in Idle, smile still loses to the transition from any state.
    animator->SetTrigger("smile");
    animator->SetTrigger("die");
    Frame();
    EXPECT_TRUE(animator->IsInState("Dead"));
    // "smile" was not used by that transition; Dead has no way out, so it simply stays set.
    Frame();
    EXPECT_TRUE(animator->IsInState("Dead"));

    // Play leaves Dead although no transition does, and it keeps the triggers that are set. Now
    // all three ways out of Idle are open, so their order in the list decides; without smile it
    // would be Sad.
    animator->Play("Idle");
    animator->SetBool("sad", true);
    animator->SetInteger("n", 5);
    Frame();
    EXPECT_TRUE(animator->IsInState("Happy")) << "the smile left over is the first transition of Idle";
}

TEST_F(AnimatorTest, UnknownNamesAreIgnored)
{
    animator->SetTrigger("nope");
    animator->SetBool("n", true); // an int, not a bool
    EXPECT_FALSE(animator->Play("Nowhere"));
    Frame();
    EXPECT_TRUE(animator->IsInState("Idle"));
    // This is the check that catches a bool written into the int: a 1 would not reach Count, so
    // the state alone would not show it.
    EXPECT_EQ(animator->GetInteger("n"), 0);
}

TEST_F(AnimatorTest, SwappingTheSetKeepsTheStateByNameAndTheParameters)
{
    // Both ways out of Idle are open and smile is listed first, so the frog goes to Happy with sad
    // still set, ready for the check after the swap.
    animator->SetBool("sad", true);
    animator->SetTrigger("smile");
    Frame();
    ASSERT_TRUE(animator->IsInState("Happy"));

    animator->SetController(Parse(kSkin));
    EXPECT_TRUE(animator->IsInState("Happy"));
    EXPECT_TRUE(Shown("Skin")); // the new set's content of the state was applied
    EXPECT_TRUE(animator->GetBool("sad"));

    // A state the new set does not have falls back to its default state.
    animator->SetController(Parse(kFrog));
    animator->SetInteger("n", 4);
    // Play does not wait for a condition or a frame. No frame runs before the swap either, so only
    // the missing state can bring the frog back to Idle.
    animator->Play("Count");
    animator->SetController(Parse(kSkin));
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, SwitchingOffAndOnStartsOverWithoutTriggers)
{
    animator->SetBool("sad", true);
    Frame();
    ASSERT_TRUE(animator->IsInState("Sad"));
    frog->SetActive(false);
    animator->SetTrigger("smile");
    frog->SetActive(true);
    EXPECT_TRUE(animator->IsInState("Idle"));
    // Clears the way to Sad, so that a surviving smile would be the only thing able to move the
    // frog in the next frame.
    animator->SetBool("sad", false);
    Frame();
    EXPECT_TRUE(animator->IsInState("Idle")) << "the trigger set while off must not survive";
    animator->SetBool("sad", true);
    frog->SetActive(false);
    frog->SetActive(true);
    EXPECT_TRUE(animator->GetBool("sad")); // bools are kept
}

TEST(AnimatorControllerTest, MalformedSetsAreRefusedWithTheReason)
{
    struct Case {
        const char* json;
        // A part of the reason that must appear in it; the words around it are free to change.
        const char* message;
    } cases[] = {
        {R"({ "states": [] })", "at least one state"},
        {R"({ "states": [ { "name": "A" }, { "name": "A" } ] })", "two states"},
        {R"({ "states": [ { "name": "A", "transitions": { "to": "B", "trigger": "t" } } ] })", "no state \"B\""},
        {R"({ "states": [ { "name": "A", "transitions": { "to": "A" } } ] })", "needs a condition"},
        {R"({ "parameters": { "x": 1 }, "states": [ { "name": "A", "transitions": { "to": "A", "bool": "x" } } ] })",
         "is a int"},
        {R"({ "states": [ { "name": "A", "pulse": { "period": 0 } } ] })", "period must be above 0"},
        {R"({ "defaultState": "Z", "states": [ { "name": "A" } ] })", "no state \"Z\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_FALSE(AnimatorController::Parse(nlohmann::json::parse(c.json), "bad", &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// A skin is an override set: the base's states with some pictures swapped.
TEST(AnimatorOverrideTest, ASkinShowsItsOwnPicturesInTheBaseStates)
{
    testsupport::TempDir assets;
    // The folders are made first because ofstream does not create them. The stream is a temporary,
    // so the file is closed when the statement ends.
    auto write = [&](const std::string& path, const std::string& text) {
        std::filesystem::create_directories((assets.path() / path).parent_path());
        std::ofstream(assets.path() / path) << text;
    };
    write("Sprites/plain.svg", gfxtest::SolidSvg(10, 10, "#00ff00"));
    // Twice as wide as the plain one, so the size check below proves that this picture was loaded
    // and not just its path replaced.
    write("Sprites/blue.svg", gfxtest::SolidSvg(20, 10, "#0000ff"));
    write("Sprites/other.svg", gfxtest::SolidSvg(10, 10, "#ff0000"));
    // With no defaultState given, the first state, Idle, is the one entered.
    write("Animators/Frog.json", R"({ "states": [
        { "name": "Idle", "sprites": { "Body": "Sprites/plain" } },
        { "name": "Happy", "sprites": { "Body": "Sprites/other" } } ] })");
    // Overrides go by picture path, not by state, so each state using the plain picture would get
    // the blue one.
    write("Animators/FrogBlue.json", R"({ "base": "Animators/Frog", "overrides": { "Sprites/plain": "Sprites/blue" } })");
    write("Animators/Loop.json", R"({ "base": "Animators/Loop" })");
    Resources::SetRoot(assets.path());
    // Drops sets kept from earlier, so that these paths are read from the temporary folder.
    AnimatorController::ClearCache();

    World::Get().Reset();
    auto* frog = GameObject::Create("Frog");
    auto* body = GameObject::Create("Body", &frog->transform())->AddComponent<SpriteRenderer>();
    auto* animator = frog->AddComponent<Animator>();
    ASSERT_TRUE(animator->SetController("Animators/Frog"));
    EXPECT_EQ(body->sprite().path(), "Sprites/plain");
    // The frog stays in Idle across the swap, and the picture changes without a frame.
    ASSERT_TRUE(animator->SetController("Animators/FrogBlue"));
    EXPECT_EQ(body->sprite().path(), "Sprites/blue");
    EXPECT_EQ(body->sprite().pixelSize(), (Vec2{20, 10}));
    animator->Play("Happy");
    EXPECT_EQ(body->sprite().path(), "Sprites/other"); // not overridden: the base's picture

    // A set that is its own base is refused instead of loading for ever.
    std::string error;
    EXPECT_FALSE(AnimatorController::Load("Animators/Loop", &error));
    EXPECT_NE(error.find("circle"), std::string::npos) << error;

    // Objects and cached sets from the temporary folder go before the root points back at the
    // project's assets for the tests that follow.
    World::Get().Reset();
    AnimatorController::ClearCache();
    Resources::SetRoot(std::filesystem::path(INKFROG_SOURCE_DIR) / "assets");
}

} // namespace
