#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"

namespace eng::detail {

enum class TweenKind : uint8_t {
    Value,    // start -> end through the ease
    Punch,    // oscillates around the start and comes back to it
    Sequence, // a timeline of nested records
    Callback, // a point of a sequence's timeline that runs onComplete when the playhead reaches it
};

inline constexpr uint32_t NO_TWEEN = 0xFFFFFFFFu;

// Durations, delays and timeline points from callers: negative or not a number means 0.
inline double SanitizeSeconds(float seconds)
{
    return seconds > 0.0f && std::isfinite(seconds) ? static_cast<double>(seconds) : 0.0;
}
inline constexpr int MAX_COMPONENTS = 4;

struct SequenceEntry {
    uint32_t index; // the nested record
    double at;      // where it starts on the sequence's timeline, seconds
};

// One pooled tween or sequence. Handles name it by (slot index, generation); the generation
// changes when the slot is reused, so an old handle can never reach the new tween.
// The fields read every frame come first.
struct alignas(64) TweenRecord {
    double position = 0.0; // playhead from creation, the delay included
    double delay = 0.0;
    double duration = 0.0;        // one loop; set through SetDuration
    double inverseDuration = 0.0; // 1 / duration (0 for an instant tween), so a frame divides nothing
    int loops = 1;         // -1 = without end
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    TweenKind kind = TweenKind::Value;
    uint8_t components = 0;

    bool alive = false;     // not killed; a dead record is freed at the next sweep
    bool started = false;   // the delay has passed once: start value read, onStart run
    bool inSpan = false;    // the playhead is past the delay (false again when a sequence rewinds it)
    bool completed = false; // the playhead sits on the end
    bool paused = false;
    bool unscaled = false;
    bool relative = false;
    bool hasOnUpdate = false; // onUpdate is set (read here, its function lives further down)

    uint32_t parent = NO_TWEEN; // the owning sequence of a nested record
    int vibrato = 10;
    float elasticity = 1.0f;

    // Second cache line: what a running value tween writes each frame.
    alignas(64) float start[MAX_COMPONENTS] = {};
    float change[MAX_COMPONENTS] = {}; // end - start; for a punch, the punch vector
    std::function<void(const float*)> write;

    std::function<void()> onUpdate;
    float end[MAX_COMPONENTS] = {}; // after the start: the absolute end value
    std::function<void(float*)> read;
    std::function<void()> onStart;
    std::function<void()> onComplete;
    std::function<void()> onKill;
    const void* target = nullptr;

    // Sequences only.
    std::vector<SequenceEntry> children; // ordered by `at`, then by insertion
    double lastInsertAt = 0.0;           // where Join puts the next child
    double sequenceTime = -std::numeric_limits<double>::infinity(); // last time the children were put at
    int64_t sequenceLoop = 0;                                       // loop the children were last put in

    uint32_t generation = 0;
    bool inUse = false;

    void SetDuration(double seconds)
    {
        duration = seconds;
        inverseDuration = seconds > 0.0 ? 1.0 / seconds : 0.0;
    }
};

} // namespace eng::detail
