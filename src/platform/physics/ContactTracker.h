#pragma once

#include <cstdint>
#include <vector>

#include <box2d/box2d.h>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace eng {

class Collider2D;
class Rigidbody2D;

// Follows which collider pairs touch, from Box2D's begin/end callbacks, and turns that into the
// components' Enter/Stay/Exit calls once the step is over. Box2D reports a pair's end whenever one
// of its fixtures goes away (collider disabled, body destroyed or switched off), so a pair in the
// table always refers to live colliders; exits keep weak references because their colliders may be
// gone by the time they are delivered.
class ContactTracker : public b2ContactListener {
public:
    ContactTracker();

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // Enter for new pairs, Stay for the others, Exit for ended ones.
    void Deliver();
    // Forgets everything (the world is going away).
    void Clear();

    size_t touchingCount() const { return m_Pairs.size() - m_DeadPairs; }

    // While silent, ended contacts are forgotten without Exit calls: used when a component is freed
    // without its callbacks and its object can no longer be looked at safely.
    void SetSilent(bool silent) { m_Silent = silent; }

private:
    struct Pair {
        b2Contact* contact = nullptr;
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        bool trigger = false;
        bool entered = false; // Enter was delivered
        bool dead = false;    // ended while events were being delivered; removed afterwards
        // Whether a side has a component that hears Stay, as of Component::stayListenersJoined
        // being `stayCheckedAt` (one behind the count when the contact began: not looked at yet).
        bool hearsStay = false;
        uint32_t stayCheckedAt = 0;
    };
    struct Side {
        Ref<Collider2D> collider;
        Ref<Rigidbody2D> body;
        Ref<GameObject> object;     // the collider's object
        Ref<GameObject> bodyObject; // the body's object, when different
    };
    struct Ended {
        Side a, b;
        bool trigger = false;
        bool enterFirst = false; // began and ended between two deliveries
        Vec2 velocityA{}, velocityB{};
    };

    // Open-addressing index b2Contact* -> slot in m_Pairs.
    int Find(const b2Contact* contact) const;
    void IndexInsert(const b2Contact* contact, int slot);
    void IndexErase(const b2Contact* contact);
    void IndexUpdate(const b2Contact* contact, int slot);
    void Grow();
    void RemoveSlot(int slot);
    void Compact();

    void DeliverPair(size_t slot);
    void DeliverEnded(const Ended& e);
    void DeliverEndedQueue();
    static Side MakeSide(Collider2D* c);

    std::vector<Pair> m_Pairs;
    std::vector<Ended> m_Ended;
    std::vector<Ended> m_EndedScratch;
    std::vector<int32_t> m_Index; // -1 empty
    std::vector<const b2Contact*> m_IndexKeys;
    size_t m_IndexCount = 0;
    size_t m_DeadPairs = 0;
    bool m_Delivering = false;
    bool m_Silent = false;
};

} // namespace eng
