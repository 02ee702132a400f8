#pragma once

// The states an Animator can be in, read from a JSON asset ("Animators/Frog" ->
// assets/Animators/Frog.json):
//
//   { "parameters": { "smile": "trigger", "sad": false, "mood": 0 },   // trigger, bool, int
//     "defaultState": "Idle",                                         // else the first state
//     "states": [
//       { "name": "Idle",
//         "duration": 1.0,                                  // seconds, for exit times
//         "show": { "Face/Happy": false, "Face/Idle": true },  // child objects switched on/off
//         "sprites": { "Body": "Sprites/Frog/body" },       // pictures given to SpriteRenderers
//         "frames": { "target": "Face/Idle", "sprites": ["Sprites/a", "Sprites/b"], "fps": 8, "loop": true },
//         "pulse": { "target": "Hat", "scale": 1.1, "period": 1.0 },
//         "transitions": [ { "to": "Happy", "trigger": "smile" },
//                          { "to": "Sad", "bool": "sad", "value": true },
//                          { "to": "Angry", "int": "mood", "greater": 2 },   // less, equals, notEqual
//                          { "to": "Idle", "exitTime": 0.5, "when": [ ...more conditions... ] } ] } ],
//     "anyState": [ { "to": "Dead", "trigger": "die", "canTransitionToSelf": false } ] }
//
// "frames", "pulse", "transitions" and "anyState" take one object or a list. An override set (a
// skin) names a base set and the pictures it shows instead:
//
//   { "base": "Animators/Frog", "overrides": { "Sprites/Frog/body": "Sprites/Frog/body_blue" } }

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/math/Vec.h"
#include "platform/render/Sprite.h"

namespace eng {

enum class AnimatorParameterType { Trigger, Bool, Int };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    int defaultValue = 0; // bools are 0 or 1
};

struct AnimatorCondition {
    enum class Test { Trigger, IsTrue, IsFalse, Greater, Less, Equals, NotEqual };
    std::string parameter;
    Test test = Test::Trigger;
    int value = 0;
};

struct AnimatorTransition {
    int to = -1;                           // index of the destination state
    std::vector<AnimatorCondition> conditions; // all must hold
    std::optional<float> exitTime;         // also wait until this share of the state's duration
    bool canTransitionToSelf = false;      // transitions from any state only
};

// What a state shows while it is current; object paths are relative to the animator's object
// ("" is the object itself, "Face/Happy" a grandchild).
struct AnimatorState {
    struct Active {
        std::string path;
        bool active = true;
    };
    struct SpriteSet {
        std::string path;
        Sprite sprite;
    };
    struct Frames {
        std::string path;
        std::vector<Sprite> sprites;
        float fps = 10.0f;
        bool loop = true;
    };
    struct Pulse {
        std::string path;
        Vec2 scale{1.1f, 1.1f}; // the largest scale, times the object's own
        float period = 1.0f;    // seconds from rest to the peak and back
    };

    std::string name;
    float duration = 0.0f; // seconds; what exit times measure
    std::vector<Active> show;
    std::vector<SpriteSet> sprites;
    std::vector<Frames> frames;
    std::vector<Pulse> pulses;
    std::vector<AnimatorTransition> transitions;
};

class AnimatorController {
public:
    // The controller of a resource path, read once and shared; nothing (and the reason in
    // `error`) for a missing or malformed file.
    static std::shared_ptr<const AnimatorController> Load(std::string_view path, std::string* error = nullptr);
    // Reads a document; `name` is used in messages. An override set ("base" + "sprites") loads
    // its base through Load.
    static std::shared_ptr<const AnimatorController> Parse(const Json& json, const std::string& name, std::string* error);
    static void ClearCache();

    const std::string& name() const { return m_Name; }
    const std::vector<AnimatorState>& states() const { return m_States; }
    const std::vector<AnimatorTransition>& anyStateTransitions() const { return m_AnyState; }
    const std::vector<AnimatorParameter>& parameters() const { return m_Parameters; }
    int defaultState() const { return m_DefaultState; }

    // -1 when there is no such state or parameter.
    int FindState(std::string_view name) const;
    const AnimatorParameter* FindParameter(std::string_view name) const;

private:
    friend class AnimatorControllerReader;
    std::string m_Name;
    std::vector<AnimatorParameter> m_Parameters;
    std::vector<AnimatorState> m_States;
    std::vector<AnimatorTransition> m_AnyState;
    int m_DefaultState = 0;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

// A controller field: its resource path ("Animators/Frog"), checked when the template is read;
// null for none.
template <>
struct FieldCodec<AnimatorControllerPtr> {
    static void Read(AnimatorControllerPtr& v, const Json& j, LoadContext& c);
};

} // namespace eng
