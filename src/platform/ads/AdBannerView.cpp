/*
 * Builds the banner advert from plain UI boxes and labels, and passes taps on it to the ad service
 * as click events. Setup makes two siblings under one canvas, the strip with its button and a veil
 * over the same area, and ends by applying the service's current dim level. From then on SetDim
 * decides whether the veil is there to darken the strip and catch its taps.
 */
#include "platform/ads/AdBannerView.h"

#include <algorithm>

#include "platform/ads/AdService.h"
#include "platform/ads/AdViewParts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace eng {

INKFROG_REGISTER_COMPONENT(AdBannerView)

namespace {
// Above the screens and the fade; below a full-screen advert.
constexpr int BANNER_SORTING_ORDER = 4000;
} // namespace

void AdBannerView::Click() { AdService::events().bannerClicked.Invoke(); }

void AdBannerView::Setup(AdBannerPosition position)
{
    using namespace adview;
    m_Position = position;
    GameObject& self = gameObject();
    auto* canvas = self.AddComponent<ui::Canvas>();
    canvas->SetOnTop(true);
    canvas->SetSortingOrder(BANNER_SORTING_ORDER);
    self.AddComponent<ui::GraphicRaycaster>();

    // Anchors and pivot share this value, so the strip lies against its window edge and grows
    // inward: 0 puts it at the bottom, 1 at the top. The thin Edge line uses 1 - edge, the strip's
    // inner side.
    float edge = position == AdBannerPosition::Bottom ? 0.0f : 1.0f;
    GameObject* strip = GameObject::Create("Strip", &self.transform());
    auto* rt = strip->AddComponent<ui::RectTransform>();
    rt->SetAnchors({0.0f, edge}, {1.0f, edge});
    rt->SetPivot({0.5f, edge});
    rt->SetSizeDelta({0.0f, HEIGHT});
    auto* back = strip->AddComponent<ui::Image>();
    back->SetColor(Color::FromHex(0xFFFDF7));
    back->SetRaycastTarget(true);
    strip->AddComponent<ui::Button>()->onClick().AddListener([this] { Click(); });
    Transform* s = &strip->transform();

    Box(s, "Edge", {0.5f, 1.0f - edge}, {0.5f, 0.5f}, {0, 0}, {2400, 6}, Color::FromHex(0xF1C6D8), 0);
    ui::Image* badge = Box(s, "Badge", {0.0f, 0.5f}, {0.0f, 0.5f}, {40, 0}, {110, 70}, Color::FromHex(0xFFC93C), 35);
    Label(&badge->transform(), "Label", "Ad", 44, Color::FromHex(0x4A3B63));
    Box(s, "Icon", {0.0f, 0.5f}, {0.0f, 0.5f}, {180, 0}, {120, 120}, Color::FromHex(0xFF7FA8), 36);
    GameObject* textBox = nullptr;
    Element(textBox, s, "Text", {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 0}, {560, 150});
    Label(&textBox->transform(), "Label", "Berry Garden\nthe sweetest puzzle!", 46, Color::FromHex(0x4A3B63))
        ->SetLineSpacing(1.1f);
    ui::Image* play = Box(s, "Play", {1.0f, 0.5f}, {1.0f, 0.5f}, {-40, 0}, {260, 110}, Color::FromHex(0x5BC76A), 55);
    Label(&play->transform(), "Label", "PLAY", 54, Color::FromHex(0xFFFFFF));

    // Beside the strip, not in it, so that a tap on the veil never reaches the strip's button.
    GameObject* veil = GameObject::Create("Veil", &self.transform());
    auto* vr = veil->AddComponent<ui::RectTransform>();
    vr->SetAnchors({0.0f, edge}, {1.0f, edge});
    vr->SetPivot({0.5f, edge});
    vr->SetSizeDelta({0.0f, HEIGHT});
    m_Veil = veil->AddComponent<ui::Image>();
    // Comes last because it needs m_Veil; it gives a new banner the dim level already in force.
    SetDim(AdService::bannerDim());
}

void AdBannerView::SetDim(float alpha)
{
    m_Dim = std::clamp(alpha, 0.0f, 1.0f);
    ui::Image* veil = m_Veil.Get();
    if (!veil) return;
    veil->SetColor(Color(0.05f, 0.1f, 0.2f, m_Dim));
    // At 0 the veil is switched off and taps reach the strip; at any level above 0, even 0.01, the
    // veil takes them.
    veil->SetRaycastTarget(m_Dim > 0.0f);
    veil->gameObject().SetActive(m_Dim > 0.0f);
}

} // namespace eng
