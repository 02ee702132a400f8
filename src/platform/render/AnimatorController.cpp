/*
 * Turns an animator's JSON into a shared, read-only controller and keeps it cached by path. Load
 * answers from the cache while the resource generation is unchanged; otherwise it fetches the JSON
 * and hands it to Parse, which lets the reader fill a fresh controller either from a full state
 * list or from a copy of a base with pictures swapped. Loading a base goes back through Load, so
 * the two recurse into each other, with a depth counter to stop circles. Bad input is thrown as
 * ReadError from wherever it is found, and Parse turns it into a null result and a message.
 */
#include "platform/render/AnimatorController.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "platform/resources/Resources.h"

namespace eng {

namespace {

// A type of its own, so Parse catches mistakes in the document without also swallowing other
// runtime errors.
struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Being noreturn, it lets callers go on as if the check had passed: ReadSprite dereferences its
// result right after a Fail, and chains of else-if end in one.
[[noreturn]] void Fail(const std::string& message) { throw ReadError(message); }

// Built piece by piece: g++ 12 warns (wrongly) about overlapping copies in "\"" + s + "\"".
std::string Quote(std::string_view s)
{
    std::string quoted;
    quoted.reserve(s.size() + 2);
    quoted += '"';
    quoted.append(s);
    quoted += '"';
    return quoted;
}

const char* TypeName(AnimatorParameterType t)
{
    switch (t) {
    case AnimatorParameterType::Trigger: return "trigger";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Int: return "int";
    }
    // Reached only by a value outside the enum; the switch has no default.
    return "?";
}

Sprite ReadSprite(const Json& j, const std::string& where)
{
    if (!j.is_string()) Fail(where + ": expected a picture path");
    std::string error;
    auto s = Sprite::Find(j.get<std::string>(), &error);
    // The reason comes from Find; this puts the place in the document in front of it.
    if (!s) Fail(where + ": " + error);
    return *s;
}

// A list of objects, or one object standing for a list of one.
std::vector<const Json*> Items(const Json& j, const std::string& where)
{
    // The pointers lead into j, so they are good only while the document lives unchanged. An empty
    // list gives an empty result, not an error.
    std::vector<const Json*> out;
    if (j.is_object()) out.push_back(&j);
    else if (j.is_array())
        for (auto& e : j) {
            if (!e.is_object()) Fail(where + ": expected objects");
            out.push_back(&e);
        }
    else Fail(where + ": expected an object or a list of objects");
    return out;
}

float Number(const Json& j, const std::string& where)
{
    // Whole numbers pass too, so a duration of 1 reads like 1.0; a quoted number does not.
    if (!j.is_number()) Fail(where + ": expected a number");
    return j.get<float>();
}

std::string Target(const Json& j, const std::string& where)
{
    // Leaving the target out is allowed, while a target of the wrong type is an error.
    if (!j.contains("target")) return "";
    if (!j["target"].is_string()) Fail(where + ": \"target\" must be an object path");
    return j["target"].get<std::string>();
}

} // namespace

// Builds a controller from its document; every failure is a ReadError naming where it is.
class AnimatorControllerReader {
public:
    // Fills the caller's controller in place. After a ReadError it is left half filled and must be
    // thrown away, as Parse does.
    explicit AnimatorControllerReader(AnimatorController& c) : m_C(c) {}

    // The order matters: parameters come first so conditions can be checked against their declared
    // types, then all state names, then the state bodies and the other parts that refer to states
    // by name.
    void Read(const Json& doc)
    {
        if (!doc.is_object()) Fail("expected an object with \"states\"");
        // The document is const, and looking up a missing key with [] is not allowed on a const
        // JSON object, hence the contains test before each optional key.
        if (doc.contains("parameters")) ReadParameters(doc["parameters"]);
        if (!doc.contains("states") || !doc["states"].is_array() || doc["states"].empty())
            Fail("\"states\" must be a list of at least one state");
        // Names first, so transitions may point forwards.
        for (auto& s : doc["states"]) {
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) Fail("every state needs a \"name\"");
            std::string name = s["name"].get<std::string>();
            // States are appended one at a time, so this finds only earlier ones: for Idle, Happy,
            // Idle the third lookup returns 0 and fails. Unique names make a name stand for
            // exactly one index.
            if (m_C.FindState(name) >= 0) Fail("two states are called " + Quote(name));
            m_C.m_States.emplace_back().name = name;
        }
        // Each entry of the document added one state or stopped the read, so both lists share the
        // same indices. No state is added from here on, which keeps the references passed to
        // ReadState valid.
        for (size_t i = 0; i < m_C.m_States.size(); ++i) ReadState(doc["states"][i], m_C.m_States[i]);
        if (doc.contains("anyState")) {
            for (const Json* t : Items(doc["anyState"], "anyState")) m_C.m_AnyState.push_back(ReadTransition(*t, "anyState", true));
        }
        // Without this key the index stays 0, the first state, which exists because an empty list
        // was refused above.
        if (doc.contains("defaultState")) {
            if (!doc["defaultState"].is_string()) Fail("\"defaultState\" must be a state name");
            m_C.m_DefaultState = m_C.FindState(doc["defaultState"].get<std::string>());
            if (m_C.m_DefaultState < 0) Fail("defaultState: no state " + Quote(doc["defaultState"].get<std::string>()));
        }
    }

    // An override set: the base's states with some pictures swapped (a frog skin).
    void ReadOverride(const Json& doc)
    {
        // Relies on Parse having seen that "base" is present.
        if (!doc["base"].is_string()) Fail("\"base\" must be the resource path of an animator");
        std::string baseError;
        auto base = AnimatorController::Load(doc["base"].get<std::string>(), &baseError);
        if (!base) Fail("base " + Quote(doc["base"].get<std::string>()) + ": " + baseError);
        // The assignment below overwrites every member, the name included, so this set's own name
        // is saved first and put back.
        std::string name = m_C.m_Name;
        // A full copy: the base is shared through the cache, and swapping pictures in it directly
        // would change it for everyone who holds it.
        m_C = *base;
        m_C.m_Name = name;
        // With no overrides the result is simply the base under another name.
        if (!doc.contains("overrides")) return;
        const Json& o = doc["overrides"];
        if (!o.is_object()) Fail("\"overrides\" maps the base's picture paths to the pictures shown instead");
        std::vector<std::pair<std::string, Sprite>> swaps;
        // All replacements are read before any state is touched, so a bad picture path fails even
        // if the base does not use the picture it replaces. A key that matches nothing in the base
        // has no effect.
        for (auto& [from, to] : o.items()) swaps.push_back({from, ReadSprite(to, "override of " + Quote(from))});
        // Keys are compared with the pictures the loaded base holds. If that base is an override
        // set itself, those are the pictures left after its own swaps.
        auto swap = [&](Sprite& s) {
            for (auto& [from, to] : swaps)
                if (s.path() == from) {
                    // Works on a copy, since the same replacement may serve several states, each
                    // with its own pivot and border. Those two stay as the base had them, so the
                    // new picture sits and stretches like the old one. Returning at once keeps
                    // swaps from chaining: with a to b and b to c, a picture a becomes b, not c.
                    Sprite replacement = to;
                    replacement.pivot = s.pivot;
                    replacement.border = s.border;
                    s = replacement;
                    return;
                }
        };
        // Pictures occur in sprite sets and frame lists only; timing, pulses and transitions are
        // inherited unchanged.
        for (AnimatorState& st : m_C.m_States) {
            for (auto& set : st.sprites) swap(set.sprite);
            for (auto& frames : st.frames)
                for (auto& sprite : frames.sprites) swap(sprite);
        }
    }

private:
    void ReadParameters(const Json& j)
    {
        if (!j.is_object()) Fail("\"parameters\" must map names to \"trigger\", true/false or a whole number");
        for (auto& [name, value] : j.items()) {
            AnimatorParameter p{name};
            // The JSON type of the default decides the parameter's type: false gives a bool with
            // default 0, while 0 gives an int with default 0. A fraction, even 3.0, is refused,
            // and "trigger" is the only string accepted.
            if (value.is_string() && value.get<std::string>() == "trigger") p.type = AnimatorParameterType::Trigger;
            else if (value.is_boolean()) {
                p.type = AnimatorParameterType::Bool;
                p.defaultValue = value.get<bool>() ? 1 : 0;
            } else if (value.is_number_integer()) {
                p.type = AnimatorParameterType::Int;
                p.defaultValue = value.get<int>();
            } else Fail("parameter " + Quote(name) + ": expected \"trigger\", true/false or a whole number");
            m_C.m_Parameters.push_back(p);
        }
    }

    // The parameter of a condition, declared now if the parameters block did not name it.
    void Use(const std::string& name, AnimatorParameterType type, const std::string& where)
    {
        // A parameter keeps one type throughout the controller. The first declaration or use
        // settles it, so testing "sad" as a bool in one state and as an int in another fails at
        // the second.
        for (auto& p : m_C.m_Parameters) {
            if (p.name != name) continue;
            if (p.type != type)
                Fail(where + ": parameter " + Quote(name) + " is a " + TypeName(p.type) + ", not a " + TypeName(type));
            return;
        }
        m_C.m_Parameters.push_back({name, type, 0});
    }

    // The first of "trigger", "bool" and "int" that is present decides the kind, and the others
    // are not looked at. Each branch ends in Use, so a condition that is returned has a parameter
    // the controller knows.
    AnimatorCondition ReadCondition(const Json& j, const std::string& where)
    {
        using Test = AnimatorCondition::Test;
        AnimatorCondition c;
        if (j.contains("trigger")) {
            if (!j["trigger"].is_string()) Fail(where + ": \"trigger\" must be a parameter name");
            c.parameter = j["trigger"].get<std::string>();
            c.test = Test::Trigger;
            Use(c.parameter, AnimatorParameterType::Trigger, where);
        } else if (j.contains("bool")) {
            if (!j["bool"].is_string()) Fail(where + ": \"bool\" must be a parameter name");
            c.parameter = j["bool"].get<std::string>();
            // A bool condition without "value" waits for true.
            bool wanted = true;
            if (j.contains("value")) {
                if (!j["value"].is_boolean()) Fail(where + ": a bool condition's \"value\" is true or false");
                wanted = j["value"].get<bool>();
            }
            c.test = wanted ? Test::IsTrue : Test::IsFalse;
            Use(c.parameter, AnimatorParameterType::Bool, where);
        } else if (j.contains("int")) {
            if (!j["int"].is_string()) Fail(where + ": \"int\" must be a parameter name");
            c.parameter = j["int"].get<std::string>();
            // Tried in this order, and the first key found is the only one used. A range such as
            // above 2 and below 5 therefore takes two conditions, listed under "when".
            static const std::pair<const char*, Test> ops[] = {
                {"greater", Test::Greater}, {"less", Test::Less}, {"equals", Test::Equals}, {"notEqual", Test::NotEqual}};
            bool found = false;
            for (auto& [key, test] : ops) {
                if (!j.contains(key)) continue;
                if (!j[key].is_number_integer()) Fail(where + ": " + Quote(key) + " needs a whole number");
                c.test = test;
                c.value = j[key].get<int>();
                found = true;
                break;
            }
            if (!found) Fail(where + ": an int condition needs \"greater\", \"less\", \"equals\" or \"notEqual\"");
            Use(c.parameter, AnimatorParameterType::Int, where);
        } else {
            Fail(where + ": a condition is {\"trigger\": name}, {\"bool\": name, \"value\": true} or {\"int\": name, \"greater\": n}");
        }
        return c;
    }

    // The state names must all be in place before this is called, since the destination is stored
    // as an index.
    AnimatorTransition ReadTransition(const Json& j, const std::string& where, bool fromAnyState)
    {
        AnimatorTransition t;
        if (!j.contains("to") || !j["to"].is_string()) Fail(where + ": a transition needs \"to\": a state name");
        std::string to = j["to"].get<std::string>();
        t.to = m_C.FindState(to);
        std::string here = where + " -> " + to;
        if (t.to < 0) Fail(here + ": no state " + Quote(to));
        // A condition written directly on the transition and those under "when" go into the same
        // list. For example "bool": "sad" beside a "when" with one int test gives two conditions,
        // and both must hold.
        if (j.contains("trigger") || j.contains("bool") || j.contains("int")) t.conditions.push_back(ReadCondition(j, here));
        if (j.contains("when"))
            for (const Json* c : Items(j["when"], here + ": when")) t.conditions.push_back(ReadCondition(*c, here));
        // true means the whole duration, and false is the same as leaving the key out. A number is
        // a share: 0.5 in a state of 2 seconds means 1 second. Values above 1 are accepted.
        if (j.contains("exitTime")) {
            const Json& e = j["exitTime"];
            if (e.is_boolean()) {
                if (e.get<bool>()) t.exitTime = 1.0f;
            } else {
                t.exitTime = Number(e, here + ": exitTime");
                if (*t.exitTime < 0.0f) Fail(here + ": exitTime cannot be negative");
            }
        }
        // Read for any-state transitions only; on a state's own transition the key is ignored,
        // without a type check.
        if (fromAnyState && j.contains("canTransitionToSelf")) {
            if (!j["canTransitionToSelf"].is_boolean()) Fail(here + ": canTransitionToSelf is true or false");
            t.canTransitionToSelf = j["canTransitionToSelf"].get<bool>();
        }
        // Such a transition would have nothing to wait for. An empty "when" counts as no
        // condition, but an exit time of 0 counts as given.
        if (t.conditions.empty() && !t.exitTime) Fail(here + ": a transition needs a condition or an exit time");
        return t;
    }

    // Fills in a state that already has its name from the first pass; keys that are absent keep
    // the defaults of the struct.
    void ReadState(const Json& j, AnimatorState& s)
    {
        const std::string where = "state " + Quote(s.name);
        if (j.contains("duration")) {
            s.duration = Number(j["duration"], where + ": duration");
            if (s.duration < 0.0f) Fail(where + ": duration cannot be negative");
        }
        if (j.contains("show")) {
            if (!j["show"].is_object()) Fail(where + ": \"show\" maps object paths to true or false");
            for (auto& [path, on] : j["show"].items()) {
                if (!on.is_boolean()) Fail(where + ": show " + Quote(path) + " must be true or false");
                s.show.push_back({path, on.get<bool>()});
            }
        }
        if (j.contains("sprites")) {
            if (!j["sprites"].is_object()) Fail(where + ": \"sprites\" maps object paths to picture paths");
            for (auto& [path, sprite] : j["sprites"].items())
                s.sprites.push_back({path, ReadSprite(sprite, where + ": sprite of " + Quote(path))});
        }
        if (j.contains("frames")) {
            for (const Json* f : Items(j["frames"], where + ": frames")) {
                AnimatorState::Frames frames;
                frames.path = Target(*f, where + ": frames");
                // At least one picture is required, so a frame list that is stored is not empty.
                if (!f->contains("sprites") || !(*f)["sprites"].is_array() || (*f)["sprites"].empty())
                    Fail(where + ": frames need \"sprites\": a list of picture paths");
                for (auto& p : (*f)["sprites"]) frames.sprites.push_back(ReadSprite(p, where + ": frames"));
                if (f->contains("fps")) frames.fps = Number((*f)["fps"], where + ": fps");
                // Checked whether or not the file gave a rate, because the length below divides by
                // it. Written as a negated test so that NaN is refused as well.
                if (!(frames.fps > 0.0f)) Fail(where + ": fps must be above 0");
                // A one-shot list stretches the state's duration: 12 pictures at 8 fps give 1.5
                // seconds. With a second one-shot list of 4 at 8 fps, 0.5 seconds, the longer 1.5
                // stays.
                if (f->contains("loop")) {
                    if (!(*f)["loop"].is_boolean()) Fail(where + ": loop is true or false");
                    frames.loop = (*f)["loop"].get<bool>();
                }
                // A state that plays its frames once lasts as long as they do, unless told otherwise.
                if (!frames.loop && !j.contains("duration"))
                    s.duration = std::max(s.duration, float(frames.sprites.size()) / frames.fps);
                // Moved only now, as the picture count was still needed above.
                s.frames.push_back(std::move(frames));
            }
        }
        if (j.contains("pulse")) {
            for (const Json* p : Items(j["pulse"], where + ": pulse")) {
                AnimatorState::Pulse pulse;
                pulse.path = Target(*p, where + ": pulse");
                if (p->contains("scale")) {
                    const Json& sc = (*p)["scale"];
                    // One number scales both axes, so 1.2 becomes {1.2, 1.2}; [1, 1.2] stretches
                    // the height alone.
                    if (sc.is_number()) pulse.scale = {sc.get<float>(), sc.get<float>()};
                    else if (sc.is_array() && sc.size() == 2 && sc[0].is_number() && sc[1].is_number())
                        pulse.scale = {sc[0].get<float>(), sc[1].get<float>()};
                    else Fail(where + ": a pulse scale is a number or [x, y]");
                }
                if (p->contains("period")) pulse.period = Number((*p)["period"], where + ": period");
                if (!(pulse.period > 0.0f)) Fail(where + ": a pulse period must be above 0");
                s.pulses.push_back(pulse);
            }
        }
        // Passing false marks these as a state's own transitions, as opposed to those from any
        // state.
        if (j.contains("transitions"))
            for (const Json* t : Items(j["transitions"], where + ": transitions"))
                s.transitions.push_back(ReadTransition(*t, where, false));
    }

    // Not owned; it has to outlive the reader.
    AnimatorController& m_C;
};

// An exact, case-sensitive search. The index is what transitions and the default state store, so
// the order of the states must not change once they are read.
int AnimatorController::FindState(std::string_view name) const
{
    for (size_t i = 0; i < m_States.size(); ++i)
        if (m_States[i].name == name) return int(i);
    return -1;
}

// The pointer leads into the controller's own list and is good only as long as the controller is.
const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const
{
    for (auto& p : m_Parameters)
        if (p.name == name) return &p;
    return nullptr;
}

namespace {

// The generation tells which state of the resources the controller was read from; an entry with
// another number is treated as missing and overwritten.
struct CacheEntry {
    uint64_t generation = 0;
    std::shared_ptr<const AnimatorController> controller;
};
// Built on first use, so it is ready even for a call made during static initialisation. The
// transparent comparison lets a string_view be looked up without making a string.
std::map<std::string, CacheEntry, std::less<>>& Cache()
{
    static std::map<std::string, CacheEntry, std::less<>> cache;
    return cache;
}
// Override sets name their base; a base that names the set again would never finish loading.
int s_LoadDepth = 0;

} // namespace

std::shared_ptr<const AnimatorController> AnimatorController::Parse(const Json& json, const std::string& name, std::string* error)
{
    try {
        auto c = std::make_shared<AnimatorController>();
        c->m_Name = name;
        AnimatorControllerReader reader(*c);
        // Anything that is not an object goes to Read, which reports it.
        if (json.is_object() && json.contains("base")) reader.ReadOverride(json);
        else reader.Read(json);
        return c;
    } catch (const ReadError& e) {
        // Each level of bases adds its own name, so a mistake deep in a base shows the whole path
        // to it.
        if (error) *error = name + ": " + e.what();
        return nullptr;
    }
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view path, std::string* error)
{
    auto& cache = Cache();
    // Taken before the file is read: if the resources change meanwhile, the stored entry counts as
    // stale and is read again.
    uint64_t generation = Resources::Generation();
    if (auto it = cache.find(path); it != cache.end() && it->second.generation == generation) return it->second.controller;
    // In a circle no set is ever finished and cached, so the depth keeps growing. Depths 0 to 8
    // are let through and the next nested load is refused; the failure then passes back up through
    // each waiting Parse. Bases already in the cache return earlier and add no depth.
    if (s_LoadDepth > 8) {
        if (error) *error = std::string(path) + ": animator bases lead round in a circle";
        return nullptr;
    }
    JsonDocument doc = Resources::LoadJson(path);
    if (!doc) {
        if (error) *error = doc.error.empty() ? "no animator " + Quote(path) + " (a .json file under the assets)" : doc.error;
        return nullptr;
    }
    // Counts the loads in progress. Parse turns a ReadError into null, so the count comes back
    // down after a bad document too.
    ++s_LoadDepth;
    auto controller = Parse(*doc.json, std::string(path), error);
    --s_LoadDepth;
    // Failures are not cached; the next Load of this path tries again.
    if (!controller) return nullptr;
    cache[std::string(path)] = {generation, controller};
    return controller;
}

// Controllers still held elsewhere stay alive through their shared pointers; only later loads read
// the files again.
void AnimatorController::ClearCache() { Cache().clear(); }

// Fields that name the same path share one controller through the cache. A path that fails to load
// leaves the field null and passes the reason to the load context.
void FieldCodec<AnimatorControllerPtr>::Read(AnimatorControllerPtr& v, const Json& j, LoadContext& c)
{
    if (j.is_null()) {
        v.reset();
        return;
    }
    detail::Expect(j.is_string(), c, "an animator path (\"Animators/Frog\")");
    std::string error;
    v = AnimatorController::Load(j.get<std::string>(), &error);
    if (!v) c.Fail(error);
}

} // namespace eng
