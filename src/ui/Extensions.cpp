/*
 * Implements the non-template helpers: timer texts, child removal and colour parsing.
 */
#include "ui/Extensions.h"

#include <cstdio>

#include "platform/core/World.h"

std::string TimeExtension::SecondsToTimer(int64_t seconds)
{
    // 60 gives "60s" and 61 gives "00:01:01"; negative values also take this branch.
    if (seconds <= 60) return std::to_string(seconds) + "s";
    int64_t h = (seconds % 86400) / 3600;
    int64_t m = (seconds % 3600) / 60;
    int64_t s = seconds % 60;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", (long long)h, (long long)m, (long long)s);
    return buf;
}

void TransformExtension::RemoveChildren(eng::Transform& transform)
{
    for (int i = transform.childCount() - 1; i >= 0; --i) eng::Destroy(&transform.GetChild(i)->gameObject());
}

eng::Color ColorHelper::HexToColor(const std::string& hex)
{
    std::string s = hex;
    for (const char* junk : {"0x", "#"}) {
        // Removes every occurrence, wherever it stands in the text.
        for (size_t p; (p = s.find(junk)) != std::string::npos;) s.erase(p, std::string(junk).size());
    }
    auto byteAt = [&](size_t i) -> uint8_t {
        // Both characters are checked first because std::stoi alone would accept "5g" as 5.
        if (i + 2 > s.size() || !std::isxdigit((unsigned char)s[i]) || !std::isxdigit((unsigned char)s[i + 1]))
            throw std::invalid_argument("malformed colour \"" + hex + "\"");
        return uint8_t(std::stoi(s.substr(i, 2), nullptr, 16));
    };
    uint8_t r = byteAt(0), g = byteAt(2), b = byteAt(4);
    // Alpha is read only when exactly eight characters remain; otherwise the colour is opaque.
    uint8_t a = s.size() == 8 ? byteAt(6) : 255;
    return eng::Color::FromBytes(r, g, b, a);
}
