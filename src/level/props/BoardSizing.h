#pragma once

#include <string>

#include "level/LevelData.h"
#include "platform/math/Vec.h"

namespace eng {
class BoxCollider2D;
class SpriteRenderer;
} // namespace eng

// The level data of a board that is sized from the level file: the size in world units that
// both its picture and its collider take.
struct BoardSizeData {
    eng::Vec2 size{2.0f, 0.3f};

    static void ReadMembers(BoardSizeData& d, const LevelData::Json& j);
    LevelData::OrderedJson ToJson() const;
};

template <>
struct eng::FieldCodec<BoardSizeData> : LevelRecordCodec<BoardSizeData> {};

namespace BoardSizing {

// Draws the picture over `size` and makes the collider the same box. Needs both: a board without
// its picture or its collider is left alone.
void Apply(eng::SpriteRenderer* spriteRenderer, eng::BoxCollider2D* boxCollider, eng::Vec2 size);

// Reads a sized board's record over `data` (members the record leaves out keep their value);
// the kinds with a size always carry their JSON object. Throws LevelDataError; `data` is only
// changed when the whole record reads.
void Parse(const std::string& text, BoardSizeData& data);

} // namespace BoardSizing
