#pragma once

#include <string>
#include <vector>

#include "level/Item.h"
#include "level/LevelData.h"
#include "platform/math/Vec.h"

// The level's ink budget and its solution strokes. Every main level places one; when a file
// holds several, the last one read is the level's.
class Metadata : public Item {
    INKFROG_COMPONENT(Metadata, Item)
public:
    // One solution stroke: its points relative to `position`, turned by `rotation` degrees.
    struct Hint {
        eng::Vec3 position;
        float rotation = 0.0f;
        std::vector<eng::Vec2> points;
    };
    // Shipped levels give at most two strokes of seven points. The hints are drawn every frame
    // they show and the automatic player draws them as lines, so a record with millions of
    // points would stall the game: such a record is refused.
    static constexpr size_t MAX_HINTS = 50;
    static constexpr size_t MAX_HINT_POINTS = 1000;

    struct Data {
        float ink = 0.0f; // world units of drawn line length
        std::vector<Hint> hints;

        static void ReadMembers(Data& d, const LevelData::Json& j);
        LevelData::OrderedJson ToJson() const;
    };

    static void Reflect(eng::TypeBuilder<Metadata>& t);

    void Deserialize(const std::string& data) override;
    std::string Serialize() override;

    Data data;
};

template <>
struct eng::FieldCodec<Metadata::Data> : LevelRecordCodec<Metadata::Data> {};
