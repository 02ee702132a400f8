#pragma once

#include <cstdint>
#include <random>

namespace eng {

// The engine's random numbers. Seeded from the platform at start; tests and automatic play seed it
// to get the same candy scatter every run.
class Random {
public:
    static void InitState(uint32_t seed) { Engine().seed(seed); }
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive)
    {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Engine());
    }
    // Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive)
    {
        if (maxInclusive <= minInclusive) return minInclusive;
        return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(Engine());
    }
    static float value() { return Range(0.0f, 1.0f); }
    static std::mt19937& Engine()
    {
        static std::mt19937 engine{std::random_device{}()};
        return engine;
    }
};

} // namespace eng
