#pragma once

#include <string>

#include "level/Item.h"
#include "level/LevelData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/physics/Rigidbody2D.h"

// A turbine that turns by itself at `speed` degrees per second (positive is anticlockwise). Its
// arrow shows the sense of turning and stays upright while the blades go round. Its kinematic
// blades shove the candy they meet: a level may set the speed to throw candy one way or the other.
class Turbine1 : public Item {
    INKFROG_COMPONENT(Turbine1, Item)
public:
    struct Data {
        float speed = 90.0f; // degrees per second

        static void ReadMembers(Data& d, const LevelData::Json& j);
        LevelData::OrderedJson ToJson() const;
    };

    static void Reflect(eng::TypeBuilder<Turbine1>& t);

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    // An empty record keeps the template's speed (the older level files carry none).
    void Deserialize(const std::string& data) override;
    std::string Serialize() override;

    eng::Ref<eng::GameObject> arrow;
    eng::Ref<eng::Rigidbody2D> body; // the kinematic body the blades turn with
    Data data;
};

template <>
struct eng::FieldCodec<Turbine1::Data> : LevelRecordCodec<Turbine1::Data> {};
