#include "modes/FrogLid.h"

#include "economy/CosmeticDatabase.h"
#include "economy/PlayerData.h"
#include "level/GameAssets.h"
#include "level/Glass.h"
#include "level/props/StaticShapes.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

void FrogLid::HideHat(Glass& frog)
{
    if (eng::SpriteRenderer* hat = frog.hat.Get()) hat->SetEnabled(false);
}

LidStatic* FrogLid::PutOn(Glass& frog)
{
    LidStatic* lid = GameAssets::Instantiate<LidStatic>(TEMPLATE, &frog.transform());
    HideHat(frog);
    if (!lid) return nullptr;
    lid->transform().SetLocalPosition(POSITION);
    lid->transform().SetLocalRotation(0.0f);
    const CosmeticGlass* skin = CosmeticDatabase::Instance()->GetGlass(PlayerData::Current().usedGlass);
    auto* picture = lid->gameObject().GetComponent<eng::SpriteRenderer>();
    if (!skin || !picture || skin->LoadHat().empty()) return lid;
    // A hat picture is laid out around the frog's centre (the hat sits at its top): drawn at the
    // lid's place it would float above the head, so it is drawn as far below the lid as the lid
    // sits above that centre.
    eng::Sprite hat = eng::Sprite::Load(skin->LoadHat());
    if (hat.size().y > 0.0f) hat.pivot.y += POSITION.y / hat.size().y;
    picture->SetSprite(std::move(hat));
    return lid;
}

void FrogLid::KnockOff(LidStatic& lid, eng::Transform* levelRoot, eng::Vec2 velocity)
{
    eng::GameObject& object = lid.gameObject();
    auto* body = object.GetComponent<eng::Rigidbody2D>();
    if (!body) {
        body = object.AddComponent<eng::Rigidbody2D>();
        body->SetUseAutoMass(false);
        body->SetMass(MASS);
    }
    if (levelRoot) object.transform().SetParent(levelRoot, true);
    body->SetVelocity(velocity);
}
