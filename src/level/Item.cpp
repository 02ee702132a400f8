/*
 * Turns an item's placement into text and back. Reading cuts the text at single spaces, parses and
 * range-checks five numbers, and touches the transform after the last check has passed, so a throw
 * leaves it as it was. Writing sends position, angle and scale through FormatFloat, whose output
 * ParseFloat reads back. Nothing is kept between calls.
 */
#include "level/Item.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/math/Mathf.h"

INKFROG_REGISTER_COMPONENT(Item)

float Item::ParseFloat(std::string_view text)
{
    std::string_view t = text;
    if (!t.empty() && t.front() == '+') t.remove_prefix(1); // from_chars takes no plus sign
    float value = 0.0f;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::general);
    // The end test refuses trailing text such as "1.5x"; the finite test refuses "inf" and "nan",
    // which from_chars accepts.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value))
        throw std::invalid_argument("not a number: \"" + std::string(text) + "\"");
    return value;
}

std::string Item::FormatFloat(float value)
{
    if (value == 0.0f) value = 0.0f; // no "-0"
    char buf[32];
    // Shortest text that reads back as the same float.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return "0";
    return std::string(buf, end);
}

void Item::DeserializeTransform(const std::string& data)
{
    std::vector<std::string_view> pieces;
    std::string_view rest = data;
    // With <= an empty text still gives one empty piece. Two spaces in a row give an empty piece
    // between them, which ParseFloat refuses among the first five.
    for (size_t start = 0; start <= rest.size();) {
        size_t space = rest.find(' ', start);
        if (space == std::string_view::npos) space = rest.size();
        pieces.push_back(rest.substr(start, space - start));
        start = space + 1;
    }
    if (pieces.size() < 5) throw std::invalid_argument("transform needs five numbers: \"" + data + "\"");
    float x = ParseFloat(pieces[0]), y = ParseFloat(pieces[1]), angle = ParseFloat(pieces[2]);
    float sx = ParseFloat(pieces[3]), sy = ParseFloat(pieces[4]);
    // Far-off places and vanishing or huge scales make shapes the physics cannot handle.
    if (std::fabs(x) > MAX_COORDINATE || std::fabs(y) > MAX_COORDINATE)
        throw std::invalid_argument("position out of range: \"" + data + "\"");
    if (std::fabs(angle) > MAX_ANGLE) throw std::invalid_argument("angle out of range: \"" + data + "\"");
    // A scale of -1 passes because the size is tested without its sign; 0 fails the lower bound.
    for (float s : {sx, sy})
        if (std::fabs(s) < MIN_SCALE || std::fabs(s) > MAX_SCALE) throw std::invalid_argument("scale out of range: \"" + data + "\"");
    transform().SetPositionAndRotation({x, y}, angle);
    transform().SetLocalScale({sx, sy});
}

std::string Item::SerializeTransform() const
{
    const eng::Transform& t = transform();
    eng::Vec2 p = t.position();
    // An angle of -90 is written as 270.
    float angle = eng::Mathf::Repeat360(t.rotation());
    eng::Vec2 s = t.localScale();
    return FormatFloat(p.x) + " " + FormatFloat(p.y) + " " + FormatFloat(angle) + " " + FormatFloat(s.x) + " " + FormatFloat(s.y);
}
