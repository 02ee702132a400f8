/*
 * Reads and writes the generator's level record, whose one field is maxPower, and exposes that
 * record and ResetPower by name; the running total is not saved with it.
 */
#include "level/props/PowerGenerator.h"

INKFROG_REGISTER_COMPONENT(PowerGenerator)

void PowerGenerator::Reflect(eng::TypeBuilder<PowerGenerator>& t)
{
    t.Field("data", &PowerGenerator::data);
    t.Method("ResetPower", &PowerGenerator::ResetPower);
}

void PowerGenerator::Data::ReadMembers(Data& d, const LevelData::Json& j) { LevelData::Read(j, "maxPower", d.maxPower); }

LevelData::OrderedJson PowerGenerator::Data::ToJson() const
{
    LevelData::OrderedJson j;
    j["maxPower"] = LevelData::FloatValue(maxPower);
    return j;
}

void PowerGenerator::Deserialize(const std::string& text)
{
    auto record = LevelData::ParseRecord(text, /*emptyAllowed=*/false);
    // Fields are read into a copy, so data changes only after reading has finished.
    Data d = data;
    Data::ReadMembers(d, *record);
    data = d;
}

std::string PowerGenerator::Serialize() { return LevelData::Write(data.ToJson()); }
