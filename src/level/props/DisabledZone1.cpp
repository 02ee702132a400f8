#include "level/props/DisabledZone1.h"

INKFROG_REGISTER_COMPONENT(DisabledZone1)

void DisabledZone1::Reflect(eng::TypeBuilder<DisabledZone1>& t)
{
    t.Field("spriteRenderer", &DisabledZone1::spriteRenderer);
    t.Field("boxCollider", &DisabledZone1::boxCollider);
    t.Field("data", &DisabledZone1::data);
}

void DisabledZone1::Start() { ApplySize(); }
void DisabledZone1::OnDataUpdatedInEditor() { ApplySize(); }
void DisabledZone1::ApplySize() { BoardSizing::Apply(spriteRenderer.Get(), boxCollider.Get(), data.size); }

void DisabledZone1::Reset()
{
    spriteRenderer = gameObject().GetComponent<eng::SpriteRenderer>();
    boxCollider = gameObject().GetComponent<eng::BoxCollider2D>();
    ApplySize();
}

void DisabledZone1::Deserialize(const std::string& text) { BoardSizing::Parse(text, data); }
std::string DisabledZone1::Serialize() { return LevelData::Write(data.ToJson()); }
