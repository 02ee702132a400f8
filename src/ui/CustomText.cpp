/*
 * Hands text, colours and size on to whichever meshes and objects are set, skipping the missing
 * ones, so a template may fill only some of the fields. Colour texts are parsed by
 * ColorHelper::HexToColor, and its exceptions end here as log lines instead of reaching the
 * caller.
 */
#include "ui/CustomText.h"

#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/render/TextMesh.h"
#include "ui/Extensions.h"

INKFROG_REGISTER_COMPONENT(CustomText)

namespace {
void SetHexColor(eng::TextMesh* text, const std::string& hex)
{
    if (!text) return;
    try {
        text->SetColor(ColorHelper::HexToColor(hex));
    } catch (const std::exception& e) {
        eng::Log::Error("CustomText: bad colour \"", hex, "\": ", e.what());
    }
}

// Writes an absolute y and keeps x, so repeated size changes do not add up.
void SetLocalY(eng::GameObject* object, float y)
{
    if (!object) return;
    eng::Vec2 p = object->transform().localPosition();
    object->transform().SetLocalPosition({p.x, y});
}
} // namespace

void CustomText::Reflect(eng::TypeBuilder<CustomText>& t)
{
    t.Field("mainTxt", &CustomText::mainTxt);
    t.Field("subTxt", &CustomText::subTxt);
    t.Field("shadowTxt", &CustomText::shadowTxt);
    t.Field("shadowRect", &CustomText::shadowRect);
    t.Field("mainRect", &CustomText::mainRect);
}

float CustomText::GetSize() const
{
    eng::TextMesh* main = mainTxt.Get();
    return main ? main->fontSize() : 0.0f;
}

void CustomText::Text(const std::string& content)
{
    for (eng::TextMesh* t : {mainTxt.Get(), subTxt.Get(), shadowTxt.Get()})
        if (t) t->SetText(content);
}

void CustomText::Text(const std::string& content, eng::Color colorMain, eng::Color colorShadow)
{
    Text(content);
    if (eng::TextMesh* main = mainTxt.Get()) main->SetColor(colorMain);
    if (eng::TextMesh* shadow = shadowTxt.Get()) shadow->SetColor(colorShadow);
}

void CustomText::Color(const std::string& mainHexColor, const std::string& shadowHexColor)
{
    // Each colour is parsed and caught on its own, so a malformed main colour does not stop the
    // shadow's from being set.
    SetHexColor(mainTxt.Get(), mainHexColor);
    SetHexColor(shadowTxt.Get(), shadowHexColor);
}

void CustomText::Size(float size)
{
    for (eng::TextMesh* t : {mainTxt.Get(), subTxt.Get(), shadowTxt.Get()})
        if (t) t->SetFontSize(size);
    // Size 50 puts the shadow at y = -0.5 and the main copy at +0.5; the sub copy stays where it
    // is.
    SetLocalY(shadowRect.Get(), -size / 100.0f);
    SetLocalY(mainRect.Get(), size / 100.0f);
}
