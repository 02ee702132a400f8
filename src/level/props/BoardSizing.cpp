/*
 * Shared sizing for boards that store nothing but a size. Parse takes it from a level record and
 * ToJson writes it back. Parse touches no component, so the owner must call Apply afterwards.
 */
#include "level/props/BoardSizing.h"

#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"

void BoardSizeData::ReadMembers(BoardSizeData& d, const LevelData::Json& j) { LevelData::ReadSize(j, "size", d.size); }

LevelData::OrderedJson BoardSizeData::ToJson() const
{
    LevelData::OrderedJson j;
    j["size"] = LevelData::Vec2Value(size);
    return j;
}

namespace BoardSizing {

void Apply(eng::SpriteRenderer* spriteRenderer, eng::BoxCollider2D* boxCollider, eng::Vec2 size)
{
    if (!spriteRenderer || !boxCollider) return;
    spriteRenderer->SetSize(size);
    boxCollider->SetSize(size);
}

void Parse(const std::string& text, BoardSizeData& data)
{
    auto record = LevelData::ParseRecord(text, /*emptyAllowed=*/false);
    // ReadMembers can throw, so it fills a copy and data is assigned only after it returns.
    BoardSizeData d = data;
    BoardSizeData::ReadMembers(d, *record);
    data = d;
}

} // namespace BoardSizing
