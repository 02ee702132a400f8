#pragma once

#include <string>

#include "level/Item.h"
#include "level/LevelData.h"

// A loose shape that carries the designer's label text (Don't Drop shows it as a hint on the
// shape). An empty data text keeps the template's label.
class LabelledShape : public Item, public ICustomData {
    INKFROG_COMPONENT(LabelledShape, Item)
public:
    struct Data {
        std::string customData;

        static void ReadMembers(Data& d, const LevelData::Json& j);
        LevelData::OrderedJson ToJson() const;
    };

    static void Reflect(eng::TypeBuilder<LabelledShape>& t);

    void Deserialize(const std::string& data) override;
    std::string Serialize() override;
    std::string GetCustomData() override { return data.customData; }

    Data data;
};

template <>
struct eng::FieldCodec<LabelledShape::Data> : LevelRecordCodec<LabelledShape::Data> {};

class Ball1 : public LabelledShape {
    INKFROG_COMPONENT(Ball1, LabelledShape)
};
class Ball2 : public LabelledShape {
    INKFROG_COMPONENT(Ball2, LabelledShape)
};
class Triangle1 : public LabelledShape {
    INKFROG_COMPONENT(Triangle1, LabelledShape)
};
