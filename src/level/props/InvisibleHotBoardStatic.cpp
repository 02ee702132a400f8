/*
 * Sizes the unseen board through the BoardSizing helpers, while HotItem reports the contacts.
 * Deserialize changes data only. Start, an editor update or Reset then puts the size on the
 * components.
 */
#include "level/props/InvisibleHotBoardStatic.h"

INKFROG_REGISTER_COMPONENT(InvisibleHotBoardStatic)

void InvisibleHotBoardStatic::Reflect(eng::TypeBuilder<InvisibleHotBoardStatic>& t)
{
    t.Field("spriteRenderer", &InvisibleHotBoardStatic::spriteRenderer);
    t.Field("boxCollider", &InvisibleHotBoardStatic::boxCollider);
    t.Field("data", &InvisibleHotBoardStatic::data);
}

void InvisibleHotBoardStatic::Start() { ApplySize(); }
void InvisibleHotBoardStatic::OnDataUpdatedInEditor() { ApplySize(); }
void InvisibleHotBoardStatic::ApplySize() { BoardSizing::Apply(spriteRenderer.Get(), boxCollider.Get(), data.size); }

// The size in data is not cleared here, and ApplySize does nothing if either component was not
// found.
void InvisibleHotBoardStatic::Reset()
{
    spriteRenderer = gameObject().GetComponent<eng::SpriteRenderer>();
    boxCollider = gameObject().GetComponent<eng::BoxCollider2D>();
    ApplySize();
}

void InvisibleHotBoardStatic::Deserialize(const std::string& text) { BoardSizing::Parse(text, data); }
std::string InvisibleHotBoardStatic::Serialize() { return LevelData::Write(data.ToJson()); }
