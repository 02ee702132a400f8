#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/tween/Punch.h"

namespace eng {
namespace {

using detail::NO_TWEEN;
using detail::SanitizeSeconds;
using detail::TweenKind;
using detail::TweenRecord;

constexpr double NEG_INF = -std::numeric_limits<double>::infinity();
constexpr double POS_INF = std::numeric_limits<double>::infinity();

// Frame deltas arrive as floats and timeline points are sums of floats; a playhead this close
// to a point counts as having reached it, so a 0.1 s step lands on 0.3 s after three frames.
constexpr double TIME_EPSILON = 1e-6;

// A frame that jumps over more loops of a sequence than this replays only the last ones.
constexpr int64_t MAX_LOOPS_REPLAYED = 64;

double TotalDuration(const TweenRecord& r)
{
    if (r.duration <= 0.0) return r.delay;
    if (r.loops < 0) return POS_INF;
    return r.delay + r.duration * r.loops;
}

bool IsBackwardLoop(const TweenRecord& r, int64_t loop)
{
    return r.loopType == LoopType::Yoyo && (loop & 1) != 0;
}

bool IsTweenKind(TweenKind kind) { return kind == TweenKind::Value || kind == TweenKind::Punch; }

} // namespace

// ---- Pool ------------------------------------------------------------------------------------

TweenManager::Record* TweenManager::Find(uint32_t index, uint32_t generation)
{
    if (index >= m_Capacity) return nullptr;
    Record& r = At(index);
    return r.inUse && r.alive && r.generation == generation ? &r : nullptr;
}

const TweenManager::Record* TweenManager::Find(uint32_t index, uint32_t generation) const
{
    return const_cast<TweenManager*>(this)->Find(index, generation);
}

uint32_t TweenManager::Allocate(TweenKind kind, int components, float duration, bool topLevel)
{
    uint32_t index;
    if (!m_Free.empty()) {
        index = m_Free.back();
        m_Free.pop_back();
    } else {
        if (m_Capacity % CHUNK_SIZE == 0) {
            m_Chunks.push_back(std::make_unique<Record[]>(CHUNK_SIZE));
            // The lists of indices only ever hold records that exist, so growing them with the
            // chunks keeps every later frame free of allocations.
            const size_t records = m_Chunks.size() * CHUNK_SIZE;
            m_Free.reserve(records);
            m_Releasing.reserve(records);
            m_Active.reserve(records);
        }
        index = m_Capacity++;
    }
    Record& r = At(index);
    const uint32_t generation = r.generation;
    std::vector<detail::SequenceEntry> children = std::move(r.children); // keeps its capacity
    r = Record{};
    r.generation = generation;
    r.children = std::move(children);
    r.children.clear();
    r.inUse = true;
    r.alive = true;
    r.kind = kind;
    r.components = static_cast<uint8_t>(components);
    r.SetDuration(SanitizeSeconds(duration));
    r.ease = kind == TweenKind::Sequence ? Ease::Linear : m_DefaultEase;
    if (topLevel) m_Active.push_back(index);
    return index;
}

void TweenManager::Release(uint32_t index)
{
    Record& r = At(index);
    if (!r.inUse) return;
    r.inUse = false;
    r.alive = false;
    ++r.generation;
    // Children first, then the callables: their captures may run code of their own.
    for (size_t i = 0; i < r.children.size(); ++i) Release(r.children[i].index);
    r.children.clear();
    r.write = nullptr;
    r.read = nullptr;
    r.onStart = nullptr;
    r.onUpdate = nullptr;
    r.hasOnUpdate = false;
    r.onComplete = nullptr;
    r.onKill = nullptr;
    m_Free.push_back(index);
}

void TweenManager::Sweep()
{
    if (m_Sweeping) return;
    m_Sweeping = true;
    m_NeedsSweep = false;
    // Compact first, then free: freeing destroys callables, whose captures may create or kill
    // tweens, and that must not happen in the middle of the compaction.
    m_Releasing.clear();
    size_t keep = 0;
    for (uint32_t index : m_Active) {
        Record& r = At(index);
        if (r.parent != NO_TWEEN) continue; // now driven by its sequence, which frees it
        if (!r.alive) {
            m_Releasing.push_back(index);
            continue;
        }
        m_Active[keep++] = index;
    }
    m_Active.resize(keep);
    for (size_t i = 0; i < m_Releasing.size(); ++i) Release(m_Releasing[i]);
    m_Releasing.clear();
    m_Sweeping = false;
}

// ---- Creating --------------------------------------------------------------------------------

Sequence TweenManager::CreateSequence()
{
    uint32_t index = Allocate(TweenKind::Sequence, 0, 0.0f, true);
    return Sequence(this, index, At(index).generation);
}

// ---- Frame -----------------------------------------------------------------------------------

// The steady state of a value tween: between its start and its last frame.
inline void TweenManager::RenderRunning(Record& r, double position)
{
    const double played = position - r.delay;
    const double whole = std::floor(played * r.inverseDuration);
    const int64_t loop = static_cast<int64_t>(whole);
    float progress = static_cast<float>((played - whole * r.duration) * r.inverseDuration);
    if (IsBackwardLoop(r, loop)) progress = 1.0f - progress;
    float eased = EvaluateEase(r.ease, progress);
    if (r.loopType == LoopType::Incremental) eased += static_cast<float>(loop);
    float out[detail::MAX_COMPONENTS];
    for (int i = 0; i < r.components; ++i) out[i] = r.start[i] + r.change[i] * eased;
    Write(r, out);
}

void TweenManager::Update(float scaledDelta, float unscaledDelta)
{
    if (m_Updating) return; // a callback asking for another update
    m_Updating = true;
    const double scaled = scaledDelta > 0.0f && std::isfinite(scaledDelta) ? scaledDelta : 0.0;
    const double unscaled = unscaledDelta > 0.0f && std::isfinite(unscaledDelta) ? unscaledDelta : 0.0;
    // Tweens created by callbacks are appended behind `count` and wait for the next frame.
    const size_t count = m_Active.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = m_Active[i];
        Record& r = At(index);
        if (!r.alive || r.paused || r.parent != NO_TWEEN) continue;
        const double position = r.position + (r.unscaled ? unscaled : scaled);
        // Most frames of most tweens: a value tween already started and not ending this frame.
        if (r.kind == TweenKind::Value && r.inSpan && position < TotalDuration(r) - TIME_EPSILON) {
            r.position = position;
            RenderRunning(r, position);
            if (r.hasOnUpdate) Invoke(r.onUpdate);
            continue;
        }
        Seek(index, position);
        if (r.alive && r.completed) KillRecord(index, true);
    }
    m_Updating = false;
    if (m_NeedsSweep) Sweep();
}

void TweenManager::Seek(uint32_t index, double position)
{
    Record& r = At(index);
    if (!r.alive) return;
    const double total = TotalDuration(r);
    if (position > total - TIME_EPSILON) position = total;
    r.position = position;

    if (position < r.delay - TIME_EPSILON) {
        if (r.inSpan) {
            r.inSpan = false;
            r.completed = false;
            RenderRewound(index);
        }
        return;
    }
    const bool finished = position >= total;
    if (finished && r.completed) return;
    if (!finished) r.completed = false;

    if (!r.started) {
        r.started = true;
        if (IsTweenKind(r.kind)) {
            CaptureStart(r);
            if (!r.alive) return;
        }
        if (r.onStart) {
            Invoke(r.onStart);
            if (!r.alive) return;
        }
    }
    r.inSpan = true;

    int64_t loop = 0;
    double local = r.duration;
    if (finished) {
        loop = std::max(r.loops, 1) - 1;
    } else if (r.duration > 0.0) {
        const double played = std::max(0.0, position - r.delay);
        const double whole = std::floor(played * r.inverseDuration);
        loop = whole < 9.0e18 ? static_cast<int64_t>(whole) : 0;
        local = played - whole * r.duration;
        if (r.loops > 0 && loop >= r.loops) {
            loop = r.loops - 1;
            local = r.duration;
        }
    }
    Render(index, loop, local, finished);
    if (!r.alive) return;

    if (r.hasOnUpdate) {
        Invoke(r.onUpdate);
        if (!r.alive) return;
    }
    if (finished) {
        if (r.completed) return; // a callback above completed it already
        r.completed = true;
        if (r.onComplete) Invoke(r.onComplete);
    }
}

void TweenManager::Render(uint32_t index, int64_t loop, double local, bool finished)
{
    Record& r = At(index);
    switch (r.kind) {
    case TweenKind::Value:
    case TweenKind::Punch: RenderValue(r, loop, local, finished); break;
    case TweenKind::Sequence: RenderSequence(index, loop, local, finished); break;
    case TweenKind::Callback: break;
    }
}

void TweenManager::RenderValue(Record& r, int64_t loop, double local, bool finished)
{
    float out[detail::MAX_COMPONENTS];
    const int n = r.components;
    if (finished) {
        // The end is written as given, never through the ease, so it lands exactly.
        const float* exact = r.end;
        if (r.kind == TweenKind::Punch) {
            exact = r.start;
        } else if (r.loopType == LoopType::Yoyo) {
            exact = (std::max(r.loops, 1) % 2 == 0) ? r.start : r.end;
        } else if (r.loopType == LoopType::Incremental) {
            const float loops = static_cast<float>(std::max(r.loops, 1));
            for (int i = 0; i < n; ++i) out[i] = r.start[i] + r.change[i] * loops;
            exact = out;
        }
        Write(r, exact);
        return;
    }
    float progress = r.duration > 0.0 ? static_cast<float>(local * r.inverseDuration) : 1.0f;
    if (IsBackwardLoop(r, loop)) progress = 1.0f - progress;
    float eased = EvaluateEase(r.ease, progress);
    if (r.kind == TweenKind::Punch) {
        eased = PunchCurve(eased, r.vibrato, r.elasticity);
        for (int i = 0; i < n; ++i) out[i] = r.start[i] + r.change[i] * eased;
    } else if (r.loopType == LoopType::Incremental) {
        const float offset = static_cast<float>(loop) + eased;
        for (int i = 0; i < n; ++i) out[i] = r.start[i] + r.change[i] * offset;
    } else {
        for (int i = 0; i < n; ++i) out[i] = r.start[i] + r.change[i] * eased;
    }
    Write(r, out);
}

void TweenManager::RenderRewound(uint32_t index)
{
    Record& r = At(index);
    if (IsTweenKind(r.kind)) {
        Write(r, r.start);
    } else if (r.kind == TweenKind::Sequence) {
        RewindChildren(index);
        r.sequenceLoop = 0;
    }
}

void TweenManager::RenderSequence(uint32_t index, int64_t loop, double local, bool finished)
{
    Record& r = At(index);
    const double length = r.duration;
    if (loop < r.sequenceLoop) {
        // Played backwards across a loop (a parent sequence going back): replay from the start.
        RewindChildren(index);
        if (!r.alive) return;
        r.sequenceLoop = 0;
    }
    if (loop - r.sequenceLoop > MAX_LOOPS_REPLAYED) r.sequenceLoop = loop - MAX_LOOPS_REPLAYED;
    while (r.sequenceLoop < loop) {
        // Finish the loop the children are in, then set them up for the next one: a forward
        // loop starts from the rewound state, a backward (yoyo) loop from the end.
        PlaceChildren(index, IsBackwardLoop(r, r.sequenceLoop) ? 0.0 : length);
        if (!r.alive) return;
        ++r.sequenceLoop;
        if (!IsBackwardLoop(r, r.sequenceLoop)) {
            RewindChildren(index);
            if (!r.alive) return;
        }
    }
    double time;
    if (finished) {
        time = IsBackwardLoop(r, loop) ? 0.0 : length;
    } else {
        float progress = length > 0.0 ? static_cast<float>(local * r.inverseDuration) : 1.0f;
        if (IsBackwardLoop(r, loop)) progress = 1.0f - progress;
        time = length * std::clamp(static_cast<double>(EvaluateEase(r.ease, progress)), 0.0, 1.0);
    }
    PlaceChildren(index, time);
}

void TweenManager::PlaceChildren(uint32_t index, double time)
{
    Record& r = At(index);
    const double previous = r.sequenceTime;
    r.sequenceTime = time;
    const size_t n = r.children.size();
    // Forwards in timeline order, backwards in reverse, so that of two children writing the same
    // value the one later in the direction of play writes last.
    if (time >= previous) {
        for (size_t i = 0; i < n; ++i) {
            Seek(r.children[i].index, time - r.children[i].at);
            if (!r.alive) return;
        }
    } else {
        for (size_t i = n; i-- > 0;) {
            Seek(r.children[i].index, time - r.children[i].at);
            if (!r.alive) return;
        }
    }
}

void TweenManager::RewindChildren(uint32_t index)
{
    Record& r = At(index);
    for (size_t i = r.children.size(); i-- > 0;) {
        Seek(r.children[i].index, NEG_INF);
        if (!r.alive) return;
    }
    r.sequenceTime = NEG_INF;
}

void TweenManager::CaptureStart(Record& r)
{
    ++m_CallbackDepth;
    r.read(r.start);
    --m_CallbackDepth;
    if (r.kind == TweenKind::Punch) return; // `change` holds the punch itself
    for (int i = 0; i < r.components; ++i) {
        if (r.relative) r.end[i] += r.start[i];
        r.change[i] = r.end[i] - r.start[i];
    }
}

void TweenManager::Invoke(std::function<void()>& slot)
{
    // Empty while it runs: a callback that makes its own tween update again is not re-entered.
    if (!slot) return;
    // Called from a moved-out copy, so the callback may replace or clear its own slot.
    std::function<void()> fn = std::move(slot);
    slot = nullptr;
    ++m_CallbackDepth;
    fn();
    --m_CallbackDepth;
    if (!slot) slot = std::move(fn);
}

// ---- Stopping --------------------------------------------------------------------------------

void TweenManager::KillRecord(uint32_t index, bool runOnKill)
{
    Record& r = At(index);
    if (!r.alive) return;
    r.alive = false;
    CountTarget(r.target, -1);
    m_NeedsSweep = true;
    for (size_t i = 0; i < r.children.size(); ++i) KillRecord(r.children[i].index, false);
    if (runOnKill && r.onKill) Invoke(r.onKill);
}

void TweenManager::KillOrComplete(uint32_t index, bool complete)
{
    if (complete && At(index).parent == NO_TWEEN)
        CompleteRecord(index);
    else
        KillRecord(index, true);
}

void TweenManager::CompleteRecord(uint32_t index)
{
    Record& r = At(index);
    if (!r.alive || r.parent != NO_TWEEN) return;
    if (r.loops < 0) {
        // An endless tween ends the loop it is in.
        int64_t loop = 0;
        if (r.started && r.duration > 0.0)
            loop = static_cast<int64_t>(std::floor(std::max(0.0, r.position - r.delay) / r.duration));
        r.loops = static_cast<int>(std::clamp<int64_t>(loop + 1, 1, std::numeric_limits<int>::max()));
    }
    Seek(index, TotalDuration(r));
    if (r.alive) KillRecord(index, true);
}

int TweenManager::KillTarget(const void* target, bool complete)
{
    if (!target || !m_TargetCounts.contains(target)) return 0;
    std::vector<uint32_t> matches;
    for (uint32_t i = 0; i < m_Capacity; ++i) {
        const Record& r = At(i);
        if (r.inUse && r.alive && r.target == target) matches.push_back(i);
    }
    int stopped = 0;
    for (uint32_t index : matches) {
        if (!At(index).alive) continue; // stopped by an earlier one's callback or sequence
        KillOrComplete(index, complete);
        ++stopped;
    }
    return stopped;
}

bool TweenManager::IsTweening(const void* target, bool onlyPlaying) const
{
    if (!target || !m_TargetCounts.contains(target)) return false;
    if (!onlyPlaying) return true;
    for (uint32_t i = 0; i < m_Capacity; ++i) {
        const Record& r = At(i);
        if (r.inUse && r.alive && r.target == target && IsRecordPlaying(i)) return true;
    }
    return false;
}

int TweenManager::KillAll(bool complete)
{
    std::vector<uint32_t> live;
    for (uint32_t index : m_Active) {
        const Record& r = At(index);
        if (r.alive && r.parent == NO_TWEEN) live.push_back(index);
    }
    int stopped = 0;
    for (uint32_t index : live) {
        if (!At(index).alive) continue;
        KillOrComplete(index, complete);
        ++stopped;
    }
    if (CanSweep()) Sweep();
    return stopped;
}

int TweenManager::ActiveCount() const
{
    int count = 0;
    for (uint32_t index : m_Active) {
        const Record& r = At(index);
        if (r.alive && r.parent == NO_TWEEN) ++count;
    }
    return count;
}

bool TweenManager::IsRecordPlaying(uint32_t index) const
{
    const Record* r = &At(index);
    if (!r->alive) return false;
    while (r->parent != NO_TWEEN) r = &At(r->parent);
    return r->alive && !r->paused && !r->completed;
}

void TweenManager::SetRecordTarget(Record& r, const void* target)
{
    if (r.target == target) return;
    CountTarget(r.target, -1);
    r.target = target;
    CountTarget(r.target, +1);
}

void TweenManager::CountTarget(const void* target, int delta)
{
    if (!target) return;
    auto it = m_TargetCounts.find(target);
    if (it == m_TargetCounts.end()) {
        if (delta > 0) m_TargetCounts.emplace(target, delta);
        return;
    }
    it->second += delta;
    if (it->second <= 0) m_TargetCounts.erase(it);
}

// ---- Sequences -------------------------------------------------------------------------------

bool TweenManager::CanEditSequence(uint32_t sequence) const
{
    // A nested sequence's length is already part of its parent's timeline.
    const Record& s = At(sequence);
    return s.alive && s.kind == TweenKind::Sequence && !s.started && s.parent == NO_TWEEN;
}

bool TweenManager::AddChild(uint32_t sequence, uint32_t child, double at)
{
    if (!CanEditSequence(sequence) || child == sequence) return false;
    Record& c = At(child);
    if (!c.alive || c.parent != NO_TWEEN || c.started || c.kind == TweenKind::Callback) return false;
    for (uint32_t up = At(sequence).parent; up != NO_TWEEN; up = At(up).parent)
        if (up == child) return false; // would nest a sequence inside itself

    if (c.loops < 0) c.loops = 1; // an endless child would never let the sequence end
    c.paused = false;
    c.parent = sequence;
    m_NeedsSweep = true; // leaves the top-level list at the next sweep

    Record& s = At(sequence);
    at = std::max(0.0, at);
    auto place = std::upper_bound(s.children.begin(), s.children.end(), at,
                                  [](double t, const detail::SequenceEntry& e) { return t < e.at; });
    s.children.insert(place, detail::SequenceEntry{child, at});
    s.SetDuration(std::max(s.duration, at + TotalDuration(c)));
    s.lastInsertAt = at;
    return true;
}

void TweenManager::AddCallback(uint32_t sequence, double at, std::function<void()> fn)
{
    if (!CanEditSequence(sequence)) return;
    uint32_t index = Allocate(TweenKind::Callback, 0, 0.0f, false);
    Record& c = At(index);
    c.onComplete = std::move(fn);
    c.parent = sequence;
    Record& s = At(sequence);
    at = std::max(0.0, at);
    auto place = std::upper_bound(s.children.begin(), s.children.end(), at,
                                  [](double t, const detail::SequenceEntry& e) { return t < e.at; });
    s.children.insert(place, detail::SequenceEntry{index, at});
    s.SetDuration(std::max(s.duration, at));
    s.lastInsertAt = at;
}

} // namespace eng
