#pragma once

#include <string>

#include "level/Item.h"
#include "level/LevelData.h"

// A prop that gathers "power" as it is worked (a pinwheel spun by candy). It keeps the running
// total; `maxPower` from the level file is what a level asks of it.
class PowerGenerator : public Item {
    INKFROG_COMPONENT(PowerGenerator, Item)
public:
    struct Data {
        float maxPower = 0.0f;

        static void ReadMembers(Data& d, const LevelData::Json& j);
        LevelData::OrderedJson ToJson() const;
    };

    static void Reflect(eng::TypeBuilder<PowerGenerator>& t);

    float Power() const { return power; }
    void ResetPower() { power = 0.0f; }
    // Adds `p` and returns the new total.
    float AddPower(float p)
    {
        power += p;
        return power;
    }

    void Deserialize(const std::string& data) override;
    std::string Serialize() override;

    float power = 0.0f;
    Data data;
};

template <>
struct eng::FieldCodec<PowerGenerator::Data> : LevelRecordCodec<PowerGenerator::Data> {};
