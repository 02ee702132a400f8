#include "platform/tween/Tween.h"

#include <cmath>
#include <limits>

#include "platform/tween/TweenManager.h"

namespace eng {

using detail::NO_TWEEN;
using detail::SanitizeSeconds;

// ---- Queries ---------------------------------------------------------------------------------

bool TweenHandle::IsActive() const
{
    return m_Manager && m_Manager->Find(m_Index, m_Generation);
}

bool TweenHandle::IsPlaying() const
{
    return IsActive() && m_Manager->IsRecordPlaying(m_Index);
}

float TweenHandle::Duration(bool includeLoops) const
{
    const detail::TweenRecord* r = m_Manager ? m_Manager->Find(m_Index, m_Generation) : nullptr;
    if (!r) return 0.0f;
    if (!includeLoops || r->duration <= 0.0) return static_cast<float>(r->duration);
    if (r->loops < 0) return std::numeric_limits<float>::infinity();
    return static_cast<float>(r->duration * r->loops);
}

float TweenHandle::Elapsed(bool includeLoops) const
{
    const detail::TweenRecord* r = m_Manager ? m_Manager->Find(m_Index, m_Generation) : nullptr;
    if (!r || !(r->position > r->delay)) return 0.0f;
    double played = r->position - r->delay;
    if (!includeLoops && r->duration > 0.0) {
        if (r->completed) return static_cast<float>(r->duration);
        played = std::fmod(played, r->duration);
    }
    return static_cast<float>(played);
}

// ---- Control ---------------------------------------------------------------------------------

void TweenHandle::Kill(bool complete) const
{
    if (IsActive()) m_Manager->KillOrComplete(m_Index, complete);
}

void TweenHandle::Complete() const
{
    if (IsActive()) m_Manager->CompleteRecord(m_Index);
}

void TweenHandle::DoPause() const
{
    if (auto* r = m_Manager ? m_Manager->Find(m_Index, m_Generation) : nullptr)
        if (r->parent == NO_TWEEN) r->paused = true;
}

void TweenHandle::DoPlay() const
{
    if (auto* r = m_Manager ? m_Manager->Find(m_Index, m_Generation) : nullptr) r->paused = false;
}

// ---- Options ---------------------------------------------------------------------------------
// Timing of a nested tween is part of its sequence's timeline, so it is fixed once nested.

void TweenHandle::DoSetDelay(float seconds) const
{
    if (auto* r = m_Manager ? m_Manager->Find(m_Index, m_Generation) : nullptr)
        if (r->parent == NO_TWEEN) r->delay = SanitizeSeconds(seconds);
}

void TweenHandle::DoSetEase(Ease ease) const
{
    if (auto* r = m_Manager ? m_Manager->Find(m_Index, m_Generation) : nullptr) r->ease = ease;
}

void TweenHandle::DoSetLoops(int count, LoopType type) const
{
    if (auto* r = m_Manager ? m_Manager->Find(m_Index, m_Generation) : nullptr) {
        if (r->parent != NO_TWEEN) return;
        r->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        r->loopType = type;
    }
}

void TweenHandle::DoSetUpdate(bool unscaledTime) const
{
    if (auto* r = m_Manager ? m_Manager->Find(m_Index, m_Generation) : nullptr)
        if (r->parent == NO_TWEEN) r->unscaled = unscaledTime;
}

void TweenHandle::DoSetTarget(const void* target) const
{
    if (auto* r = m_Manager ? m_Manager->Find(m_Index, m_Generation) : nullptr) m_Manager->SetRecordTarget(*r, target);
}

void TweenHandle::DoSetRelative(bool relative) const
{
    if (auto* r = m_Manager ? m_Manager->Find(m_Index, m_Generation) : nullptr)
        if (!r->started) r->relative = relative; // the end is resolved when the tween starts
}

void TweenHandle::DoOnStart(std::function<void()> fn) const
{
    if (auto* r = m_Manager ? m_Manager->Find(m_Index, m_Generation) : nullptr) r->onStart = std::move(fn);
}

void TweenHandle::DoOnUpdate(std::function<void()> fn) const
{
    if (auto* r = m_Manager ? m_Manager->Find(m_Index, m_Generation) : nullptr) {
        r->onUpdate = std::move(fn);
        r->hasOnUpdate = static_cast<bool>(r->onUpdate);
    }
}

void TweenHandle::DoOnComplete(std::function<void()> fn) const
{
    if (auto* r = m_Manager ? m_Manager->Find(m_Index, m_Generation) : nullptr) r->onComplete = std::move(fn);
}

void TweenHandle::DoOnKill(std::function<void()> fn) const
{
    if (auto* r = m_Manager ? m_Manager->Find(m_Index, m_Generation) : nullptr) r->onKill = std::move(fn);
}

// ---- Sequence building -----------------------------------------------------------------------
// A handle of another manager, a dead tween, one already nested or already playing is refused.

Sequence Sequence::Append(const TweenHandle& tween) const
{
    auto* s = m_Manager ? m_Manager->Find(m_Index, m_Generation) : nullptr;
    if (s && tween.m_Manager == m_Manager && tween.IsActive()) m_Manager->AddChild(m_Index, tween.m_Index, s->duration);
    return *this;
}

Sequence Sequence::Join(const TweenHandle& tween) const
{
    auto* s = m_Manager ? m_Manager->Find(m_Index, m_Generation) : nullptr;
    if (s && tween.m_Manager == m_Manager && tween.IsActive()) m_Manager->AddChild(m_Index, tween.m_Index, s->lastInsertAt);
    return *this;
}

Sequence Sequence::Insert(float atTime, const TweenHandle& tween) const
{
    auto* s = m_Manager ? m_Manager->Find(m_Index, m_Generation) : nullptr;
    if (s && tween.m_Manager == m_Manager && tween.IsActive())
        m_Manager->AddChild(m_Index, tween.m_Index, SanitizeSeconds(atTime));
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const
{
    auto* s = m_Manager ? m_Manager->Find(m_Index, m_Generation) : nullptr;
    if (s && m_Manager->CanEditSequence(m_Index)) {
        s->lastInsertAt = s->duration;
        s->SetDuration(s->duration + SanitizeSeconds(seconds));
    }
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) const
{
    auto* s = m_Manager ? m_Manager->Find(m_Index, m_Generation) : nullptr;
    if (s && m_Manager->CanEditSequence(m_Index)) {
        const double shift = SanitizeSeconds(seconds);
        for (auto& child : s->children) child.at += shift;
        s->SetDuration(s->duration + shift);
        s->lastInsertAt += shift;
    }
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> fn) const
{
    auto* s = m_Manager ? m_Manager->Find(m_Index, m_Generation) : nullptr;
    if (s) m_Manager->AddCallback(m_Index, s->duration, std::move(fn));
    return *this;
}

Sequence Sequence::InsertCallback(float atTime, std::function<void()> fn) const
{
    if (IsActive()) m_Manager->AddCallback(m_Index, SanitizeSeconds(atTime), std::move(fn));
    return *this;
}

} // namespace eng
