/*
 * Reads a JSON list of timed pointer and key events and feeds them into Input's queues as they
 * fall due. Loading checks each event and reports the first problem as text, then sorts the list.
 * Update walks it with a cursor that only moves forward, so an event plays once per load.
 * Positions are resolved at playback, since world points depend on the camera at that time.
 */
#include "platform/input/ScriptedInput.h"

#include <SDL_keyboard.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/input/Input.h"

namespace eng {

namespace {

// Pointer positions a script may name, in pixels or world units. Far beyond any screen or level,
// yet small enough that the picking rays and line shapes made from them stay exact.
constexpr double MAX_POSITION = 100000.0;

// A text member, or `fallback` when it is missing; a member that is there but not text is named
// in `error` (a number where a word belongs must not stop the game with an exception).
bool TextMember(const nlohmann::json& j, const char* name, std::string fallback, std::string& out, std::string& error)
{
    auto it = j.find(name);
    if (it == j.end()) {
        out = std::move(fallback);
        return true;
    }
    if (!it->is_string()) {
        error = std::string("\"") + name + "\" must be text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool ParseEvent(const nlohmann::json& j, bool defaultWorld, ScriptedInput::Event& e, std::string& error)
{
    if (!j.is_object()) {
        error = "an event must be an object";
        return false;
    }
    std::string type;
    if (!TextMember(j, "type", {}, type, error)) return false;
    using T = ScriptedInput::Event::Type;
    if (type == "down") e.type = T::Down;
    else if (type == "move") e.type = T::Move;
    else if (type == "up") e.type = T::Up;
    else if (type == "key") e.type = T::Key;
    else {
        error = "unknown event type \"" + type + "\" (down, move, up, key)";
        return false;
    }
    // "t" wins when both are given as valid numbers. The one not used keeps its default of -1, and
    // a frame of -1 is how the sort and Update recognise an event timed in seconds.
    if (j.contains("t") && j["t"].is_number()) e.time = j["t"].get<double>();
    else if (j.contains("frame") && j["frame"].is_number_integer()) e.frame = j["frame"].get<long>();
    else {
        error = "every event needs a time \"t\" (seconds) or a \"frame\"";
        return false;
    }
    // Since the unused field is -1, both are negative only when the given one is: "t" 2.5 gives
    // 2.5 and -1 and passes, "t" -3 gives -3 and -1 and fails.
    if (e.time < 0 && e.frame < 0) {
        error = "event times must not be negative";
        return false;
    }
    bool hasX = j.contains("x"), hasY = j.contains("y");
    // Both coordinates or neither; half a position is an error rather than a silent zero.
    if (hasX != hasY || (hasX && (!j["x"].is_number() || !j["y"].is_number()))) {
        error = "an event position needs numbers \"x\" and \"y\"";
        return false;
    }
    if (hasX) {
        double x = j["x"].get<double>(), y = j["y"].get<double>();
        // Tested as doubles, before the narrowing to float.
        if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > MAX_POSITION || std::fabs(y) > MAX_POSITION) {
            error = "an event position must lie within " + std::to_string(long(MAX_POSITION)) + " of the origin";
            return false;
        }
        e.position = Vec2{float(x), float(y)};
    }
    // Move and up may leave the position out, as Update then reuses the last one; a press has to
    // say where it lands.
    if (e.type == T::Down && !hasX) {
        error = "a \"down\" event needs \"x\" and \"y\"";
        return false;
    }
    std::string space;
    // The event's own "space" overrides the default from the file.
    if (!TextMember(j, "space", defaultWorld ? "world" : "screen", space, error)) return false;
    if (space != "world" && space != "screen") {
        error = "\"space\" must be \"world\" or \"screen\"";
        return false;
    }
    e.world = space == "world";
    if (e.type == T::Key) {
        std::string key;
        if (!TextMember(j, "key", {}, key, error)) return false;
        // SDL returns SDLK_UNKNOWN for a name it does not know, so a misspelt key fails at load,
        // not during playback.
        e.key = SDL_GetKeyFromName(key.c_str());
        if (e.key == SDLK_UNKNOWN) {
            error = "unknown key \"" + key + "\"";
            return false;
        }
    }
    return true;
}
} // namespace

bool ScriptedInput::Load(const std::string& text, std::string& error)
{
    // The last argument turns exceptions off; bad text gives a discarded value instead.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    bool world = false;
    // Points at the document itself for a bare list, or at its "events" member for an object.
    const nlohmann::json* list = &doc;
    if (doc.is_object()) {
        std::string space;
        if (!TextMember(doc, "space", "screen", space, error)) return false;
        if (space != "world" && space != "screen") {
            error = "\"space\" must be \"world\" or \"screen\"";
            return false;
        }
        world = space == "world";
        // Tested first because operator[] on a non-const object would insert a null member, and
        // the message would then complain about the type.
        if (!doc.contains("events")) {
            error = "missing \"events\"";
            return false;
        }
        list = &doc["events"];
    }
    if (!list->is_array()) {
        error = "\"events\" must be a list";
        return false;
    }
    // Filled apart from m_Events, so a failed load leaves the previous script and its cursor
    // untouched.
    std::vector<Event> events;
    for (size_t i = 0; i < list->size(); ++i) {
        Event e;
        if (!ParseEvent((*list)[i], world, e, error)) {
            // Counted from 1 for the reader: a fault in the third entry starts with "event 3: ".
            error = "event " + std::to_string(i + 1) + ": " + error;
            return false;
        }
        events.push_back(e);
    }
    // Keep the file order for equal times.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        if ((a.frame >= 0) != (b.frame >= 0)) return false;
        return a.frame >= 0 ? a.frame < b.frame : a.time < b.time;
    });
    m_Events = std::move(events);
    m_Next = 0;
    return true;
}

bool ScriptedInput::LoadFile(const std::string& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    if (!Load(ss.str(), error)) {
        // Messages nest from the outside in: path, then event number, then the fault.
        error = path + ": " + error;
        return false;
    }
    return true;
}

void ScriptedInput::Clear()
{
    m_Events.clear();
    m_Next = 0;
}

void ScriptedInput::Update(double elapsedSeconds, long elapsedFrames)
{
    using T = Event::Type;
    // Takes all due events at once, so a slow frame catches up; Input then spreads the button
    // changes over frames.
    while (m_Next < m_Events.size()) {
        const Event& e = m_Events[m_Next];
        // The slack absorbs rounding in the subtracted clock: 100.3 - 100.0 comes out just under
        // 0.3, and an event at 0.3 would otherwise wait another frame.
        bool due = e.frame >= 0 ? elapsedFrames >= e.frame : elapsedSeconds + 1e-9 >= e.time;
        // Events leave strictly in list order, so one that is not due holds back those behind it.
        // Add appends without sorting, so its callers must keep the order themselves.
        if (!due) break;
        ++m_Next;
        // A key event is a whole tap. Input sees both halves in one batch and reports the key as
        // pressed that frame but not as held.
        if (e.type == T::Key) {
            Input::QueueKey(e.key, true);
            Input::QueueKey(e.key, false);
            continue;
        }
        // The converted point is stored, so a later "up" without coordinates lands on the same
        // pixel even if the camera has moved. The flag goes with it: such an event follows the
        // route of the last position, whatever its own "space" says.
        if (e.position) {
            m_Last = e.world ? Input::WorldToScreen(*e.position) : *e.position;
            m_LastInGame = e.world;
        }
        Input::PointerAction a = e.type == T::Down ? Input::PointerAction::Down
                                 : e.type == T::Up ? Input::PointerAction::Up
                                                   : Input::PointerAction::Move;
        // World points are already in the game's pixels; window points are on the whole output.
        if (m_LastInGame) Input::QueuePointer(a, m_Last);
        else Input::QueueOutputPointer(a, m_Last);
    }
}

} // namespace eng
