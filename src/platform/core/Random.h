#pragma once

#include <cstdint>
#include <random>
#include <string_view>

namespace eng {

// One stream of random numbers.
class RandomStream {
public:
    explicit RandomStream(uint32_t seed) : m_Engine(seed) {}
    void Seed(uint32_t seed) { m_Engine.seed(seed); }
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive)
    {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(m_Engine);
    }
    // Float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive)
    {
        if (maxInclusive <= minInclusive) return minInclusive;
        return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(m_Engine);
    }
    float value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937 m_Engine;
};

// The engine's random numbers, in two streams.
//
// The game's stream (Range, value) serves the menus, prizes and effects. The level's stream
// serves what happens inside a level (where candy leaves a spout, how big each piece is): it is
// started afresh at every level start from the run's seed and the level alone, so a level plays
// the same whatever was played before it in the process, and a retry pours the same candy as the
// attempt before it. The run's seed comes from the platform at start, so players still see a
// different scatter from one game to the next; tests and automatic play set it with InitState.
class Random {
public:
    // Reseeds the game's stream and sets the run's seed the level streams start from; the level
    // stream starts as for no level, for code that plays without a level start.
    static void InitState(uint32_t seed)
    {
        Game().Seed(seed);
        RunSeed() = seed;
        StartLevel({}, 0);
    }
    // Starts the level stream for a level of a game: the same numbers for the same run seed, game
    // and level, whatever was drawn from either stream before.
    static void StartLevel(std::string_view game, int level)
    {
        // FNV-1a of the game's name: std::hash may differ from one standard library to the next.
        uint32_t name = 2166136261u;
        for (char c : game) name = (name ^ uint8_t(c)) * 16777619u;
        std::seed_seq mixed{RunSeed(), name, uint32_t(level)};
        uint32_t seed = 0;
        mixed.generate(&seed, &seed + 1);
        Level().Seed(seed);
    }

    static int Range(int minInclusive, int maxExclusive) { return Game().Range(minInclusive, maxExclusive); }
    static float Range(float minInclusive, float maxInclusive) { return Game().Range(minInclusive, maxInclusive); }
    static float value() { return Game().value(); }

    static RandomStream& Game()
    {
        static RandomStream stream{PlatformSeed()};
        return stream;
    }
    static RandomStream& Level()
    {
        static RandomStream stream{PlatformSeed()};
        return stream;
    }

private:
    static uint32_t PlatformSeed() { return std::random_device{}(); }
    static uint32_t& RunSeed()
    {
        static uint32_t seed = PlatformSeed();
        return seed;
    }
};

} // namespace eng
