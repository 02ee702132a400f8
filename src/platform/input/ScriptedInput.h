#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/math/Vec.h"

namespace eng {

// Timed pointer events that play back through the same path as the mouse.
//
//   { "space": "world",
//     "events": [ { "t": 1.0, "type": "down", "x": -2, "y": 1 },
//                 { "t": 1.2, "type": "move", "x": 0, "y": 1 },
//                 { "t": 1.4, "type": "up" },
//                 { "frame": 200, "type": "key", "key": "s" } ] }
//
// "t" is seconds of real time since playback began, or "frame" a frame number since then; "space"
// is "screen" (output pixels, the default) or "world" (converted through the main camera when the
// event is due), per file or per event. An "up" or "move" without coordinates keeps the last ones.
// A bare list of events is accepted as well.
class ScriptedInput {
public:
    struct Event {
        double time = -1.0;
        long frame = -1;
        enum class Type { Down, Move, Up, Key } type = Type::Move;
        std::optional<Vec2> position;
        bool world = false;
        int key = 0;
    };

    // Parses the text; on failure returns false and fills `error`.
    bool Load(const std::string& jsonText, std::string& error);
    bool LoadFile(const std::string& path, std::string& error);
    void Add(const Event& e) { m_Events.push_back(e); }
    void Clear();

    // Queues every event that is due (called at the start of each frame, before Input::BeginFrame).
    void Update(double elapsedSeconds, long elapsedFrames);
    bool finished() const { return m_Next >= m_Events.size(); }
    size_t eventCount() const { return m_Events.size(); }

private:
    std::vector<Event> m_Events;
    size_t m_Next = 0;
    Vec2 m_Last{};
    bool m_LastInGame = false; // m_Last came from a world point: already in the game's pixels
};

} // namespace eng
