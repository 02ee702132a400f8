/*
 * Finds screens by name and shows them either as the one current screen or stacked as pop-ups.
 * Start deactivates the manager's own screens and enters the first; later changes go through Load,
 * which runs SwitchTo as a routine over several frames with m_IsBusy set. Pop-ups skip that
 * routine and act at once, sharing one shield canvas per manager. Screens made from templates go
 * into a process-wide list, and a shared screen belongs to the manager that looked it up last.
 */
#include "frame/GStateManager.h"

#include <algorithm>

#include "frame/GFadeEffect.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/resources/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

INKFROG_REGISTER_COMPONENT(GStateManager)

namespace {
std::string GlobalStatePath(const std::string& name)
{
    std::string path = GStateManager::GLOBAL_STATE_PATH_FORMAT;
    // Swaps the three characters of "{0}" for the name, so "Shop" gives "States/Shop". The format
    // must keep the placeholder, or replace throws.
    path.replace(path.find("{0}"), 3, name);
    return path;
}
} // namespace

void GStateManager::Reflect(eng::TypeBuilder<GStateManager>& t)
{
    t.Field("m_FirstState", &GStateManager::m_FirstState);
    t.Field("m_Shield", &GStateManager::m_Shield);
    t.Field("m_ShieldImage", &GStateManager::m_ShieldImage);
    t.Field("m_States", &GStateManager::m_States);
}

eng::ui::Canvas* GStateManager::shield() const { return m_Shield.Get(); }
eng::ui::Image* GStateManager::shieldImage() const { return m_ShieldImage.Get(); }

void GStateManager::SetShield(eng::ui::Canvas* canvas, eng::ui::Image* image)
{
    m_Shield = canvas;
    m_ShieldImage = image;
}

// ---- Start and the frame --------------------------------------------------------------------

void GStateManager::StartStep()
{
    if (eng::ui::Canvas* s = m_Shield.Get()) s->SetEnabled(false);
    // Has to run before the first screen is entered, because it deactivates every own screen.
    ResetState();
    EnterFirstState();
}

void GStateManager::ResetState()
{
    m_CurrentState.Reset();
    for (auto& state : m_States)
        if (GState* s = state.Get()) InitState(s);
}

void GStateManager::EnterFirstState()
{
    GState* first = FindStateByName(m_FirstState);
    if (!first) {
        eng::Log::Error("GStateManager \"", gameObject().name(), "\": no first screen called \"", m_FirstState,
                        "\" (no own screen and no template at ", GlobalStatePath(m_FirstState), ")");
        return;
    }
    // Set before Enter, unlike in SwitchTo, so the first screen already sees itself as current. No
    // fade runs here.
    m_CurrentState = first;
    first->gameObject().SetActive(true);
    first->Enter("");
}

// The current screen is ticked whether or not its object is active: the old screen keeps ticking
// through the fade-in and while it holds the switch, the new one from its entry on.
void GStateManager::TickStep()
{
    if (GState* s = m_CurrentState.Get()) s->Tick();
}

void GStateManager::InitState(GState* state)
{
    state->SetManager(this);
    // The canvas is switched on while the object goes inactive, so from then on SetActive alone
    // shows or hides the screen.
    if (auto* canvas = state->gameObject().GetComponentInChildren<eng::ui::Canvas>(true)) canvas->SetEnabled(true);
    state->gameObject().SetActive(false);
}

// ---- Lookup ---------------------------------------------------------------------------------

GState* GStateManager::FindStateByName(const std::string& name)
{
    for (auto& state : m_States)
        if (GState* s = state.Get(); s && s->gameObject().name() == name) return s;
    // Screens die with the world in tests; their entries read as none and are skipped.
    for (auto& state : s_GlobalState) {
        if (GState* s = state.Get(); s && s->gameObject().name() == name) {
            // The screen may have last served another manager; without this its LoadState and
            // ClosePopup would still go there.
            s->SetManager(this);
            return s;
        }
    }
    return LoadGlobalState(name);
}

GState* GStateManager::LoadGlobalState(const std::string& name)
{
    std::string path = GlobalStatePath(name);
    // A missing template isn't logged here; the callers report it with their own context.
    if (!eng::Templates::Exists(path)) return nullptr;
    eng::GameObject* copy = eng::Templates::Instantiate(path);
    if (!copy) return nullptr; // the template's error is in the log already
    GState* state = copy->GetComponent<GState>();
    if (!state) {
        eng::Log::Error("GStateManager: the template ", path, " has no GState on its root");
        eng::Destroy(copy);
        return nullptr;
    }
    // Shared screens live for the rest of the process, whichever manager shows them.
    copy->SetName(name);
    eng::DontDestroyOnLoad(copy);
    InitState(state);
    // Lookups compare object names, so the name set above lets the next search find this copy
    // instead of making another.
    s_GlobalState.emplace_back(state);
    return state;
}

// ---- Switching ------------------------------------------------------------------------------

void GStateManager::Load(const std::string& name)
{
    // Tested before the lookup, so a dropped request neither instantiates a template nor takes
    // over a shared screen.
    if (m_IsBusy) return; // the first request wins
    GState* next = FindStateByName(name);
    if (!next) {
        eng::Log::Error("GStateManager \"", gameObject().name(), "\": cannot switch to \"", name,
                        "\": no such screen (", GlobalStatePath(name), ")");
        return;
    }
    StartRoutine(SwitchTo(next));
}

eng::Routine GStateManager::SwitchTo(eng::Ref<GState> nextRef)
{
    m_IsBusy = true;
    // Screens are held as references and resolved again after each wait, since they may be
    // destroyed meanwhile. The old name is copied now because Enter needs it later.
    eng::Ref<GState> old = m_CurrentState;
    std::string oldName = old ? old->stateName() : std::string();
    GFadeEffect* fade = GFadeEffect::Instance();
    float duration = fade->duration();
    // A zero duration fades in one frame instead of dividing by zero.
    float rate = duration > 0.0f ? 1.0f / duration : 1e9f;
    fade->StartProgress();

    // Unscaled time throughout, so a switch also runs while the game is paused.
    float p = 0.0f;
    // With a duration of 0.25 the rate is 4, so a frame of 0.05 s adds 0.2 and the cover is opaque
    // after about five frames. The alpha is set before the test, so the loop ends only once it has
    // been set to 1.
    for (;;) {
        fade->SetProgress(std::min(p, 1.0f));
        if (p >= 1.0f) break;
        p += rate * eng::Time::unscaledDeltaTime;
        co_await eng::WaitNextFrame();
    }

    GState* next = nextRef.Get();
    std::string nextName = next ? next->stateName() : std::string();
    if (GState* o = old.Get()) {
        // Exit runs while the old object is still active. IsLock is asked only after it is
        // deactivated, once a frame, and the hold also ends if the screen is destroyed.
        o->Exit(nextName);
        o->gameObject().SetActive(false);
        while (old && old->IsLock()) co_await eng::WaitNextFrame();
    }

    if (next) {
        // Activated first, so Enter works on a live object. During Enter currentState() still
        // gives the old screen, and a Load made there is dropped because m_IsBusy is set.
        next->gameObject().SetActive(true);
        next->Enter(oldName);
        m_CurrentState = next;
    }

    // Keeps the cover opaque for another tenth of a second after the new screen is entered.
    co_await eng::WaitRealSeconds(0.1f);

    p = 1.0f;
    for (;;) {
        fade->SetProgress(std::max(p, 0.0f));
        if (p <= 0.0f) {
            fade->EndProgress();
            // Cleared only after the fade-out, so requests made while the new screen is being
            // uncovered are dropped too.
            m_IsBusy = false;
            co_return;
        }
        p -= rate * eng::Time::unscaledDeltaTime;
        co_await eng::WaitNextFrame();
    }
}

// ---- Pop-ups --------------------------------------------------------------------------------

void GStateManager::ShowPopup(const std::string& name, const std::any& data)
{
    GState* state = FindStateByName(name);
    if (!state) {
        eng::Log::Error("GStateManager \"", gameObject().name(), "\": cannot show the pop-up \"", name,
                        "\": no such screen (", GlobalStatePath(name), ")");
        return;
    }
    // The shield takes the colour of the newest pop-up.
    if (eng::ui::Image* image = m_ShieldImage.Get()) image->SetColor(state->shieldColor());
    if (eng::ui::Canvas* s = m_Shield.Get()) s->SetEnabled(true);
    state->gameObject().SetActive(true);
    // Runs on an active object but before the push, so popupCount() and topPopup() don't include
    // this pop-up yet.
    state->OnShowAsPopup(data);
    m_Popup.emplace_back(state);
    // The static total moves with every change to m_Popup; the destructor subtracts what is still
    // open.
    ++s_OpenPopups;
}

void GStateManager::ClosePopup()
{
    if (m_Popup.empty()) {
        eng::Log::Warning("GStateManager \"", gameObject().name(), "\": no pop-up to close");
        return;
    }
    // Copied because pop_back destroys the stack's own entry.
    eng::Ref<GState> top = m_Popup.back();
    m_Popup.pop_back();
    --s_OpenPopups;
    // The pop-up may have been destroyed already; its entry still counted, so the total drops
    // either way.
    if (GState* s = top.Get()) s->gameObject().SetActive(false);
    // The shield keeps the colour it was last given.
    if (eng::ui::Canvas* s = m_Shield.Get()) s->SetEnabled(!m_Popup.empty());
}

void GStateManager::CloseAllPopup()
{
    // Hides from the top down, the order in which single closes would go.
    for (auto it = m_Popup.rbegin(); it != m_Popup.rend(); ++it)
        if (GState* s = it->Get()) s->gameObject().SetActive(false);
    if (eng::ui::Canvas* s = m_Shield.Get()) s->SetEnabled(false);
    // Must precede clear(), after which the size would be 0. With three open here and one on
    // another manager, the total goes from 4 to 1.
    s_OpenPopups -= int(m_Popup.size());
    m_Popup.clear();
}
