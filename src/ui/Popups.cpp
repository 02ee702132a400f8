/*
 * Keeps the stack of shown pop-ups and finds the canvases they are placed under. Appear shows a
 * pop-up and pushes it; Disappear and Disable both go through Hide, which removes it and lets the
 * new top appear again. The stack and its flags are static, so every pop-up shares them and a flag
 * set for one is used up by whichever pop-up reaches that step next. The first Appear after a
 * reset sets the stack up afresh.
 */
#include "ui/Popups.h"

#include <algorithm>

#include "frame/GameStatics.h"
#include "frame/Scenes.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GraphicRaycaster.h"

INKFROG_REGISTER_COMPONENT(Popups)

void Popups::Reflect(eng::TypeBuilder<Popups>& t)
{
    t.Field("Root", &Popups::Root);
    t.Field("Background", &Popups::Background);
    t.Field("Panel", &Popups::Panel);
}

// ---- Canvases ------------------------------------------------------------------------------------

eng::ui::Canvas* Popups::FindOrCreateCanvas(const std::string& name, int sortingOrder)
{
    // The first live canvas of that name is used with the sorting order it already has;
    // sortingOrder applies only to a canvas made here.
    for (eng::ui::Canvas* canvas : eng::World::Get().FindObjectsOfType<eng::ui::Canvas>(true))
        if (canvas->gameObject().name() == name && !canvas->gameObject().isDestroyed()) return canvas;
    eng::Log::Info("Popups: no canvas \"", name, "\" in the scene; making one");
    eng::GameObject* o = eng::GameObject::Create(name);
    auto* canvas = o->AddComponent<eng::ui::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    o->AddComponent<eng::ui::GraphicRaycaster>();
    return canvas;
}

namespace {
// A cached canvas is looked up again once its object is gone (a new scene brings its own).
eng::ui::Canvas* Cached(eng::Ref<eng::ui::Canvas>& cache, const char* name, int sortingOrder)
{
    if (!cache) cache = Popups::FindOrCreateCanvas(name, sortingOrder);
    return cache.Get();
}
// One reference per canvas, shared by all pop-ups.
eng::Ref<eng::ui::Canvas> s_CanvasPage, s_CanvasPopup, s_CanvasPopupAnimated, s_CanvasPopup2, s_CanvasPopup3, s_CanvasToast,
    s_CanvasFX;
} // namespace

// Above the screens (0..11) and their shield (50), below the fading overlay (100).
eng::ui::Canvas* Popups::CanvasPage() { return Cached(s_CanvasPage, "Canvas Page", 55); }
eng::ui::Canvas* Popups::CanvasPopup() { return Cached(s_CanvasPopup, "Canvas Popup 1", 60); }
eng::ui::Canvas* Popups::CanvasPopupAnimated() { return Cached(s_CanvasPopupAnimated, "Canvas Popup Animated", 62); }
eng::ui::Canvas* Popups::CanvasPopup2() { return Cached(s_CanvasPopup2, "Canvas Popup 2", 64); }
eng::ui::Canvas* Popups::CanvasPopup3() { return Cached(s_CanvasPopup3, "Canvas Popup 3", 66); }
eng::ui::Canvas* Popups::CanvasToast() { return Cached(s_CanvasToast, "Canvas Toast", 70); }
eng::ui::Canvas* Popups::CanvasFX() { return Cached(s_CanvasFX, "Canvas FX", 75); }

// ---- The stack -----------------------------------------------------------------------------------

void Popups::SetRootShown(bool shown)
{
    // The root object stays active while hidden, so touches are switched off along with the alpha;
    // otherwise an invisible pop-up could still catch them.
    if (eng::ui::CanvasGroup* root = Root.Get()) {
        root->SetAlpha(shown ? 1.0f : 0.0f);
        root->SetInteractable(shown);
        root->SetBlocksRaycasts(shown);
    }
}

void Popups::Appear()
{
    // The stack is set up for the scene before its first pop-up, and nothing shown outlives a
    // change of scene.
    static bool s_ListensToSceneChanges = false;
    // The flag lives as long as the program, so the listener is added once, however many scenes
    // and pop-ups follow.
    if (!s_ListensToSceneChanges) {
        s_ListensToSceneChanges = true;
        Scenes::onSceneChanging.AddListener([] { OnSceneChanging(); });
    }
    // Must come before StackIgnore is read and before the push, since it clears both the flags and
    // the stack.
    if (!_isSetStacks) OnSceneLoaded();
    SetRootShown(true);
    IsShowed = true;
    // Set by Hide when it brings back a pop-up that is still on the stack. With A below B, closing
    // B leaves A; pushing A again would give A, A, and A would need closing twice.
    if (StackIgnore) StackIgnore = false;
    else Stacks.emplace_back(this);
}

void Popups::RemoveFromStack()
{
    // The topmost entry of this pop-up goes; a pop-up shown twice stays once beneath.
    for (auto it = Stacks.rbegin(); it != Stacks.rend(); ++it) {
        if (it->Get() == this) {
            // base() of a reverse iterator points one element further on, hence the next(). In A,
            // B, A the first match is the last A, and erasing it leaves A, B. The erase
            // invalidates the iterators, so the search ends here.
            Stacks.erase(std::next(it).base());
            return;
        }
    }
}

// The flags are tested in a fixed order, and the first one found set ends the call, leaving the
// later ones set for another time.
void Popups::Hide(bool honourNextAppear)
{
    SetRootShown(false);
    // If a pop-up beneath is shown further down, its Appear sets this back to true.
    IsShowed = false;
    // Drops the whole stack, so no pop-up beneath comes back.
    if (DisappearIgnore) {
        DisappearIgnore = false;
        Stacks.clear();
        return;
    }
    // Here the pop-up is hidden but keeps its stack entry, and the one beneath is not shown.
    if (StackIgnore) {
        StackIgnore = false;
        return;
    }
    RemoveFromStack();
    // Entries whose pop-up was destroyed are dropped rather than shown.
    Stacks.erase(std::remove_if(Stacks.begin(), Stacks.end(), [](const eng::Ref<Popups>& p) { return !p; }), Stacks.end());
    // The pop-up is already off the stack, but the one beneath stays hidden. Disable passes false
    // and leaves the flag for a later Disappear.
    if (honourNextAppear && DisappearIgnoreNextAppear) {
        DisappearIgnoreNextAppear = false;
        return;
    }
    if (!Stacks.empty()) {
        // Appear is virtual, so the returning pop-up plays its own opening. An override has to
        // call Popups::Appear, which uses up this flag.
        StackIgnore = true;
        Stacks.back()->Appear();
    }
}

void Popups::Disappear() { Hide(true); }
void Popups::Disable() { Hide(false); }

void Popups::OnSceneLoaded()
{
    if (_isSetStacks) return;
    Stacks.clear();
    _isSetStacks = true;
    StackIgnore = false;
    DisappearIgnore = false;
    DisappearIgnoreNextAppear = false;
}

// The end of one pop-up resets the shared state for all of them, not just its own entry, unless
// DestroyIgnore lets it pass once.
void Popups::OnDestroy()
{
    if (!_isSetStacks) return;
    if (DestroyIgnore) {
        DestroyIgnore = false;
        return;
    }
    // An animation cut off by the destruction could leave this set, and PopupYesNo would then
    // ignore its buttons.
    GameStatics::IsAnimating = false;
    Stacks.clear();
    _isSetStacks = false;
    StackIgnore = false;
    IsShowed = false;
    DisappearIgnore = false;
    DisappearIgnoreNextAppear = false;
}

// The scene-change listener stays registered, as its flag is local to Appear.
void Popups::ResetForTests()
{
    Stacks.clear();
    IsShowed = DestroyIgnore = StackIgnore = DisappearIgnore = DisappearIgnoreNextAppear = _isSetStacks = false;
    s_CanvasPage.Reset();
    s_CanvasPopup.Reset();
    s_CanvasPopupAnimated.Reset();
    s_CanvasPopup2.Reset();
    s_CanvasPopup3.Reset();
    s_CanvasToast.Reset();
    s_CanvasFX.Reset();
}
