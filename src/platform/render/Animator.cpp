/*
 * Runs a state machine over a controller's data. LateUpdate feeds scaled time to Tick, which looks
 * for a transition and then updates frames and pulses. States are started by Enter, which resolves
 * the state's target objects once into m_Frames and m_Pulses for later ticks to use. Both lists
 * point into the controller's states, so they are cleared before the controller is replaced.
 * Parameters live in m_Values by name, as ints whatever their type, from the first time they are
 * set; until then reads give the controller's default.
 */
#include "platform/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/render/RenderFields.h"
#include "platform/render/SpriteRenderer.h"

namespace eng {

INKFROG_REGISTER_COMPONENT(Animator)

void FieldCodec<Animator::UpdateMode>::Read(Animator::UpdateMode& v, const Json& j, LoadContext& c)
{
    ReadNamedEnum(v, j, c, {{"Normal", Animator::UpdateMode::Normal}, {"UnscaledTime", Animator::UpdateMode::UnscaledTime}});
}

void Animator::Reflect(TypeBuilder<Animator>& t)
{
    RenderField(t, "controller", &Animator::m_Controller);
    RenderField(t, "runtimeAnimatorController", &Animator::m_Controller);
    RenderField(t, "speed", &Animator::m_Speed);
    RenderField(t, "updateMode", &Animator::m_UpdateMode);
}

// ---- Controller -----------------------------------------------------------------------------

void Animator::SetController(AnimatorControllerPtr controller)
{
    // Copied, not referenced, because the old controller may be freed when it is replaced below.
    std::string current = m_State >= 0 && m_Controller ? m_Controller->states()[size_t(m_State)].name : std::string();
    RestorePulses();
    m_Frames.clear();
    m_Controller = std::move(controller);
    m_State = -1;
    if (!m_Controller) return;
    int again = current.empty() ? -1 : m_Controller->FindState(current);
    // The state restarts at time 0 even when it is found again by name.
    Enter(again >= 0 ? again : m_Controller->defaultState());
}

bool Animator::SetController(std::string_view path)
{
    std::string error;
    auto controller = AnimatorController::Load(path, &error);
    // On failure the controller already in place keeps playing.
    if (!controller) {
        Log::Error("animator on \"", gameObject().name(), "\": ", error);
        return false;
    }
    SetController(std::move(controller));
    return true;
}

// ---- Parameters -----------------------------------------------------------------------------

Animator::Value* Animator::FindValue(std::string_view name)
{
    // Null means the parameter has not been set yet, not that the controller lacks it.
    for (Value& v : m_Values)
        if (v.name == name) return &v;
    return nullptr;
}

const Animator::Value* Animator::FindValue(std::string_view name) const
{
    for (const Value& v : m_Values)
        if (v.name == name) return &v;
    return nullptr;
}

// The reference is good only until m_Values next grows, so callers write through it at once.
int& Animator::Slot(std::string_view name, AnimatorParameterType type)
{
    // Writes to a rejected name land here, which spares the setters a failure path. It is zeroed
    // on each rejection, so no earlier write shows through.
    static int s_Ignored = 0;
    // Without a controller there is nothing to check against: every name is accepted and kept for
    // a controller set later.
    if (m_Controller) {
        const AnimatorParameter* p = m_Controller->FindParameter(name);
        if (!p || p->type != type) {
            Warn(p ? "a parameter of another type" : "no parameter", name);
            s_Ignored = 0;
            return s_Ignored;
        }
    }
    if (Value* v = FindValue(name)) return v->value;
    int initial = 0;
    if (m_Controller)
        if (const AnimatorParameter* p = m_Controller->FindParameter(name)) initial = p->defaultValue;
    m_Values.push_back({std::string(name), initial});
    return m_Values.back().value;
}

// Stays set until a transition uses it or it is reset; setting it twice before that counts once.
void Animator::SetTrigger(std::string_view name) { Slot(name, AnimatorParameterType::Trigger) = 1; }

void Animator::ResetTrigger(std::string_view name) { Slot(name, AnimatorParameterType::Trigger) = 0; }

void Animator::SetBool(std::string_view name, bool value) { Slot(name, AnimatorParameterType::Bool) = value ? 1 : 0; }

bool Animator::GetBool(std::string_view name) const
{
    // A set value wins over the default. An unknown name quietly reads as false, without the
    // warning the setters give.
    if (const Value* v = FindValue(name)) return v->value != 0;
    const AnimatorParameter* p = m_Controller ? m_Controller->FindParameter(name) : nullptr;
    return p && p->defaultValue != 0;
}

void Animator::SetInteger(std::string_view name, int value) { Slot(name, AnimatorParameterType::Int) = value; }

int Animator::GetInteger(std::string_view name) const
{
    if (const Value* v = FindValue(name)) return v->value;
    const AnimatorParameter* p = m_Controller ? m_Controller->FindParameter(name) : nullptr;
    return p ? p->defaultValue : 0;
}

// ---- States ---------------------------------------------------------------------------------

const std::string& Animator::currentStateName() const
{
    // Static, so the returned reference stays valid when there is no state.
    static const std::string s_None;
    if (!m_Controller || m_State < 0) return s_None;
    return m_Controller->states()[size_t(m_State)].name;
}

float Animator::normalizedTime() const
{
    if (!m_Controller || m_State < 0) return 0.0f;
    float duration = m_Controller->states()[size_t(m_State)].duration;
    // Not wrapped: 5 seconds into a 2 second state gives 2.5. A state without a duration counts as
    // finished.
    return duration > 0.0f ? m_StateTime / duration : 1.0f;
}

bool Animator::Play(std::string_view stateName)
{
    int s = m_Controller ? m_Controller->FindState(stateName) : -1;
    if (s < 0) {
        Warn("no state", stateName);
        return false;
    }
    // Playing the state it is already in starts that state over.
    Enter(s);
    return true;
}

bool Animator::Holds(const AnimatorCondition& c) const
{
    int v = GetInteger(c.parameter);
    using Test = AnimatorCondition::Test;
    switch (c.test) {
    // A trigger is tested like a bool; the difference is that Fire clears it afterwards.
    case Test::Trigger:
    case Test::IsTrue: return v != 0;
    case Test::IsFalse: return v == 0;
    case Test::Greater: return v > c.value;
    case Test::Less: return v < c.value;
    case Test::Equals: return v == c.value;
    case Test::NotEqual: return v != c.value;
    }
    return false;
}

bool Animator::Allows(const AnimatorTransition& t) const
{
    // An exit time of 0.75 in a 2 second state blocks until 1.5 seconds have passed; with a
    // duration of 0 it blocks nothing.
    if (t.exitTime) {
        float duration = m_Controller->states()[size_t(m_State)].duration;
        if (m_StateTime < *t.exitTime * duration) return false;
    }
    // All conditions must hold. With none at all, the exit time alone decides, and without one the
    // transition is free to fire at once.
    for (const AnimatorCondition& c : t.conditions)
        if (!Holds(c)) return false;
    return true;
}

void Animator::Fire(const AnimatorTransition& t)
{
    // Clears only the triggers this transition tests; others stay set for later transitions.
    for (const AnimatorCondition& c : t.conditions)
        if (c.test == AnimatorCondition::Test::Trigger)
            if (Value* v = FindValue(c.parameter)) v->value = 0;
    Enter(t.to);
}

void Animator::Tick(float dt)
{
    if (!m_Controller || m_State < 0) return;
    // Time never runs backwards: a negative speed holds the state still.
    m_StateTime += std::max(0.0f, dt);
    bool fired = false;
    for (const AnimatorTransition& t : m_Controller->anyStateTransitions()) {
        // Without this, an any-state transition on a bool that stays true would restart its own
        // target every tick.
        if (t.to == m_State && !t.canTransitionToSelf) continue;
        if (Allows(t)) {
            Fire(t);
            fired = true;
            break;
        }
    }
    if (!fired) {
        // Must stop after firing: the list belongs to the state just left, while Allows would
        // measure exit times against the new one.
        for (const AnimatorTransition& t : m_Controller->states()[size_t(m_State)].transitions)
            if (Allows(t)) {
                Fire(t);
                break;
            }
    }
    // Also runs after a transition, so a new state shows its content for time 0 in the same tick.
    ApplyTimedContent();
}

GameObject* Animator::Resolve(const std::string& path)
{
    if (path.empty() || path == ".") return &gameObject();
    if (Transform* t = transform().Find(path)) return &t->gameObject();
    Warn("no object", path);
    return nullptr;
}

void Animator::Enter(int state)
{
    // Must come before the scales are read at the end: a scale caught in mid-pulse would be taken
    // as the rest scale, and the object would drift in size.
    RestorePulses();
    m_Frames.clear();
    m_State = state;
    m_StateTime = 0.0f;
    const AnimatorState& s = m_Controller->states()[size_t(state)];
    for (const auto& show : s.show)
        if (GameObject* o = Resolve(show.path)) o->SetActive(show.active);
    for (const auto& set : s.sprites) {
        GameObject* o = Resolve(set.path);
        if (!o) continue;
        if (auto* r = o->GetComponent<SpriteRenderer>()) r->SetSprite(set.sprite);
        else Warn("no SpriteRenderer on", set.path);
    }
    for (const auto& frames : s.frames) {
        GameObject* o = Resolve(frames.path);
        if (!o) continue;
        auto* r = o->GetComponent<SpriteRenderer>();
        if (!r) {
            Warn("no SpriteRenderer on", frames.path);
            continue;
        }
        // Shows the first picture at once. This and the index arithmetic in ApplyTimedContent rely
        // on the list not being empty.
        r->SetSprite(frames.sprites.front());
        m_Frames.push_back({r, &frames});
    }
    // Keeps the scale found now as the one to pulse around and to return to.
    for (const auto& pulse : s.pulses)
        if (GameObject* o = Resolve(pulse.path)) m_Pulses.push_back({o, o->transform().localScale(), &pulse});
}

void Animator::ApplyTimedContent()
{
    for (FramesTarget& f : m_Frames) {
        // The target may have been destroyed since the state was entered; it is then skipped.
        SpriteRenderer* r = f.renderer.Get();
        if (!r) continue;
        size_t n = f.frames->sprites.size();
        // At 10 fps, 0.37 seconds gives index 3. With three pictures, looping wraps it to 0,
        // otherwise it stays on the last, 2. Negative values are cut off before the unsigned cast.
        size_t index = size_t(std::max(0.0f, m_StateTime * f.frames->fps));
        index = f.frames->loop ? index % n : std::min(index, n - 1);
        const Sprite& wanted = f.frames->sprites[index];
        if (!(r->sprite() == wanted)) r->SetSprite(wanted);
    }
    for (PulseTarget& p : m_Pulses) {
        GameObject* o = p.object.Get();
        if (!o) continue;
        // 0 at rest, 1 at the peak, smoothly there and back once per period.
        float phase = std::fmod(m_StateTime, p.pulse->period) / p.pulse->period;
        // With a period of 2, time 0.5 gives phase 0.25 and k 0.5, so a pulse scale of 1.2 grows
        // the object by 1.1.
        float k = 0.5f * (1.0f - std::cos(2.0f * Mathf::PI * phase));
        Vec2 grow{1.0f + (p.pulse->scale.x - 1.0f) * k, 1.0f + (p.pulse->scale.y - 1.0f) * k};
        // Multiplies the rest scale and not the current one, so growth does not build up from tick
        // to tick.
        o->transform().SetLocalScale(Vec2::Scale(p.restScale, grow));
    }
}

void Animator::RestorePulses()
{
    for (PulseTarget& p : m_Pulses)
        if (GameObject* o = p.object.Get()) o->transform().SetLocalScale(p.restScale);
    m_Pulses.clear();
}

void Animator::Warn(std::string_view what, std::string_view name)
{
    // One warning per problem and name for this animator; the list outlives a change of
    // controller.
    std::string key = std::string(what) + "|" + std::string(name);
    if (std::find(m_Warned.begin(), m_Warned.end(), key) != m_Warned.end()) return;
    m_Warned.push_back(key);
    Log::Warning("animator on \"", gameObject().name(), "\"", m_Controller ? " (" + m_Controller->name() + ")" : std::string(),
                 ": ", what, " \"", name, "\"");
}

// ---- Lifecycle ------------------------------------------------------------------------------

void Animator::OnEnable()
{
    // Start over, as a freshly made object would.
    for (Value& v : m_Values)
        if (m_Controller)
            if (const AnimatorParameter* p = m_Controller->FindParameter(v.name); p && p->type == AnimatorParameterType::Trigger)
                v.value = 0;
    if (m_Controller) Enter(m_Controller->defaultState());
}

// An object switched off in mid-pulse would otherwise keep its swollen scale, and the next Enter
// would take that as its rest scale.
void Animator::OnDisable() { RestorePulses(); }

void Animator::LateUpdate()
{
    float dt = m_UpdateMode == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
    // Speed scales the state's clock, so exit times, frames and pulses all follow it: at speed 2,
    // 0.5 seconds count as 1.
    Tick(dt * m_Speed);
}

} // namespace eng
