/*
 * Reads and writes the label text of loose shapes; Ball1, Ball2 and Triangle1 inherit all of it.
 */
#include "level/props/LabelledShape.h"

INKFROG_REGISTER_COMPONENT(LabelledShape)
INKFROG_REGISTER_COMPONENT(Ball1)
INKFROG_REGISTER_COMPONENT(Ball2)
INKFROG_REGISTER_COMPONENT(Triangle1)

void LabelledShape::Reflect(eng::TypeBuilder<LabelledShape>& t) { t.Field("data", &LabelledShape::data); }

void LabelledShape::Data::ReadMembers(Data& d, const LevelData::Json& j) { LevelData::Read(j, "customData", d.customData); }

LevelData::OrderedJson LabelledShape::Data::ToJson() const
{
    LevelData::OrderedJson j;
    j["customData"] = customData;
    return j;
}

void LabelledShape::Deserialize(const std::string& text)
{
    auto record = LevelData::ParseRecord(text, /*emptyAllowed=*/true);
    // An empty text yields no record, so the label already in data stays, whereas a record with an
    // empty customData is still read over it.
    if (!record) return;
    Data d = data;
    Data::ReadMembers(d, *record);
    data = std::move(d);
}

std::string LabelledShape::Serialize() { return LevelData::Write(data.ToJson()); }
