#pragma once

#include "level/Item.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

// A light bulb with three faces; exactly one shows at a time, and the happy one lights its
// sparkles too. Templates connect the faces to whatever should switch them.
class LightBulb : public Item {
    INKFROG_COMPONENT(LightBulb, Item)
public:
    static void Reflect(eng::TypeBuilder<LightBulb>& t);

    void ForceSad();
    void ForceExcited();
    void ForceHappy();

    eng::Ref<eng::GameObject> faceSad;
    eng::Ref<eng::GameObject> faceExcited;
    eng::Ref<eng::GameObject> faceHappy;
    eng::Ref<eng::GameObject> particle;

private:
    void Show(eng::GameObject* face, bool withParticle);
};
