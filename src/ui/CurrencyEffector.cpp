#include "ui/CurrencyEffector.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "frame/Sounds.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/render/Graphics.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFields.h"
#include "ui/PanelCurrency.h"

INKFROG_REGISTER_COMPONENT(CurrencyEffector)

namespace {

// The canvas an object is drawn by: the outermost one above it.
eng::ui::Canvas* DrawingCanvas(const eng::GameObject& object)
{
    eng::ui::Canvas* found = nullptr;
    for (const eng::Transform* t = &object.transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<eng::ui::Canvas>()) found = c;
    return found;
}

// Where an object's pivot is on the screen, in output pixels (y down). Panels and icons may sit
// on different canvases; every canvas covers the whole output, so pixels are the common ground.
eng::Vec2 ScreenPositionOf(const eng::GameObject& object)
{
    eng::Vec2 canvasPoint = eng::ui::ResolvePlacement(object).toCanvas.Apply({0.0f, 0.0f});
    if (eng::ui::Canvas* canvas = DrawingCanvas(object)) return canvas->CanvasToScreen(canvasPoint);
    float s = eng::ui::Canvas::DefaultScaleFactor();
    return {canvasPoint.x * s, float(eng::Graphics::outputSize().height) - canvasPoint.y * s};
}

void PlaceAtScreenPosition(eng::GameObject& object, eng::Vec2 screen)
{
    auto* rect = object.GetComponent<eng::ui::RectTransform>();
    if (!rect) rect = object.AddComponent<eng::ui::RectTransform>();
    eng::Vec2 canvasPoint;
    if (eng::ui::Canvas* canvas = DrawingCanvas(object)) {
        canvasPoint = canvas->ScreenToCanvas(screen);
    } else {
        float s = eng::ui::Canvas::DefaultScaleFactor();
        canvasPoint = {screen.x / s, (float(eng::Graphics::outputSize().height) - screen.y) / s};
    }
    rect->SetCanvasPosition(canvasPoint);
}

// A tween of an object's screen position; an object gone mid-flight is simply no longer moved.
eng::Tween MoveTo(eng::GameObject* object, eng::Vec2 to, float duration, eng::Ease ease)
{
    eng::Ref<eng::GameObject> ref = object;
    return eng::Tweens::To(
               [ref] {
                   eng::GameObject* o = ref.Get();
                   return o ? ScreenPositionOf(*o) : eng::Vec2{};
               },
               [ref](eng::Vec2 p) {
                   if (eng::GameObject* o = ref.Get()) PlaceAtScreenPosition(*o, p);
               },
               to, duration)
        .SetEase(ease)
        .SetTarget(object);
}

// A uniformly spread point inside the unit circle.
eng::Vec2 InsideUnitCircle()
{
    float angle = eng::Random::Range(0.0f, 2.0f * 3.14159265f);
    float radius = std::sqrt(eng::Random::value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

// What one burst's icons share: how many landed, how far the panel has climbed.
struct BurstState {
    int arrived = 0;
    float progress = 0.0f;
    int count = 0;
    int amount = 0;
    eng::Ref<PanelCurrency> target;
};

} // namespace

void CurrencyEffector::Reflect(eng::TypeBuilder<CurrencyEffector>& t)
{
    eng::UIField(t, "m_Coin", &CurrencyEffector::m_Coin);
    eng::UIField(t, "m_Hint", &CurrencyEffector::m_Hint);
    eng::UIField(t, "m_PanelCoins", &CurrencyEffector::m_PanelCoins);
    eng::UIField(t, "m_PanelHints", &CurrencyEffector::m_PanelHints);
}

void CurrencyEffector::Awake()
{
    // Made on demand (no effector in the scene): it brings its own overlay canvas, so icons and
    // labels are measured and drawn like everything else of the UI.
    if (!DrawingCanvas(gameObject())) {
        auto* canvas = gameObject().AddComponent<eng::ui::Canvas>();
        canvas->SetSortingOrder(CANVAS_SORTING_ORDER);
    }
    UpdateScaleFactor();
}

void CurrencyEffector::Start() { UpdateScaleFactor(); }

void CurrencyEffector::Update() { UpdateScaleFactor(); }

void CurrencyEffector::UpdateScaleFactor() { m_ScaleFactor = float(eng::Graphics::outputSize().width) / REFERENCE_WIDTH; }

int CurrencyEffector::GetSpawnCount(int amount)
{
    if (amount > 11000) return 25;
    if (amount > 5000) return 20;
    if (amount > 900) return 15;
    if (amount > 100) return 9;
    if (amount > 10) return 5;
    return std::max(amount, 0);
}

void CurrencyEffector::SpawnCoins(int count, eng::Vec2 position, PanelCurrency* target, eng::Color color)
{
    SpawnCurrency(m_Coin, m_PanelCoins, count, position, target, color);
}

void CurrencyEffector::SpawnHints(int count, eng::Vec2 position, PanelCurrency* target, eng::Color color)
{
    SpawnCurrency(m_Hint, m_PanelHints, count, position, target, color);
}

void CurrencyEffector::SpawnCurrency(const eng::TemplateRef& image, const eng::TemplateRef& panel, int count,
                                     eng::Vec2 position, PanelCurrency* target, eng::Color color)
{
    Spawn(image, count, position, target);
    // A negative amount is no gain: "+-5" would be nonsense.
    if (count >= 0) SpawnPanel(panel, count, position, color);
}

void CurrencyEffector::Spawn(const eng::TemplateRef& icon, int count, eng::Vec2 position, PanelCurrency* target)
{
    // A negative amount would set a pending value that no landing icon ever clears, and the
    // panel would show a wrong total for good; it is skipped like a zero one.
    if (count <= 0 || !target) return;
    eng::ui::Image* targetImage = target->image();
    if (!targetImage) targetImage = target->gameObject().GetComponentInChildren<eng::ui::Image>(true);
    // The icons head for the panel's icon (or the panel itself), read once: a panel that vanishes
    // mid-flight still gets its icons at the place it had.
    const eng::Vec2 destination = ScreenPositionOf(targetImage ? targetImage->gameObject() : target->gameObject());

    auto state = std::make_shared<BurstState>();
    state->count = GetSpawnCount(count);
    state->amount = count;
    state->target = target;
    target->SetValueToBeAdded(count);

    for (int i = 0; i < state->count; ++i) {
        eng::GameObject* copy = icon.Instantiate(&transform());
        if (!copy) {
            // The panel waits only for the icons that exist; with none it shows the total at once.
            eng::Log::Error("CurrencyEffector: cannot make the icon \"", icon.path, "\"");
            state->count = i;
            if (i == 0) target->SetValueToBeAdded(0);
            return;
        }
        copy->SetActive(true);
        PlaceAtScreenPosition(*copy, position);

        const eng::Vec2 scatter = position + InsideUnitCircle() * (SPREAD_RADIUS * m_ScaleFactor);
        eng::Ref<eng::GameObject> copyRef = copy;
        eng::Tweens::CreateSequence()
            .Append(MoveTo(copy, scatter, 0.3f + 0.05f * float(i), eng::Ease::OutQuad))
            .Append(MoveTo(copy, destination, 0.3f + 0.03f * float(i), eng::Ease::InQuad))
            .SetTarget(copy)
            .OnComplete([state, copyRef] {
                state->arrived += 1;
                // One chime per burst, when its first icon reaches the counter.
                if (state->arrived == 1) Sounds::PlaySfx(&Sounds::Sfx_Coin);
                if (eng::GameObject* o = copyRef.Get()) eng::Destroy(o);
                PanelCurrency* panel = state->target.Get();
                if (!panel) return;
                state->progress += 1.0f / float(state->count);
                const float t = std::clamp(state->progress, 0.0f, 1.0f);
                const float pending = float(state->amount) * (1.0f - t);
                panel->SetValueToBeAdded(int(std::nearbyint(pending)));
                if (state->arrived >= state->count) panel->SetValueToBeAdded(0);
            });
    }
}

eng::GameObject* CurrencyEffector::SpawnPanel(const eng::TemplateRef& panel, int count, eng::Vec2 position, eng::Color color)
{
    eng::GameObject* label = panel.Instantiate(&transform());
    if (!label) {
        eng::Log::Error("CurrencyEffector: cannot make the label \"", panel.path, "\"");
        return nullptr;
    }
    label->SetActive(true);
    PlaceAtScreenPosition(*label, position);
    label->transform().SetLocalScale({0.0f, 0.0f});
    if (auto* text = label->GetComponentInChildren<eng::ui::Text>(true)) {
        // Appended, not "+" + text: g++ 12 warns falsely about the inserting form.
        std::string shown = "+";
        shown += std::to_string(count);
        text->SetText(std::move(shown));
        text->SetColor(color);
    }

    eng::Ref<eng::GameObject> ref = label;
    eng::Tweens::To(
        [ref] {
            eng::GameObject* o = ref.Get();
            return o ? o->transform().localScale() : eng::Vec2{};
        },
        [ref](eng::Vec2 s) {
            if (eng::GameObject* o = ref.Get()) o->transform().SetLocalScale(s);
        },
        eng::Vec2{1.0f, 1.0f}, 0.2f)
        .SetEase(eng::Ease::OutBack)
        .SetTarget(label);

    auto* group = label->GetComponent<eng::ui::CanvasGroup>();
    if (!group) group = label->AddComponent<eng::ui::CanvasGroup>();
    eng::Ref<eng::ui::CanvasGroup> groupRef = group;
    eng::Tweens::To(
        [groupRef] {
            eng::ui::CanvasGroup* g = groupRef.Get();
            return g ? g->alpha() : 0.0f;
        },
        [groupRef](float a) {
            if (eng::ui::CanvasGroup* g = groupRef.Get()) g->SetAlpha(a);
        },
        0.0f, 0.5f)
        .SetDelay(1.0f)
        .SetTarget(label)
        .OnComplete([ref] {
            if (eng::GameObject* o = ref.Get()) eng::Destroy(o);
        });
    return label;
}
