#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Vec.h"

namespace eng {

class GameObject;

// Position, rotation (degrees about the view axis, counter-clockwise, y up) and scale of an
// object, relative to its parent. World values are derived from the parent chain and cached;
// a change marks the whole subtree dirty and bumps its change counter, which the physics layer
// watches to know when a body was moved by code.
class Transform {
public:
    explicit Transform(GameObject& owner) : m_GameObject(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *m_GameObject; }

    // Local values.
    Vec2 localPosition() const { return m_LocalPosition; }
    float localRotation() const { return m_LocalRotation; }
    Vec2 localScale() const { return m_LocalScale; }
    float localZ() const { return m_LocalZ; }
    void SetLocalPosition(Vec2 p);
    void SetLocalRotation(float degrees);
    void SetLocalScale(Vec2 s);
    void SetLocalZ(float z) { m_LocalZ = z; }

    // World values.
    Vec2 position() const;
    float rotation() const;   // degrees, not wrapped
    Vec2 lossyScale() const;
    void SetPosition(Vec2 p)
    {
        // Without a parent the world position is the local one (every pooled drop, each frame).
        if (m_Parent) SetPositionUnderParent(p);
        else m_LocalPosition = p;
        MarkDirty();
    }
    void SetRotation(float degrees);
    void SetPositionAndRotation(Vec2 p, float degrees);

    Vec2 right() const { return Vec2{1, 0}.Rotated(rotation()); }
    Vec2 up() const { return Vec2{0, 1}.Rotated(rotation()); }

    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;
    Vec2 TransformDirection(Vec2 local) const { return local.Rotated(rotation()); }
    Vec2 InverseTransformDirection(Vec2 world) const { return world.Rotated(-rotation()); }
    void Translate(Vec2 delta) { SetPosition(position() + delta); }

    // Hierarchy.
    Transform* parent() const { return m_Parent; }
    // worldPositionStays: keep world position, rotation and scale (local values recomputed);
    // otherwise keep the local values.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return int(m_Children.size()); }
    Transform* GetChild(int index) const { return m_Children.at(size_t(index)); }
    const std::vector<Transform*>& children() const { return m_Children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Finds a descendant by a "/"-separated path of names ("Panel/Button"); ".." climbs to the parent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;
    Transform* root();

    // Bumped every time the world placement of this transform changes.
    uint32_t changeCount() const { return m_ChangeCount; }

private:
    friend class GameObject;
    friend class World;
    void MarkDirty()
    {
        m_Dirty = true;
        ++m_ChangeCount;
        // Most moved objects with children have only parts without children of their own:
        // those need no walk.
        for (Transform* child : m_Children) {
            if (child->m_Children.empty()) {
                child->m_Dirty = true;
                ++child->m_ChangeCount;
            } else {
                child->MarkSubtreeDirty();
            }
        }
    }
    void MarkSubtreeDirty();
    void SetPositionUnderParent(Vec2 p);
    void UpdateWorld() const;
    void DetachFromParent();

    // Hierarchy and what a move writes first (see the layout note in GameObject).
    GameObject* m_GameObject;
    Transform* m_Parent = nullptr;
    std::vector<Transform*> m_Children;
    Vec2 m_LocalPosition{};
    mutable bool m_Dirty = true;
    uint32_t m_ChangeCount = 0;

    float m_LocalRotation = 0.0f;
    Vec2 m_LocalScale{1, 1};
    float m_LocalZ = 0.0f;
    mutable Vec2 m_WorldPosition{};
    mutable float m_WorldRotation = 0.0f;
    mutable Vec2 m_WorldScale{1, 1};
};

} // namespace eng
