/*
 * Switches the bulb between its faces, with the three Force methods all going through Show.
 */
#include "level/props/LightBulb.h"

INKFROG_REGISTER_COMPONENT(LightBulb)

void LightBulb::Reflect(eng::TypeBuilder<LightBulb>& t)
{
    t.Field("faceSad", &LightBulb::faceSad);
    t.Field("faceExcited", &LightBulb::faceExcited);
    t.Field("faceHappy", &LightBulb::faceHappy);
    t.Field("particle", &LightBulb::particle);
    t.Method("ForceSad", &LightBulb::ForceSad);
    t.Method("ForceExcited", &LightBulb::ForceExcited);
    t.Method("ForceHappy", &LightBulb::ForceHappy);
}

void LightBulb::ForceSad() { Show(faceSad.Get(), false); }
void LightBulb::ForceExcited() { Show(faceExcited.Get(), false); }
void LightBulb::ForceHappy() { Show(faceHappy.Get(), true); }

void LightBulb::Show(eng::GameObject* face, bool withParticle)
{
    // Setting every face, not just the chosen one, hides the old face without having to remember
    // it. If the chosen face is not connected, the others still go off: ForceSad without faceSad
    // leaves no face showing.
    for (eng::GameObject* f : {faceSad.Get(), faceExcited.Get(), faceHappy.Get()})
        if (f) f->SetActive(f == face);
    if (particle) particle->SetActive(withParticle);
}
