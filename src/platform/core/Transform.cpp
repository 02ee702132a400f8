/*
 * Turns local placement into world placement and keeps the parent-child links. Setters store local
 * values and mark the subtree dirty; world values are worked out only when a getter asks, parents
 * first, and then cached. Setters given world values convert them through the parent's current
 * placement before storing. Any change of parent must therefore end in a dirty mark, or the cached
 * values would still describe the old chain.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace eng {

namespace {
// Most parents (the pool's holder, screens, level roots) are not turned: skip the sine and cosine then.
Vec2 RotatedBy(Vec2 v, float degrees) { return degrees == 0.0f ? v : v.Rotated(degrees); }
} // namespace

void Transform::MarkSubtreeDirty()
{
    // Iterative walk: deep hierarchies must not overflow the stack. The walk's list is kept
    // between calls, so moving a parent every frame (a pencil, a body with parts) allocates nothing.
    static std::vector<Transform*> stack;
    const size_t base = stack.size();
    stack.push_back(this);
    while (stack.size() > base) {
        Transform* t = stack.back();
        stack.pop_back();
        // The walk goes on below nodes that are already dirty, because their change counters must
        // still rise for each move.
        t->m_Dirty = true;
        ++t->m_ChangeCount;
        stack.insert(stack.end(), t->m_Children.begin(), t->m_Children.end());
    }
}

void Transform::UpdateWorld() const
{
    // Stopping here relies on a clean transform having clean ancestors: marking reaches all
    // descendants, and a refresh cleans the parent first.
    if (!m_Dirty) return;
    if (m_Parent) {
        m_Parent->UpdateWorld();
        m_WorldScale = Vec2::Scale(m_Parent->m_WorldScale, m_LocalScale);
        m_WorldRotation = m_Parent->m_WorldRotation + m_LocalRotation;
        // Scale, then turn, then shift: under a parent at (10,0), turned 90 degrees and scaled by
        // 2, local (1,0) becomes (2,0), then (0,2), then world (10,2).
        m_WorldPosition = m_Parent->m_WorldPosition +
                          RotatedBy(Vec2::Scale(m_LocalPosition, m_Parent->m_WorldScale), m_Parent->m_WorldRotation);
    } else {
        m_WorldScale = m_LocalScale;
        m_WorldRotation = m_LocalRotation;
        m_WorldPosition = m_LocalPosition;
    }
    m_Dirty = false;
}

void Transform::SetLocalPosition(Vec2 p)
{
    m_LocalPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(float degrees)
{
    m_LocalRotation = degrees;
    MarkDirty();
}

void Transform::SetLocalScale(Vec2 s)
{
    m_LocalScale = s;
    MarkDirty();
}

Vec2 Transform::position() const
{
    UpdateWorld();
    return m_WorldPosition;
}

float Transform::rotation() const
{
    UpdateWorld();
    return m_WorldRotation;
}

Vec2 Transform::lossyScale() const
{
    UpdateWorld();
    return m_WorldScale;
}

// A zero divisor gives 0 instead of infinity: (4,6) by (0,2) is (0,3). Under a parent scaled to
// zero on an axis, the original value on that axis is lost.
static Vec2 SafeDivide(Vec2 a, Vec2 b)
{
    return {b.x != 0.0f ? a.x / b.x : 0.0f, b.y != 0.0f ? a.y / b.y : 0.0f};
}

Vec2 Transform::TransformPoint(Vec2 local) const
{
    UpdateWorld();
    return m_WorldPosition + RotatedBy(Vec2::Scale(local, m_WorldScale), m_WorldRotation);
}

// Undoes TransformPoint in reverse order: shift back, turn back, then divide by the scale.
Vec2 Transform::InverseTransformPoint(Vec2 world) const
{
    UpdateWorld();
    return SafeDivide(RotatedBy(world - m_WorldPosition, -m_WorldRotation), m_WorldScale);
}

// Needs a parent, and leaves the dirty mark to SetPosition, which calls it.
void Transform::SetPositionUnderParent(Vec2 p) { m_LocalPosition = m_Parent->InverseTransformPoint(p); }

void Transform::SetRotation(float degrees)
{
    m_LocalRotation = m_Parent ? degrees - m_Parent->rotation() : degrees;
    MarkDirty();
}

void Transform::SetPositionAndRotation(Vec2 p, float degrees)
{
    if (m_Parent) {
        m_LocalPosition = m_Parent->InverseTransformPoint(p);
        m_LocalRotation = degrees - m_Parent->rotation();
    } else {
        m_LocalPosition = p;
        m_LocalRotation = degrees;
    }
    MarkDirty();
}

// Marks nothing dirty; a caller that keeps using the transform must do so, as SetParent does.
void Transform::DetachFromParent()
{
    if (!m_Parent) return;
    // Searched from the back: the child leaving is most often the newest (pools hand out and
    // take back their most recent copy), so a parent with a thousand children costs no more.
    auto& siblings = m_Parent->m_Children;
    auto it = std::find(siblings.rbegin(), siblings.rend(), this);
    // A reverse iterator's base() is one past its element, so stepping on by one first makes it
    // point at the child itself.
    if (it != siblings.rend()) siblings.erase(std::next(it).base());
    m_Parent = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays)
{
    if (newParent == m_Parent) return;
    if (newParent && (newParent == this || newParent->IsChildOf(this))) return; // no cycles
    // World values and active state are read before unlinking, while they still reflect the old
    // parent.
    Vec2 wp = position();
    float wr = rotation();
    Vec2 ws = lossyScale();
    bool wasActive = m_GameObject->activeInHierarchy();
    const bool wasRoot = m_Parent == nullptr;
    DetachFromParent();
    m_Parent = newParent;
    if (newParent) {
        newParent->m_Children.push_back(this);
        newParent->m_GameObject->InvalidatePassive();
    }
    if (worldPositionStays) {
        if (newParent) {
            m_LocalPosition = newParent->InverseTransformPoint(wp);
            m_LocalRotation = wr - newParent->rotation();
            // World scale 3 under a parent of scale 2 gives local scale 1.5.
            m_LocalScale = SafeDivide(ws, newParent->lossyScale());
        } else {
            m_LocalPosition = wp;
            m_LocalRotation = wr;
            m_LocalScale = ws;
        }
    }
    // Needed even when local values are kept, since a new parent changes the world values.
    MarkDirty();
    m_GameObject->OnParentChanged(wasActive, wasRoot);
}

int Transform::GetSiblingIndex() const
{
    if (!m_Parent) return m_GameObject->RootIndex();
    auto& s = m_Parent->m_Children;
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index)
{
    // Root objects are not reordered here; the call does nothing for them.
    if (!m_Parent) return;
    auto& s = m_Parent->m_Children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after removal: with three siblings, index 3 becomes 2, the last place.
    // SetAsLastSibling relies on this.
    index = std::clamp(index, 0, int(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling()
{
    if (m_Parent) SetSiblingIndex(int(m_Parent->m_Children.size()));
}

// Empty parts are skipped, so "A//B" equals "A/B" and an empty path returns this transform. Among
// children of the same name the first wins, active or not.
Transform* Transform::Find(std::string_view path) const
{
    const Transform* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            cur = cur->m_Parent;
            continue;
        }
        const Transform* found = nullptr;
        for (Transform* c : cur->m_Children) {
            if (c->gameObject().name() == part) {
                found = c;
                break;
            }
        }
        // No match, like ".." above a root, leaves null, which ends the loop and is returned.
        cur = found;
    }
    return const_cast<Transform*>(cur);
}

// A transform counts as a child of itself; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const
{
    for (const Transform* t = this; t; t = t->m_Parent)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::root()
{
    Transform* t = this;
    while (t->m_Parent) t = t->m_Parent;
    return t;
}

} // namespace eng
