#include "level/props/HotBoardStatic.h"

INKFROG_REGISTER_COMPONENT(HotBoardStatic)

void HotBoardStatic::Reflect(eng::TypeBuilder<HotBoardStatic>& t)
{
    t.Field("spriteRenderer", &HotBoardStatic::spriteRenderer);
    t.Field("boxCollider", &HotBoardStatic::boxCollider);
    t.Field("data", &HotBoardStatic::data);
}

void HotBoardStatic::Start() { ApplySize(); }
void HotBoardStatic::OnDataUpdatedInEditor() { ApplySize(); }
void HotBoardStatic::ApplySize() { BoardSizing::Apply(spriteRenderer.Get(), boxCollider.Get(), data.size); }

void HotBoardStatic::Reset()
{
    spriteRenderer = gameObject().GetComponent<eng::SpriteRenderer>();
    boxCollider = gameObject().GetComponent<eng::BoxCollider2D>();
    ApplySize();
}

void HotBoardStatic::Deserialize(const std::string& text) { BoardSizing::Parse(text, data); }
std::string HotBoardStatic::Serialize() { return LevelData::Write(data.ToJson()); }
