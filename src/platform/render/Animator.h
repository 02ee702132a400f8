#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/render/AnimatorController.h"

namespace eng {

class SpriteRenderer;

// Plays the states of an animator controller on its object and children: entering a state
// shows and hides child objects, gives SpriteRenderers their pictures, and plays looping
// picture frames and scale pulses while the state lasts. Transitions fire on triggers
// (SetTrigger, consumed by the transition that uses them), on bool and int parameters, from any
// state, and after a share of the state's duration (exit time). At most one transition fires per
// frame, after every Update (in LateUpdate); any-state transitions are checked first.
//
// Swapping the controller (a skin) keeps the parameters and re-enters the current state by name
// in the new set (its default state when it has none of that name). Switching the object off and
// on again starts over from the default state with no trigger set; bools and ints are kept.
//
// Template fields: "controller" (or "runtimeAnimatorController", an animator path), "speed",
// "updateMode" ("Normal": scaled game time, "UnscaledTime").
class Animator : public Component {
    INKFROG_COMPONENT(Animator, Component)
public:
    enum class UpdateMode { Normal = 0, UnscaledTime = 1 };

    static void Reflect(TypeBuilder<Animator>& t);

    const AnimatorController* runtimeAnimatorController() const { return m_Controller.get(); }
    void SetController(AnimatorControllerPtr controller);
    // Loads the controller of a resource path; false (logged) when it cannot be read.
    bool SetController(std::string_view path);

    // Unknown parameter names are logged once per name and otherwise ignored.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

    float speed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed; }
    UpdateMode updateMode() const { return m_UpdateMode; }
    void SetUpdateMode(UpdateMode mode) { m_UpdateMode = mode; }

    // The current state ("" before a controller is set).
    const std::string& currentStateName() const;
    bool IsInState(std::string_view name) const { return currentStateName() == name; }
    // Seconds spent in the current state (times speed), and that over the state's duration.
    float stateTime() const { return m_StateTime; }
    float normalizedTime() const;

    // Enters a state at once; false (logged) when the controller has no such state.
    bool Play(std::string_view stateName);
    // Advances by dt seconds of animation time: transitions, then frames and pulses.
    void Tick(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Value {
        std::string name;
        int value = 0;
    };
    struct PulseTarget {
        Ref<GameObject> object;
        Vec2 restScale;
        const AnimatorState::Pulse* pulse;
    };
    struct FramesTarget {
        Ref<SpriteRenderer> renderer;
        const AnimatorState::Frames* frames;
    };

    Value* FindValue(std::string_view name);
    const Value* FindValue(std::string_view name) const;
    int& Slot(std::string_view name, AnimatorParameterType type);
    bool Holds(const AnimatorCondition& c) const;
    bool Allows(const AnimatorTransition& t) const;
    void Fire(const AnimatorTransition& t);
    void Enter(int state);
    void RestorePulses();
    void ApplyTimedContent();
    GameObject* Resolve(const std::string& path);
    void Warn(std::string_view what, std::string_view name);

    AnimatorControllerPtr m_Controller;
    float m_Speed = 1.0f;
    UpdateMode m_UpdateMode = UpdateMode::Normal;

    int m_State = -1;
    float m_StateTime = 0.0f;
    std::vector<Value> m_Values;
    std::vector<PulseTarget> m_Pulses;
    std::vector<FramesTarget> m_Frames;
    std::vector<std::string> m_Warned;
};

template <>
struct FieldCodec<Animator::UpdateMode> {
    static void Read(Animator::UpdateMode& v, const Json& j, LoadContext& c);
};

} // namespace eng
