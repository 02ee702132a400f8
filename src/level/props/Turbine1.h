#pragma once

#include "level/Item.h"
#include "level/LevelData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

// A turbine that turns by itself at `speed` degrees per second (positive is anticlockwise). Its
// arrow shows the sense of turning and stays upright while the blades go round.
class Turbine1 : public Item {
    INKFROG_COMPONENT(Turbine1, Item)
public:
    struct Data {
        float speed = 90.0f; // degrees per second

        static void ReadMembers(Data& d, const LevelData::Json& j);
    };

    static void Reflect(eng::TypeBuilder<Turbine1>& t);

    void Update() override;
    void LateUpdate() override;

    eng::Ref<eng::GameObject> arrow;
    Data data; // set on the template; level files carry none
};

template <>
struct eng::FieldCodec<Turbine1::Data> : LevelRecordCodec<Turbine1::Data> {};
