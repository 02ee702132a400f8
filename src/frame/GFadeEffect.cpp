#include "frame/GFadeEffect.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

INKFROG_REGISTER_COMPONENT(GFadeEffect)

void GFadeEffect::Reflect(eng::TypeBuilder<GFadeEffect>& t)
{
    t.Field("m_Canvas", &GFadeEffect::m_Canvas);
    t.Field("m_CanvasGroup", &GFadeEffect::m_CanvasGroup);
    t.Field("m_Duration", &GFadeEffect::m_Duration);
}

void GFadeEffect::Awake()
{
    if (!m_CanvasGroup) m_CanvasGroup = gameObject().GetComponentInChildren<eng::ui::CanvasGroup>(true);
    if (!m_Canvas) BuildDefaultOverlay();
    // Hidden until a switch starts.
    if (eng::ui::Canvas* c = m_Canvas.Get()) c->SetEnabled(false);
}

// An overlay made on demand: a canvas above everything with one full-screen picture, so a switch
// is hidden even when the scene brought no overlay of its own.
void GFadeEffect::BuildDefaultOverlay()
{
    eng::GameObject& self = gameObject();
    auto* canvas = self.AddComponent<eng::ui::Canvas>();
    canvas->SetOnTop(true);
    canvas->SetSortingOrder(1000);
    if (!m_CanvasGroup) m_CanvasGroup = self.AddComponent<eng::ui::CanvasGroup>();
    eng::GameObject* cover = eng::GameObject::Create("Cover", &self.transform());
    cover->AddComponent<eng::ui::RectTransform>()->Stretch();
    cover->AddComponent<eng::ui::Image>()->SetColor(eng::Color::FromHex(0xFFF4E0));
    m_Canvas = canvas;
}

void GFadeEffect::StartProgress()
{
    if (eng::ui::Canvas* c = m_Canvas.Get()) c->SetEnabled(true);
}

void GFadeEffect::EndProgress()
{
    if (eng::ui::Canvas* c = m_Canvas.Get()) c->SetEnabled(false);
}

void GFadeEffect::SetProgress(float progress)
{
    if (eng::ui::CanvasGroup* g = m_CanvasGroup.Get()) g->SetAlpha(progress);
}
