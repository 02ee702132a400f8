/*
 * Checks that a level's random stream follows from run seed, game name and level number, and that
 * starting it takes nothing from the shared stream. LevelNumbers reseeds, draws from both streams,
 * starts the level and collects eight numbers, so tests can compare whole vectors.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Random.h"

using eng::Random;

namespace {

// The first numbers of a level's stream, started for that level after `drawnBefore` numbers of
// either stream were taken.
std::vector<float> LevelNumbers(uint32_t runSeed, const std::string& game, int level, int drawnBefore)
{
    Random::InitState(runSeed);
    for (int i = 0; i < drawnBefore; ++i) {
        Random::value();
        Random::Level().value();
    }
    Random::StartLevel(game, level);
    std::vector<float> numbers;
    for (int i = 0; i < 8; ++i) numbers.push_back(Random::Level().Range(-1.0f, 1.0f));
    return numbers;
}

TEST(Random, ALevelsStreamHangsOnTheRunSeedTheGameAndTheLevelOnly)
{
    const std::vector<float> first = LevelNumbers(1, "Main", 5, 0);
    EXPECT_EQ(LevelNumbers(1, "Main", 5, 137), first) << "what was drawn before does not matter";
    EXPECT_NE(LevelNumbers(1, "Main", 6, 0), first);
    EXPECT_NE(LevelNumbers(1, "DontDrop", 5, 0), first);
    EXPECT_NE(LevelNumbers(2, "Main", 5, 0), first);
}

TEST(Random, StartingALevelLeavesTheGamesStreamAlone)
{
    Random::InitState(9);
    const float a = Random::value();
    // Seeding again rewinds the stream to a, so the next value would differ if StartLevel had
    // drawn from it.
    Random::InitState(9);
    Random::StartLevel("Main", 3);
    EXPECT_EQ(Random::value(), a) << "prizes and effects keep their own numbers";
}

} // namespace
