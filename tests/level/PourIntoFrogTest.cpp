#include <map>
#include <string>

#include "LevelFixture.h"
#include "frame/Sounds.h"
#include "level/Glass.h"
#include "level/Pipe.h"

namespace leveltest {
namespace {

class PourIntoFrogTest : public LevelTest {
protected:
    void Load(const std::string& text)
    {
        controller = MakeController();
        mode = eng::GameObject::Create("Mode")->AddComponent<ProbeMode>();
        controller->Deserialize(text);
        for (Item* item : mode->items) {
            if (auto* p = dynamic_cast<Pipe*>(item)) pipes.push_back(p);
            if (auto* g = dynamic_cast<Glass*>(item)) frogs.push_back(g);
        }
    }
    LevelController* controller = nullptr;
    ProbeMode* mode = nullptr;
    std::vector<Pipe*> pipes;
    std::vector<Glass*> frogs;
};

TEST_F(PourIntoFrogTest, CandyFromASpoutFillsTheFrogsMouthAndStaysCounted)
{
    Ground({0, -1.0f}, {4, 0.4f});
    Load(R"(Pipe|0.1 2.5 0 1 1|{"direction":2,"velocity":1.0,"spawnRadius":0.1,"waterInterval":0.05,"waterCount":40})"
         R"(|Glass|0 -0.02 0 1 1|{"manualSmile":false})");
    ASSERT_EQ(pipes.size(), 1u);
    ASSERT_EQ(frogs.size(), 1u);
    Glass* frog = frogs[0];
    Seconds(0.5f);
    EXPECT_EQ(frog->state, Glass::FrogState::Sad);

    pipes[0]->Open();
    float filledAt = -1.0f;
    for (int frame = 1; frame <= 300 && filledAt < 0; ++frame) {
        Frame();
        if (frog->isSmiling()) filledAt = frame * eng::Time::fixedDeltaTime;
    }
    ASSERT_GT(filledAt, 0.0f) << "the mouth never filled; " << WaterDrop::Count() << " drops emitted";
    EXPECT_EQ(frog->Volume(), 1.0f);
    Seconds(3.0f);
    EXPECT_EQ(WaterDrop::Count(), 40) << "no drop was lost";
    EXPECT_EQ(pipes[0]->waterCounter(), 0);
    // The candy piles in the bowl: most drops rest inside the mouth, and the frog still stands.
    int inMouth = 0;
    for (eng::Transform* t : Pipe::waterContainer()->children()) {
        eng::Vec2 local = frog->transform().InverseTransformPoint(t->position());
        if (std::abs(local.x) < 0.6f && local.y > -0.45f && local.y < 1.0f) ++inMouth;
    }
    EXPECT_GT(inMouth, 20);
    EXPECT_NEAR(frog->transform().rotation(), 0.0f, 5.0f);

    Pipe::ClearWaters();
    EXPECT_EQ(WaterDrop::Count(), 0);
}

TEST_F(PourIntoFrogTest, ALineInTheMouthKillsTheFrogWhileCandyPoursAndTheLevelRestartsOnce)
{
    Ground({0, -1.0f}, {4, 0.4f});
    Load(R"(Pipe|0 2.5 0 1 1|{"direction":2,"velocity":1.0,"spawnRadius":0.1,"waterInterval":0.05,"waterCount":20})"
         R"(|Glass|0 -0.02 0 1 1|{})");
    Seconds(0.5f);
    LineBox({0, -0.2f}, {1.0f, 0.1f});
    pipes[0]->Open();
    Seconds(1.0f);
    EXPECT_EQ(frogs[0]->state, Glass::FrogState::Die);
    Seconds(3.0f);
    EXPECT_EQ(mode->retries, 1);
}

// The sounds a player listens for: the pour ticks while candy flows (a few a second, not one per
// drop), a full frog gulps once, and a frog whose mouth a line touches croaks once.
class PlayFieldSoundsTest : public PourIntoFrogTest {
protected:
    void SetUp() override
    {
        PourIntoFrogTest::SetUp();
        Sounds* sounds = eng::GameObject::Create("Sounds")->AddComponent<Sounds>();
        sounds->Sfx_Candy = SoundClip::Load("Audio/candy_tick_1");
        sounds->Sfx_Frog_Happy = SoundClip::Load("Audio/frog_happy");
        sounds->Sfx_Frog_Sad = SoundClip::Load("Audio/frog_sad");
        Sounds::OnPlayed = [this](const std::string& path) { ++heard[path]; };
    }
    void TearDown() override
    {
        Sounds::OnPlayed = nullptr;
        PourIntoFrogTest::TearDown();
    }
    std::map<std::string, int> heard;
};

TEST_F(PlayFieldSoundsTest, ThePourTicksAndAFullFrogGulpsOnce)
{
    Ground({0, -1.0f}, {4, 0.4f});
    Load(R"(Pipe|0.1 2.5 0 1 1|{"direction":2,"velocity":1.0,"spawnRadius":0.1,"waterInterval":0.05,"waterCount":40})"
         R"(|Glass|0 -0.02 0 1 1|{"manualSmile":false})");
    Seconds(0.5f);
    EXPECT_TRUE(heard.empty()) << "a closed spout is silent";
    pipes[0]->Open();
    Seconds(5.0f);
    ASSERT_TRUE(frogs[0]->isSmiling());
    // 40 drops at 0.05 s pour for 2 s: about eight ticks.
    EXPECT_GE(heard["Audio/candy_tick_1"], 6);
    EXPECT_LE(heard["Audio/candy_tick_1"], 9);
    EXPECT_EQ(heard["Audio/frog_happy"], 1);
    EXPECT_EQ(heard["Audio/frog_sad"], 0);
}

TEST_F(PlayFieldSoundsTest, AFrogScaredByALineCroaksOnce)
{
    Ground({0, -1.0f}, {4, 0.4f});
    Load(R"(Pipe|0 2.5 0 1 1|{"direction":2,"velocity":1.0,"spawnRadius":0.1,"waterInterval":0.05,"waterCount":20})"
         R"(|Glass|0 -0.02 0 1 1|{})");
    Seconds(0.5f);
    LineBox({0, -0.2f}, {1.0f, 0.1f});
    pipes[0]->Open();
    Seconds(2.0f);
    EXPECT_EQ(heard["Audio/frog_sad"], 1);
    EXPECT_EQ(heard["Audio/frog_happy"], 0);
}

} // namespace
} // namespace leveltest

namespace leveltest {
namespace {

// Candy falling the whole height of the field lands on a thin drawn line instead of passing
// through it in one physics step.
TEST_F(PourIntoFrogTest, CandyFallingFromTheTopStopsOnAThinLine)
{
    // Held still (a line resting on something): a moving body gets no swept test against candy.
    auto* line = LineBox({0, -7.0f}, {30.0f, 0.08f}); // wide enough that no bounce leaves it
    Load(R"(Pipe|0 8.5 0 1 1|{"direction":2,"velocity":3.0,"spawnRadius":0.3,"waterInterval":0.05,"waterCount":30})");
    Frame();
    pipes[0]->Open();
    Seconds(4.0f);
    int below = 0;
    for (eng::Transform* t : Pipe::waterContainer()->children())
        if (t->position().y < line->transform().position().y - 0.1f) ++below;
    EXPECT_EQ(below, 0);
}

} // namespace
} // namespace leveltest
