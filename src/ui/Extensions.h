#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/math/Color.h"
#include "platform/math/Vec.h"

namespace eng {
class Transform;
}

struct RandomExtension {
    // A uniformly chosen element. An empty list is an error.
    template <class T>
    static const T& Random(const std::vector<T>& list)
    {
        if (list.empty()) throw std::out_of_range("Random of an empty list");
        return list[size_t(eng::Random::Range(0, int(list.size())))];
    }
};

struct TimeExtension {
    // "60s" up to a minute, "hh:mm:ss" above it (whole days dropped).
    static std::string SecondsToTimer(int64_t seconds);
};

struct TransformExtension {
    // Destroys every child object, last child first.
    static void RemoveChildren(eng::Transform& transform);
};

struct VectorExtension {
    static eng::Vec2 ToVector2(eng::Vec3 v) { return {v.x, v.y}; }
    static eng::Vec3 ToVector3(eng::Vec2 v) { return {v.x, v.y, 0.0f}; }
};

struct ListUtils {
    // In-place Fisher-Yates with one class-wide generator.
    template <class T>
    static void Shuffle(std::vector<T>& list)
    {
        for (size_t n = list.size(); n > 1; --n) {
            size_t k = std::uniform_int_distribution<size_t>(0, n - 1)(Generator());
            std::swap(list[k], list[n - 1]);
        }
    }
    static std::mt19937& Generator()
    {
        static std::mt19937 generator{std::random_device{}()};
        return generator;
    }
};

struct EnumUtils {
    // Empty text gives the default; otherwise the value whose name matches ignoring case.
    // `names` lists the enumeration's names in value order. An unknown name is an error.
    template <class T>
    static T ToEnum(const std::string& value, T defaultValue, const std::vector<std::string>& names)
    {
        if (value.empty()) return defaultValue;
        auto lower = [](std::string s) {
            std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            return s;
        };
        std::string v = lower(value);
        for (size_t i = 0; i < names.size(); ++i)
            if (lower(names[i]) == v) return T(i);
        throw std::invalid_argument("no enumeration value named \"" + value + "\"");
    }
};

struct ColorHelper {
    // "#RRGGBB", "0xRRGGBB" or with a fourth pair for alpha. Malformed digits are an error.
    static eng::Color HexToColor(const std::string& hex);
};
