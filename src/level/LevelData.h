#pragma once

// Reading and writing the JSON data records that level files carry for each item.
//
// Reading is strict about types (a string where a number belongs is an error) and lenient about
// members: unknown ones are ignored and absent ones keep the value the caller put there. Writing
// keeps the members in the order they are added and prints each 32-bit float in its shortest
// decimal form ("0.1", "3.0"), so a record read and written again comes out the same.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Reflection.h"
#include "platform/math/Vec.h"

// Malformed authored level data; the message says what is wrong (the level controller adds
// which level and which record).
class LevelDataError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

namespace LevelData {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// The data piece of a record as a JSON object. An empty text gives nothing when `emptyAllowed`
// (the item keeps its template's values) and is an error otherwise; anything that is not a
// JSON object is an error.
std::optional<Json> ParseRecord(std::string_view text, bool emptyAllowed);

// Compact text of a record.
std::string Write(const OrderedJson& record);

// The double whose shortest text is the shortest text of `value`, so the writer prints what the
// float means rather than its binary expansion.
double FloatValue(float value);
OrderedJson Vec2Value(eng::Vec2 v);
OrderedJson Vec3Value(eng::Vec3 v);

// The bounds every number of a level record keeps. The playfield is about 10 by 18 units and a
// shipped level uses sizes up to 4, speeds up to 3 and intervals of 0.05 s: the bounds leave
// room for any real level while keeping the physics away from sizes and speeds at which its
// floating point breaks down (a board 1e20 wide stops the game in the collision code).
constexpr float MAX_MAGNITUDE = 100000.0f;     // any number at all
constexpr float MIN_SIZE = 0.001f;             // world units; a box needs an area
constexpr float MAX_SIZE = 100.0f;             // world units: sizes, pivots, scatter radii
constexpr float MAX_SPEED = 100.0f;            // world units per second
constexpr float MAX_INTERVAL = 3600.0f;        // seconds
constexpr float MAX_MASS = 10000.0f;

// Member readers: an absent member leaves `out` as it is; a member of the wrong type, or a
// number that is not finite or beyond MAX_MAGNITUDE, throws.
void Read(const Json& record, const char* name, float& out);
void Read(const Json& record, const char* name, int32_t& out);
void Read(const Json& record, const char* name, bool& out);
void Read(const Json& record, const char* name, std::string& out);
void Read(const Json& record, const char* name, eng::Vec2& out);
void Read(const Json& record, const char* name, eng::Vec3& out);
// The same for a number that must lie in [min, max].
void ReadInRange(const Json& record, const char* name, float& out, float min, float max);
// A size: both parts in [MIN_SIZE, MAX_SIZE].
void ReadSize(const Json& record, const char* name, eng::Vec2& out);
// A 2-vector whose parts lie in [-limit, limit].
void ReadInRange(const Json& record, const char* name, eng::Vec2& out, float limit);

// Value readers for array elements; `what` names the value in the message. Vectors are objects
// ({"x": 1, "y": 2}) or arrays of two or three numbers, as templates write them.
float ReadFloat(const Json& value, const std::string& what);
eng::Vec2 ReadVec2(const Json& value, const std::string& what);
eng::Vec3 ReadVec3(const Json& value, const std::string& what);

// Reads a kind's record text over `data`: members the record leaves out keep their value, and
// `data` changes only when the whole record reads (else LevelDataError). An empty text keeps
// `data` as it is when `emptyAllowed`. `Record` provides the ReadMembers of LevelRecordCodec.
template <class Record>
void ReadRecord(std::string_view text, Record& data, bool emptyAllowed)
{
    auto record = ParseRecord(text, emptyAllowed);
    if (!record) return;
    Record d = data;
    Record::ReadMembers(d, *record);
    data = d;
}

} // namespace LevelData

// Lets a template set a kind's data record with the same JSON as a level file:
//   "m_Data": {"direction": 2, "velocity": 3.0}
// Members the template leaves out keep the record's defaults. `Record` provides
// `static void ReadMembers(Record&, const LevelData::Json&)`.
template <class Record>
struct LevelRecordCodec {
    static void Read(Record& v, const eng::Json& j, eng::LoadContext& c)
    {
        if (!j.is_object()) c.Fail("expected a data record (a JSON object)");
        try {
            Record::ReadMembers(v, j);
        } catch (const LevelDataError& e) {
            c.Fail(e.what());
        }
    }
};
