#pragma once

#include <cstdint>
#include <functional>

#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"

namespace eng {

class TweenManager;
class Tween;

// A cheap, copyable name for a running tween or sequence. It stays safe to use after the tween
// has ended or been killed: it then reads as inactive and every call does nothing.
// Timing options (delay, loops, unscaled time) of a tween nested in a sequence are fixed when it
// is added; the sequence drives it, so Pause/Play/Complete on it do nothing.
class TweenHandle {
public:
    TweenHandle() = default;

    // Alive: not yet completed or killed.
    bool IsActive() const;
    // Alive and neither paused nor finished (the delay counts as playing).
    bool IsPlaying() const;
    // Seconds of one loop, or of every loop (infinite for endless loops); the delay is not counted.
    float Duration(bool includeLoops = true) const;
    // Seconds played since the delay ended, across loops or within the current loop.
    float Elapsed(bool includeLoops = true) const;

    // Stops it where it is (or, with `complete`, jumps to the end first as Complete does); OnKill runs.
    void Kill(bool complete = false) const;
    // Jumps to the end value, runs OnComplete once and kills it. An endless tween ends its
    // current loop.
    void Complete() const;

    bool operator==(const TweenHandle&) const = default;

protected:
    TweenHandle(TweenManager* manager, uint32_t index, uint32_t generation)
        : m_Manager(manager), m_Index(index), m_Generation(generation)
    {
    }

    void DoSetDelay(float seconds) const;
    void DoSetEase(Ease ease) const;
    void DoSetLoops(int count, LoopType type) const;
    void DoSetUpdate(bool unscaledTime) const;
    void DoSetTarget(const void* target) const;
    void DoSetRelative(bool relative) const;
    void DoOnStart(std::function<void()> fn) const;
    void DoOnUpdate(std::function<void()> fn) const;
    void DoOnComplete(std::function<void()> fn) const;
    void DoOnKill(std::function<void()> fn) const;
    void DoPause() const;
    void DoPlay() const;

    friend class TweenManager;
    friend class Sequence;

    TweenManager* m_Manager = nullptr;
    uint32_t m_Index = 0;
    uint32_t m_Generation = 0;
};

// The fluent options shared by tweens and sequences; each returns the same handle.
template <class Self>
class TweenOptions : public TweenHandle {
public:
    TweenOptions() = default;

    // Seconds to wait before starting; the start value is read when the wait ends.
    Self SetDelay(float seconds) const { DoSetDelay(seconds); return self(); }
    Self SetEase(Ease ease) const { DoSetEase(ease); return self(); }
    // count: number of plays, -1 for no end (0 counts as 1).
    Self SetLoops(int count, LoopType type = LoopType::Restart) const { DoSetLoops(count, type); return self(); }
    // true: runs on unscaled time, so it keeps moving while the game's time scale is 0.
    Self SetUpdate(bool unscaledTime) const { DoSetUpdate(unscaledTime); return self(); }
    // Groups it under a key for KillTarget / CompleteTarget / IsTweening.
    Self SetTarget(const void* target) const { DoSetTarget(target); return self(); }
    // The end value is an offset from the start value (read when the tween starts).
    Self SetRelative(bool relative = true) const { DoSetRelative(relative); return self(); }
    Self OnStart(std::function<void()> fn) const { DoOnStart(std::move(fn)); return self(); }
    // Runs after every frame that moved it.
    Self OnUpdate(std::function<void()> fn) const { DoOnUpdate(std::move(fn)); return self(); }
    Self OnComplete(std::function<void()> fn) const { DoOnComplete(std::move(fn)); return self(); }
    // Runs once when it dies, whether completed or killed.
    Self OnKill(std::function<void()> fn) const { DoOnKill(std::move(fn)); return self(); }
    Self Pause() const { DoPause(); return self(); }
    Self Play() const { DoPlay(); return self(); }

protected:
    TweenOptions(TweenManager* manager, uint32_t index, uint32_t generation)
        : TweenHandle(manager, index, generation)
    {
    }

private:
    Self self() const { return static_cast<const Self&>(*this); }
};

// A value tween or punch.
class Tween : public TweenOptions<Tween> {
public:
    Tween() = default;

private:
    Tween(TweenManager* manager, uint32_t index, uint32_t generation)
        : TweenOptions(manager, index, generation)
    {
    }
    friend class TweenManager;
    friend class Sequence;
};

// A timeline of tweens, intervals and callbacks. Build it in the frame it is created: once it
// has started playing, or has itself been nested, it no longer accepts changes. A nested tween
// belongs to the sequence and is never updated on its own; its start value is read when the
// sequence's playhead reaches it, and an endless one plays once. Callbacks run each time the
// playhead passes them going forwards. Incremental loops of a sequence replay like Restart.
class Sequence : public TweenOptions<Sequence> {
public:
    Sequence() = default;

    // At the current end of the sequence.
    Sequence Append(const TweenHandle& tween) const;
    // At the start time of the last thing appended, inserted or joined.
    Sequence Join(const TweenHandle& tween) const;
    // At `atTime` seconds from the sequence's start.
    Sequence Insert(float atTime, const TweenHandle& tween) const;
    Sequence AppendInterval(float seconds) const;
    // Moves everything already added later by `seconds`.
    Sequence PrependInterval(float seconds) const;
    Sequence AppendCallback(std::function<void()> fn) const;
    Sequence InsertCallback(float atTime, std::function<void()> fn) const;

    Tween AsTween() const { return Tween(m_Manager, m_Index, m_Generation); }
    operator Tween() const { return AsTween(); }

private:
    Sequence(TweenManager* manager, uint32_t index, uint32_t generation)
        : TweenOptions(manager, index, generation)
    {
    }
    friend class TweenManager;
};

} // namespace eng
