#include "level/props/BoardStatic.h"

#include "platform/physics/PhysicsTypes.h"

INKFROG_REGISTER_COMPONENT(BoardStatic)

void BoardStatic::Reflect(eng::TypeBuilder<BoardStatic>& t)
{
    t.Field("spriteRenderer", &BoardStatic::spriteRenderer);
    t.Field("boxCollider", &BoardStatic::boxCollider);
    t.Field("data", &BoardStatic::data);
}

void BoardStatic::Start() { ApplySize(); }
void BoardStatic::OnDataUpdatedInEditor() { ApplySize(); }
void BoardStatic::ApplySize() { BoardSizing::Apply(spriteRenderer.Get(), boxCollider.Get(), data.size); }

void BoardStatic::Reset()
{
    spriteRenderer = gameObject().GetComponent<eng::SpriteRenderer>();
    boxCollider = gameObject().GetComponent<eng::BoxCollider2D>();
    ApplySize();
}

void BoardStatic::Deserialize(const std::string& text) { BoardSizing::Parse(text, data); }
std::string BoardStatic::Serialize() { return LevelData::Write(data.ToJson()); }

void BoardStatic::OnCollisionEnter2D(const eng::Collision2D& collision)
{
    if (collision.gameObject) onContact.Invoke(collision.gameObject);
}
