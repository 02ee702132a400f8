#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vec.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenRecord.h"
#include "platform/tween/TweenValue.h"

namespace eng {

// Runs tweens and sequences. Values are reached only through the getter and setter given to each
// tween; the target key groups tweens of one object so that the object can stop them when it dies.
// Records are pooled and a frame's update allocates nothing. Callbacks may create, kill or
// complete tweens (themselves included) at any time: a tween created during Update first moves on
// the next Update, and a killed tween never writes again.
class TweenManager {
public:
    TweenManager() = default;
    ~TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // ---- Creating ---------------------------------------------------------------------------
    // Tweens from the getter's value, read when the delay has passed, to `endValue`.
    // The getter returns the value; the setter takes it. Default ease: DefaultEase().
    template <class Getter, class Setter>
    Tween To(Getter&& getter, Setter&& setter, float endValue, float duration)
    {
        return MakeValueTween<float>(detail::TweenKind::Value, std::forward<Getter>(getter),
                                     std::forward<Setter>(setter), endValue, duration);
    }
    template <class Getter, class Setter>
    Tween To(Getter&& getter, Setter&& setter, Vec2 endValue, float duration)
    {
        return MakeValueTween<Vec2>(detail::TweenKind::Value, std::forward<Getter>(getter),
                                    std::forward<Setter>(setter), endValue, duration);
    }
    template <class Getter, class Setter>
    Tween To(Getter&& getter, Setter&& setter, Vec3 endValue, float duration)
    {
        return MakeValueTween<Vec3>(detail::TweenKind::Value, std::forward<Getter>(getter),
                                    std::forward<Setter>(setter), endValue, duration);
    }
    template <class Getter, class Setter>
    Tween To(Getter&& getter, Setter&& setter, Color endValue, float duration)
    {
        return MakeValueTween<Color>(detail::TweenKind::Value, std::forward<Getter>(getter),
                                     std::forward<Setter>(setter), endValue, duration);
    }

    // Shakes the value away from its start by up to `punch` and brings it back to exactly the
    // start: `vibrato` swings, each smaller than the last, the backward ones scaled by
    // `elasticity` (0..1). See PunchCurve.
    template <class Getter, class Setter>
    Tween Punch(Getter&& getter, Setter&& setter, float punch, float duration, int vibrato = 10, float elasticity = 1.0f)
    {
        return MakePunch<float>(std::forward<Getter>(getter), std::forward<Setter>(setter), punch, duration, vibrato, elasticity);
    }
    template <class Getter, class Setter>
    Tween Punch(Getter&& getter, Setter&& setter, Vec2 punch, float duration, int vibrato = 10, float elasticity = 1.0f)
    {
        return MakePunch<Vec2>(std::forward<Getter>(getter), std::forward<Setter>(setter), punch, duration, vibrato, elasticity);
    }
    template <class Getter, class Setter>
    Tween Punch(Getter&& getter, Setter&& setter, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f)
    {
        return MakePunch<Vec3>(std::forward<Getter>(getter), std::forward<Setter>(setter), punch, duration, vibrato, elasticity);
    }

    // An empty sequence (ease Linear); fill it in the same frame.
    Sequence CreateSequence();

    // ---- Running ----------------------------------------------------------------------------
    // Once per frame: scaled seconds for normal tweens, real seconds for SetUpdate(true) ones.
    void Update(float scaledDelta, float unscaledDelta);

    // Kills every tween on `target`, nested ones too (their sequence runs on without them).
    // With `complete`, top-level ones jump to their end first. Returns how many were stopped.
    int KillTarget(const void* target, bool complete = false);
    int CompleteTarget(const void* target) { return KillTarget(target, true); }
    // Whether a tween on `target` is alive (with `onlyPlaying`: alive and not paused).
    bool IsTweening(const void* target, bool onlyPlaying = false) const;
    // Kills every tween and sequence; returns how many top-level ones there were.
    int KillAll(bool complete = false);
    // Alive top-level tweens and sequences (nested tweens are not counted).
    int ActiveCount() const;

    // The ease of new tweens (sequences always start Linear). OutQuad unless changed.
    void SetDefaultEase(Ease ease) { m_DefaultEase = ease; }
    Ease DefaultEase() const { return m_DefaultEase; }

private:
    friend class TweenHandle;
    friend class Sequence;
    using Record = detail::TweenRecord;

    static constexpr uint32_t CHUNK_SIZE = 128;

    template <class T, class Getter, class Setter>
    Tween MakeValueTween(detail::TweenKind kind, Getter&& getter, Setter&& setter, const T& value, float duration)
    {
        using Traits = TweenValueTraits<T>;
        uint32_t index = Allocate(kind, Traits::COMPONENTS, duration, true);
        Record& r = At(index);
        r.read = [get = std::forward<Getter>(getter)](float* out) mutable { Traits::Store(static_cast<T>(get()), out); };
        r.write = [set = std::forward<Setter>(setter)](const float* in) mutable { set(Traits::Load(in)); };
        Traits::Store(value, kind == detail::TweenKind::Punch ? r.change : r.end);
        return Tween(this, index, r.generation);
    }
    template <class T, class Getter, class Setter>
    Tween MakePunch(Getter&& getter, Setter&& setter, const T& punch, float duration, int vibrato, float elasticity)
    {
        Tween t = MakeValueTween<T>(detail::TweenKind::Punch, std::forward<Getter>(getter),
                                    std::forward<Setter>(setter), punch, duration);
        Record& r = At(t.m_Index);
        r.vibrato = vibrato;
        r.elasticity = elasticity;
        return t;
    }

    Record& At(uint32_t index) { return m_Chunks[index / CHUNK_SIZE][index % CHUNK_SIZE]; }
    const Record& At(uint32_t index) const { return m_Chunks[index / CHUNK_SIZE][index % CHUNK_SIZE]; }
    // The live record a handle names, or null.
    Record* Find(uint32_t index, uint32_t generation);
    const Record* Find(uint32_t index, uint32_t generation) const;

    uint32_t Allocate(detail::TweenKind kind, int components, float duration, bool topLevel);
    void Release(uint32_t index);
    void Sweep();
    bool CanSweep() const { return !m_Updating && m_CallbackDepth == 0; }

    // Puts the record's playhead at `position` (seconds from its creation, delay included),
    // writing its value or moving its children and running its callbacks.
    void Seek(uint32_t index, double position);
    void Render(uint32_t index, int64_t loop, double local, bool finished);
    void RenderValue(Record& r, int64_t loop, double local, bool finished);
    void RenderSequence(uint32_t index, int64_t loop, double local, bool finished);
    void RenderRewound(uint32_t index);
    void PlaceChildren(uint32_t index, double time);
    void RewindChildren(uint32_t index);
    void CaptureStart(Record& r);
    void RenderRunning(Record& r, double position);
    void Write(Record& r, const float* values)
    {
        ++m_CallbackDepth;
        r.write(values);
        --m_CallbackDepth;
    }
    void Invoke(std::function<void()>& slot);

    void KillRecord(uint32_t index, bool runOnKill);
    void KillOrComplete(uint32_t index, bool complete);
    void CompleteRecord(uint32_t index);
    bool IsRecordPlaying(uint32_t index) const;
    void SetRecordTarget(Record& r, const void* target);
    void CountTarget(const void* target, int delta);

    // Sequence building.
    bool CanEditSequence(uint32_t sequence) const;
    bool AddChild(uint32_t sequence, uint32_t child, double at);
    void AddCallback(uint32_t sequence, double at, std::function<void()> fn);

    std::vector<std::unique_ptr<Record[]>> m_Chunks;
    uint32_t m_Capacity = 0;
    std::vector<uint32_t> m_Free;
    std::vector<uint32_t> m_Active; // top-level records in creation order (nested ones leave at the next sweep)
    std::vector<uint32_t> m_Releasing;
    std::unordered_map<const void*, int> m_TargetCounts; // alive records per target
    Ease m_DefaultEase = Ease::OutQuad;
    bool m_Updating = false;
    bool m_Sweeping = false;
    bool m_NeedsSweep = false;
    int m_CallbackDepth = 0;
};

} // namespace eng
