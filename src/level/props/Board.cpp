/*
 * Turns a board's level record into its size and label, and back again. Deserialize only fills
 * data; the picture and collider take the size when ApplySize runs, from Start, an editor update
 * or Reset. A record read later needs another ApplySize to show.
 */
#include "level/props/Board.h"

INKFROG_REGISTER_COMPONENT(Board)

void Board::Reflect(eng::TypeBuilder<Board>& t)
{
    t.Field("spriteRenderer", &Board::spriteRenderer);
    t.Field("boxCollider", &Board::boxCollider);
    t.Field("data", &Board::data);
}

void Board::Start() { ApplySize(); }
void Board::OnDataUpdatedInEditor() { ApplySize(); }
void Board::ApplySize() { BoardSizing::Apply(spriteRenderer.Get(), boxCollider.Get(), data.size); }

void Board::Reset()
{
    spriteRenderer = gameObject().GetComponent<eng::SpriteRenderer>();
    boxCollider = gameObject().GetComponent<eng::BoxCollider2D>();
    ApplySize();
}

void Board::Data::ReadMembers(Data& d, const LevelData::Json& j)
{
    LevelData::ReadSize(j, "size", d.size);
    LevelData::Read(j, "customData", d.customData);
}

LevelData::OrderedJson Board::Data::ToJson() const
{
    LevelData::OrderedJson j;
    j["size"] = LevelData::Vec2Value(size);
    j["customData"] = customData;
    return j;
}

void Board::Deserialize(const std::string& text)
{
    auto record = LevelData::ParseRecord(text, /*emptyAllowed=*/false);
    // Reading into a copy keeps data whole if a member fails to read, and starting from data lets
    // members the record leaves out keep their value.
    Data d = data;
    Data::ReadMembers(d, *record);
    data = std::move(d);
}

std::string Board::Serialize() { return LevelData::Write(data.ToJson()); }
