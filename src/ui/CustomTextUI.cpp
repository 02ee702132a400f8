/*
 * Passes text, colours and size to the labels that are set and skips the rest. Colour texts go
 * through ColorHelper::HexToColor, whose exceptions are logged here. Size also lays out the main
 * rectangle first and then the shadow, which copies its horizontal offsets from the main one.
 */
#include "ui/CustomTextUI.h"

#include <stdexcept>

#include "platform/log/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/Extensions.h"

INKFROG_REGISTER_COMPONENT(CustomTextUI)

namespace {
void SetHexColor(eng::ui::Text* text, const std::string& hex)
{
    if (!text) return;
    try {
        text->SetColor(ColorHelper::HexToColor(hex));
    } catch (const std::exception& e) {
        eng::Log::Error("CustomTextUI: bad colour \"", hex, "\": ", e.what());
    }
}
} // namespace

void CustomTextUI::Reflect(eng::TypeBuilder<CustomTextUI>& t)
{
    t.Field("mainTxt", &CustomTextUI::mainTxt);
    t.Field("subTxt", &CustomTextUI::subTxt);
    t.Field("shadowTxt", &CustomTextUI::shadowTxt);
    t.Field("shadowRect", &CustomTextUI::shadowRect);
    t.Field("mainRect", &CustomTextUI::mainRect);
}

int CustomTextUI::GetSize() const
{
    eng::ui::Text* main = mainTxt.Get();
    return main ? main->fontSize() : 0;
}

void CustomTextUI::Text(const std::string& content)
{
    for (eng::ui::Text* t : {mainTxt.Get(), subTxt.Get(), shadowTxt.Get()})
        if (t) t->SetText(content);
}

void CustomTextUI::Text(const std::string& content, eng::Color colorMain, eng::Color colorShadow)
{
    Text(content);
    if (eng::ui::Text* main = mainTxt.Get()) main->SetColor(colorMain);
    if (eng::ui::Text* shadow = shadowTxt.Get()) shadow->SetColor(colorShadow);
}

void CustomTextUI::Color(const std::string& mainHexColor, const std::string& shadowHexColor)
{
    SetHexColor(mainTxt.Get(), mainHexColor);
    SetHexColor(shadowTxt.Get(), shadowHexColor);
}

void CustomTextUI::Size(int size)
{
    for (eng::ui::Text* t : {mainTxt.Get(), subTxt.Get(), shadowTxt.Get()})
        if (t) t->SetFontSize(size);
    // Converted before dividing to keep the fraction: size 36 gives 3.6, not 3.
    const float offset = float(size) / 10.0f;
    eng::ui::RectTransform* main = mainRect.Get();
    if (main) {
        // Top and bottom offsets get the same value, replacing any vertical inset from the
        // template; x is written back unchanged. Being absolute, the values do not build up over
        // repeated calls.
        main->SetOffsetMin({main->offsetMin().x, -offset});
        main->SetOffsetMax({main->offsetMax().x, -offset});
    }
    if (eng::ui::RectTransform* shadow = shadowRect.Get()) {
        // Without a main rectangle the shadow keeps its own left and right offsets and only its
        // vertical ones change.
        const float left = main ? main->offsetMin().x : shadow->offsetMin().x;
        const float right = main ? main->offsetMax().x : shadow->offsetMax().x;
        shadow->SetOffsetMin({left, offset});
        shadow->SetOffsetMax({right, offset});
    }
}
