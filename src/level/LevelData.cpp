/*
 * Reads typed, checked values out of an item's JSON data text and prints records back. ParseRecord
 * turns the text into an object; the Read functions then look up one member at a time by name, and
 * bad input ends in a LevelDataError that names the value. A member is assigned after its checks,
 * so a bad one leaves its own target alone, while members read before it have already changed;
 * ReadRecord works on a copy for that reason.
 */
#include "level/LevelData.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "level/Item.h"

namespace LevelData {

namespace {

[[noreturn]] void Fail(const std::string& message) { throw LevelDataError(message); }

// The pointer leads into the record and is good while the record lives unchanged. A member that is
// present as JSON null is not absent: it is found, and then fails the type test.
const Json* Member(const Json& record, const char* name)
{
    auto it = record.find(name);
    return it == record.end() ? nullptr : &*it;
}

// One part of a vector object; the message names the vector and the part ("size".x).
void ReadPart(const Json& vector, const char* part, const std::string& what, float& out)
{
    if (const Json* m = Member(vector, part)) out = ReadFloat(*m, what + "." + part);
}

} // namespace

std::optional<Json> ParseRecord(std::string_view text, bool emptyAllowed)
{
    if (text.empty()) {
        if (emptyAllowed) return std::nullopt;
        Fail("empty data; this kind expects a JSON object");
    }
    // With exceptions off, bad JSON comes back as a discarded value, so callers meet
    // LevelDataError and not the library's own exception type.
    Json record = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (record.is_discarded()) Fail("malformed JSON: \"" + std::string(text.substr(0, 80)) + "\"");
    // Texts such as "5" or "[1]" are valid JSON but have no named members to read.
    if (!record.is_object()) Fail("data is not a JSON object: \"" + std::string(text.substr(0, 80)) + "\"");
    return record;
}

std::string Write(const OrderedJson& record) { return record.dump(); }

// Goes through text because widening 0.1f directly gives about 0.10000000149, which the writer
// would print in full. The text "0.1" read as a double prints as 0.1 again.
double FloatValue(float value)
{
    if (value == 0.0f || !std::isfinite(value)) return 0.0; // no "-0.0"; JSON has no infinities
    char buf[32];
    // One byte is held back for the terminator written below.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, value);
    if (ec != std::errc()) return double(value);
    *end = '\0';
    double d = 0.0;
    std::from_chars(buf, end, d);
    return d;
}

OrderedJson Vec2Value(eng::Vec2 v)
{
    OrderedJson j;
    j["x"] = FloatValue(v.x);
    j["y"] = FloatValue(v.y);
    return j;
}

OrderedJson Vec3Value(eng::Vec3 v)
{
    OrderedJson j;
    j["x"] = FloatValue(v.x);
    j["y"] = FloatValue(v.y);
    j["z"] = FloatValue(v.z);
    return j;
}

float ReadFloat(const Json& value, const std::string& what)
{
    if (!value.is_number()) Fail(what + ": expected a number");
    double d = value.get<double>();
    // Tested as a double, before narrowing: a value such as 1e300 does not fit a float.
    if (!std::isfinite(d) || std::fabs(d) > double(MAX_MAGNITUDE)) Fail(what + ": number out of range");
    return float(d);
}

eng::Vec2 ReadVec2(const Json& value, const std::string& what)
{
    // Templates may write vectors as [x, y], as they do everywhere else.
    if (value.is_array() && value.size() == 2) return {ReadFloat(value[0], what + "[0]"), ReadFloat(value[1], what + "[1]")};
    if (!value.is_object()) Fail(what + ": expected an object with \"x\" and \"y\"");
    // Starts fresh, so a part left out of {"x": 1} takes the default of eng::Vec2 and not the
    // caller's earlier y.
    eng::Vec2 v;
    ReadPart(value, "x", what, v.x);
    ReadPart(value, "y", what, v.y);
    return v;
}

eng::Vec3 ReadVec3(const Json& value, const std::string& what)
{
    // An array of another length falls through to the object test and is refused there.
    if (value.is_array() && value.size() == 3)
        return {ReadFloat(value[0], what + "[0]"), ReadFloat(value[1], what + "[1]"), ReadFloat(value[2], what + "[2]")};
    if (!value.is_object()) Fail(what + ": expected an object with \"x\", \"y\" and \"z\"");
    eng::Vec3 v;
    ReadPart(value, "x", what, v.x);
    ReadPart(value, "y", what, v.y);
    ReadPart(value, "z", what, v.z);
    return v;
}

void Read(const Json& record, const char* name, float& out)
{
    if (const Json* m = Member(record, name)) out = ReadFloat(*m, std::string("\"") + name + "\"");
}

void Read(const Json& record, const char* name, int32_t& out)
{
    const Json* m = Member(record, name);
    if (!m) return;
    if (m->is_number_integer()) {
        // Taken as 64 bits first, so 3000000000 is seen as out of range instead of being cut down
        // to a wrong 32-bit number.
        int64_t n = m->get<int64_t>();
        if (n < INT32_MIN || n > INT32_MAX) Fail(std::string("\"") + name + "\": integer out of range");
        out = int32_t(n);
        return;
    }
    // A whole number written with a fraction ("60.0") is still that number.
    if (m->is_number_float()) {
        double d = m->get<double>();
        // The range is tested before the cast, which is undefined for a double that does not fit.
        // 60.5 fails the whole-number test and ends in the error below.
        if (d == std::trunc(d) && d >= INT32_MIN && d <= INT32_MAX) {
            out = int32_t(d);
            return;
        }
    }
    Fail(std::string("\"") + name + "\": expected an integer");
}

void Read(const Json& record, const char* name, bool& out)
{
    const Json* m = Member(record, name);
    if (!m) return;
    // Nothing is converted: 0, 1 and "true" are refused.
    if (!m->is_boolean()) Fail(std::string("\"") + name + "\": expected true or false");
    out = m->get<bool>();
}

void Read(const Json& record, const char* name, std::string& out)
{
    const Json* m = Member(record, name);
    if (!m) return;
    if (!m->is_string()) Fail(std::string("\"") + name + "\": expected a string");
    out = m->get<std::string>();
}

void Read(const Json& record, const char* name, eng::Vec2& out)
{
    if (const Json* m = Member(record, name)) out = ReadVec2(*m, std::string("\"") + name + "\"");
}

void Read(const Json& record, const char* name, eng::Vec3& out)
{
    if (const Json* m = Member(record, name)) out = ReadVec3(*m, std::string("\"") + name + "\"");
}

namespace {

std::string Quoted(const char* name) { return std::string("\"") + name + "\""; }

void CheckRange(float value, float min, float max, const std::string& what)
{
    // Both ends belong to the range. A NaN would fail both comparisons and so reach the error.
    if (value >= min && value <= max) return;
    Fail(what + ": " + Item::FormatFloat(value) + " is not within " + Item::FormatFloat(min) + " to " + Item::FormatFloat(max));
}

} // namespace

void ReadInRange(const Json& record, const char* name, float& out, float min, float max)
{
    const Json* m = Member(record, name);
    if (!m) return;
    // ReadFloat applies MAX_MAGNITUDE first, so a max above that does not widen what is accepted.
    float v = ReadFloat(*m, Quoted(name));
    CheckRange(v, min, max, Quoted(name));
    out = v;
}

void ReadInRange(const Json& record, const char* name, eng::Vec2& out, float limit)
{
    const Json* m = Member(record, name);
    if (!m) return;
    eng::Vec2 v = ReadVec2(*m, Quoted(name));
    // The parts are tested one by one, not the length: with a limit of 100 the vector (100, 100)
    // passes, though it is about 141 long.
    CheckRange(v.x, -limit, limit, Quoted(name) + ".x");
    CheckRange(v.y, -limit, limit, Quoted(name) + ".y");
    out = v;
}

void ReadSize(const Json& record, const char* name, eng::Vec2& out)
{
    const Json* m = Member(record, name);
    if (!m) return;
    eng::Vec2 v = ReadVec2(*m, Quoted(name));
    // Zero and negative sizes fail here, unlike an item's scale, which may be negative to mirror
    // it.
    CheckRange(v.x, MIN_SIZE, MAX_SIZE, Quoted(name) + ".x");
    CheckRange(v.y, MIN_SIZE, MAX_SIZE, Quoted(name) + ".y");
    out = v;
}

} // namespace LevelData
