/*
 * Turns Box2D's begin and end callbacks into enter, stay and exit messages on components.
 * BeginContact stores a pair in a dense array, with a hash index from contact pointer to slot;
 * EndContact takes it out and queues a record of both sides. Deliver later sends the queued exits,
 * then an enter or stay for each live pair, then the exits its handlers caused. Handlers may
 * destroy objects or end contacts, so the code works with weak handles and moves no pair during
 * delivery.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>

#include "platform/physics/Box2DConvert.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody2D.h"

namespace eng {

namespace {

// Addresses of aligned objects share their low bits. The shifts and the multiplication mix higher
// bits into the low ones, which are those the table mask keeps.
size_t HashContact(const b2Contact* c)
{
    uint64_t x = uint64_t(reinterpret_cast<uintptr_t>(c));
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    return size_t(x);
}

Vec2 VelocityOf(const Collider2D* c)
{
    // Colliders on the static ground have no body and count as standing still.
    const Rigidbody2D* rb = c->attachedRigidbody();
    return rb ? rb->velocity() : Vec2{};
}

// Calls fn(component) for every live component of the object, while the object stays alive and
// active; handlers may add, remove or destroy anything meanwhile.
template <class Fn>
void SendTo(const Ref<GameObject>& object, Fn&& fn)
{
    // Goes by index and fetches the object and its list again on every step, because a handler may
    // have changed the list or freed the object.
    for (size_t i = 0;; ++i) {
        GameObject* o = object.Get();
        if (!o || o->isDestroyed() || !o->activeInHierarchy()) return;
        const auto& components = o->components();
        if (i >= components.size()) return;
        Component* c = components[i].get();
        if (!c->isDestroyed()) fn(c);
    }
}

// The collider's object, then its body's object when that is another one.
template <class Fn>
void SendToSide(const Ref<GameObject>& object, const Ref<GameObject>& bodyObject, Fn&& fn)
{
    SendTo(object, fn);
    if (bodyObject && bodyObject.Get() != object.Get()) SendTo(bodyObject, fn);
}

bool Alive(const Ref<GameObject>& o) { return o && !o->isDestroyed() && o->activeInHierarchy(); }

bool HasStayListener(const GameObject& o)
{
    for (const auto& c : o.components())
        if (c->hooks() & Component::HookContactStay) return true;
    return false;
}

// Whether a component of the collider's object or of its body's object hears contacts last.
bool SideHearsStay(const Collider2D* c)
{
    if (HasStayListener(c->gameObject())) return true;
    const Rigidbody2D* rb = c->attachedRigidbody();
    return rb && &rb->gameObject() != &c->gameObject() && HasStayListener(rb->gameObject());
}

} // namespace

ContactTracker::ContactTracker()
{
    m_Pairs.reserve(256);
    m_Ended.reserve(64);
    m_EndedScratch.reserve(64);
}

// ---- Index ---------------------------------------------------------------------------------

int ContactTracker::Find(const b2Contact* contact) const
{
    if (m_IndexKeys.empty()) return -1;
    size_t mask = m_IndexKeys.size() - 1;
    // Linear probing: a key sits at its home position or in the unbroken run after it, so the
    // first empty entry proves it absent. The table is never more than half full, so such an entry
    // exists.
    for (size_t i = HashContact(contact) & mask;; i = (i + 1) & mask) {
        if (!m_IndexKeys[i]) return -1;
        if (m_IndexKeys[i] == contact) return m_Index[i];
    }
}

void ContactTracker::Grow()
{
    std::vector<const b2Contact*> keys;
    std::vector<int32_t> values;
    keys.swap(m_IndexKeys);
    values.swap(m_Index);
    // Starting at 256 and doubling keeps the capacity a power of two, which `size - 1` needs to
    // work as a mask.
    size_t capacity = std::max<size_t>(256, keys.size() * 2);
    m_IndexKeys.assign(capacity, nullptr);
    m_Index.assign(capacity, -1);
    // Reset because IndexInsert counts every key again. Keys cannot simply be copied across, as
    // their home positions depend on the new mask.
    m_IndexCount = 0;
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i]) IndexInsert(keys[i], values[i]);
}

void ContactTracker::IndexInsert(const b2Contact* contact, int slot)
{
    // Grows before the table would pass half full: with 256 entries, the 129th key gives 258 and
    // doubles it. An empty table grows on its first key.
    if ((m_IndexCount + 1) * 2 > m_IndexKeys.size()) Grow();
    size_t mask = m_IndexKeys.size() - 1;
    size_t i = HashContact(contact) & mask;
    while (m_IndexKeys[i]) i = (i + 1) & mask;
    m_IndexKeys[i] = contact;
    m_Index[i] = slot;
    ++m_IndexCount;
}

void ContactTracker::IndexUpdate(const b2Contact* contact, int slot)
{
    size_t mask = m_IndexKeys.size() - 1;
    for (size_t i = HashContact(contact) & mask; m_IndexKeys[i]; i = (i + 1) & mask) {
        if (m_IndexKeys[i] == contact) {
            m_Index[i] = slot;
            return;
        }
    }
}

void ContactTracker::IndexErase(const b2Contact* contact)
{
    if (m_IndexKeys.empty()) return;
    size_t mask = m_IndexKeys.size() - 1;
    size_t i = HashContact(contact) & mask;
    while (m_IndexKeys[i] && m_IndexKeys[i] != contact) i = (i + 1) & mask;
    if (!m_IndexKeys[i]) return;
    // Shift later entries of the probe run back so lookups never stop at a hole.
    size_t j = i;
    for (;;) {
        j = (j + 1) & mask;
        if (!m_IndexKeys[j]) break;
        size_t home = HashContact(m_IndexKeys[j]) & mask;
        // True when the entry at `j` has its home cyclically after the hole `i`, so probing still
        // reaches it and it may stay. With the hole at 5 and an entry at 7, home 6 stays but home
        // 5 moves into the hole. The second form handles a run that wraps past the end of the
        // table.
        bool between = i <= j ? (i < home && home <= j) : (i < home || home <= j);
        if (between) continue;
        m_IndexKeys[i] = m_IndexKeys[j];
        m_Index[i] = m_Index[j];
        i = j;
    }
    m_IndexKeys[i] = nullptr;
    m_Index[i] = -1;
    --m_IndexCount;
}

void ContactTracker::RemoveSlot(int slot)
{
    size_t s = size_t(slot);
    // The last pair fills the gap, so its index entry must be pointed at the new slot. The caller
    // has to erase the removed contact's own index entry.
    if (s + 1 != m_Pairs.size()) {
        m_Pairs[s] = m_Pairs.back();
        IndexUpdate(m_Pairs[s].contact, slot);
    }
    m_Pairs.pop_back();
}

// Sweeps out dead pairs in one pass, keeping the order of the live ones. With slots live, dead,
// live, the third pair moves to slot 1 and its index entry follows. Dead pairs left the index when
// they ended.
void ContactTracker::Compact()
{
    if (m_DeadPairs == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < m_Pairs.size(); ++r) {
        if (m_Pairs[r].dead) continue;
        if (w != r) {
            m_Pairs[w] = m_Pairs[r];
            IndexUpdate(m_Pairs[w].contact, int(w));
        }
        ++w;
    }
    m_Pairs.resize(w);
    m_DeadPairs = 0;
}

void ContactTracker::Clear()
{
    m_Pairs.clear();
    m_Ended.clear();
    m_EndedScratch.clear();
    // Empties the index but keeps its capacity. Pairs and queued endings are dropped without any
    // exit message.
    std::fill(m_IndexKeys.begin(), m_IndexKeys.end(), nullptr);
    std::fill(m_Index.begin(), m_Index.end(), -1);
    m_IndexCount = 0;
    m_DeadPairs = 0;
}

// ---- Box2D callbacks -----------------------------------------------------------------------

void ContactTracker::BeginContact(b2Contact* contact)
{
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    // Skips fixtures without a collider and contacts that are already recorded, so a contact has
    // at most one pair.
    if (!a || !b || Find(contact) >= 0) return;
    Pair p;
    p.contact = contact;
    p.a = a;
    p.b = b;
    p.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    // One behind the current count, so the first stay finds a mismatch and looks up the listeners.
    p.stayCheckedAt = Component::stayListenersJoined - 1;
    // Comes before the push, while the array's size is still the slot the new pair will get.
    IndexInsert(contact, int(m_Pairs.size()));
    m_Pairs.push_back(p);
}

ContactTracker::Side ContactTracker::MakeSide(Collider2D* c)
{
    Side s;
    s.collider = c;
    s.object = &c->gameObject();
    if (Rigidbody2D* rb = c->attachedRigidbody()) {
        s.body = rb;
        // Left empty when body and collider share an object, so that object is not told twice.
        if (&rb->gameObject() != &c->gameObject()) s.bodyObject = &rb->gameObject();
    }
    return s;
}

void ContactTracker::EndContact(b2Contact* contact)
{
    int slot = Find(contact);
    if (slot < 0) return;
    Pair& p = m_Pairs[size_t(slot)];
    // Bodies and velocities are recorded now, because the collider may be detached from its body
    // by the time the exit is delivered.
    if (!m_Silent) {
        Ended e;
        e.a = MakeSide(p.a);
        e.b = MakeSide(p.b);
        e.trigger = p.trigger;
        // The pair was never delivered, so its enter still has to be sent before the exit.
        e.enterFirst = !p.entered;
        e.velocityA = VelocityOf(p.a);
        e.velocityB = VelocityOf(p.b);
        m_Ended.push_back(std::move(e));
    }
    // The index entry goes at once, even during delivery, since Box2D may reuse this contact's
    // address for a new one.
    IndexErase(contact);
    // Deliver is walking the array. Moving the last pair into this slot could make it miss that
    // pair, so the slot is only marked.
    if (m_Delivering) {
        p.dead = true;
        ++m_DeadPairs;
    } else {
        RemoveSlot(slot);
    }
}

// ---- Delivery ------------------------------------------------------------------------------

namespace {

// Builds the view seen by `self`: `collider` is the other party and `otherCollider` the receiver.
// The relative velocity is other minus self, so a receiver moving at (3, 0) towards a resting
// collider sees (-3, 0).
void FillCollision(Collision2D& out, Collider2D* self, Collider2D* other, const b2WorldManifold& wm, int points, float normalSign)
{
    out.collider = other;
    out.otherCollider = self;
    out.rigidbody = other->attachedRigidbody();
    out.otherRigidbody = self->attachedRigidbody();
    out.gameObject = &other->gameObject();
    out.relativeVelocity = VelocityOf(other) - VelocityOf(self);
    out.contactCount = points;
    out.normal = FromB2(wm.normal) * normalSign;
    for (int i = 0; i < points; ++i) {
        out.contacts[i].point = FromB2(wm.points[i]);
        out.contacts[i].normal = out.normal;
        out.contacts[i].separation = wm.separations[i];
    }
}

} // namespace

void ContactTracker::DeliverPair(size_t slot)
{
    Pair& stored = m_Pairs[slot];
    const bool enter = !stored.entered;
    // Set before any handler runs: if one ends this contact, EndContact then queues a plain exit
    // and not a second enter.
    stored.entered = true;
    // Most lasting contacts (candy on candy) have nobody to tell: skip building their views. Who
    // listens is looked up again only after a listener joined somewhere, as looking costs a walk
    // over both sides' components for each of the thousands of contacts in a pile.
    if (!enter) {
        const uint32_t joined = Component::stayListenersJoined;
        if (stored.stayCheckedAt != joined) {
            stored.hearsStay = SideHearsStay(stored.a) || SideHearsStay(stored.b);
            stored.stayCheckedAt = joined;
        }
        if (!stored.hearsStay) return;
    }
    const Pair p = stored;

    // Weak handles: a handler on one side may free the other.
    Side a = MakeSide(p.a);
    Side b = MakeSide(p.b);

    if (p.trigger) {
        auto deliver = [&](const Side& self, const Side& other) {
            if (!self.collider || !Alive(self.object)) return;
            // Read when this side's turn comes, so it is null if a handler on the first side freed
            // the other collider.
            Collider2D* o = other.collider.Get();
            if (enter) SendToSide(self.object, self.bodyObject, [o](Component* c) { c->OnTriggerEnter2D(o); });
            else SendToSide(self.object, self.bodyObject, [o](Component* c) { c->OnTriggerStay2D(o); });
        };
        deliver(a, b);
        deliver(b, a);
        return;
    }

    // Both views are built before any handler runs: the contact may be gone after the first.
    b2WorldManifold wm;
    p.contact->GetWorldManifold(&wm);
    int points = std::min(p.contact->GetManifold()->pointCount, 2);
    // In each view the normal points from the other collider towards the receiver, hence the
    // opposite signs.
    Collision2D forA, forB;
    FillCollision(forA, p.a, p.b, wm, points, -1.0f); // Box2D's normal points from A to B
    FillCollision(forB, p.b, p.a, wm, points, 1.0f);

    auto deliver = [&](const Side& self, const Collision2D& view) {
        if (!self.collider || !Alive(self.object)) return;
        if (enter) SendToSide(self.object, self.bodyObject, [&view](Component* c) { c->OnCollisionEnter2D(view); });
        else SendToSide(self.object, self.bodyObject, [&view](Component* c) { c->OnCollisionStay2D(view); });
    };
    deliver(a, forA);
    deliver(b, forB);
}

void ContactTracker::DeliverEnded(const Ended& e)
{
    if (e.enterFirst) {
        // Began and ended between two deliveries: both sides must still be there to hear of it.
        Collider2D* ca = e.a.collider.Get();
        Collider2D* cb = e.b.collider.Get();
        if (!ca || !cb || !ca->isActiveAndEnabled() || !cb->isActiveAndEnabled()) return;
        if (e.trigger) {
            SendToSide(e.a.object, e.a.bodyObject, [cb](Component* c) { c->OnTriggerEnter2D(cb); });
            SendToSide(e.b.object, e.b.bodyObject, [ca](Component* c) { c->OnTriggerEnter2D(ca); });
        } else {
            // The contact is gone, so there is no manifold to read: the enter is sent with no
            // points and a zero normal.
            b2WorldManifold none{};
            Collision2D forA, forB;
            FillCollision(forA, ca, cb, none, 0, 1.0f);
            FillCollision(forB, cb, ca, none, 0, 1.0f);
            forA.normal = forB.normal = {};
            SendToSide(e.a.object, e.a.bodyObject, [&forA](Component* c) { c->OnCollisionEnter2D(forA); });
            SendToSide(e.b.object, e.b.bodyObject, [&forB](Component* c) { c->OnCollisionEnter2D(forB); });
        }
    }
    auto exitFor = [&](const Side& self, const Side& other, Vec2 selfVelocity, Vec2 otherVelocity) {
        // A destroyed collider's side hears nothing; a disabled one hears its exits.
        if (!self.collider || !Alive(self.object)) return;
        if (e.trigger) {
            Collider2D* o = other.collider.Get();
            SendToSide(self.object, self.bodyObject, [o](Component* c) { c->OnTriggerExit2D(o); });
            return;
        }
        // The collider, body and object of the other side may be null here if they were freed
        // since the contact ended; the velocities are those recorded at that moment.
        Collision2D view;
        view.collider = other.collider.Get();
        view.otherCollider = self.collider.Get();
        view.rigidbody = other.body.Get();
        view.otherRigidbody = self.body.Get();
        view.gameObject = other.object.Get();
        view.relativeVelocity = otherVelocity - selfVelocity;
        SendToSide(self.object, self.bodyObject, [&view](Component* c) { c->OnCollisionExit2D(view); });
    };
    exitFor(e.a, e.b, e.velocityA, e.velocityB);
    exitFor(e.b, e.a, e.velocityB, e.velocityA);
}

void ContactTracker::DeliverEndedQueue()
{
    // Exits may end more contacts (a handler disables a collider): keep going, within reason.
    for (int round = 0; round < 16 && !m_Ended.empty(); ++round) {
        // Swapping lets handlers add to m_Ended while the scratch list is being walked. What
        // remains after 16 rounds stays queued for a later call.
        m_EndedScratch.swap(m_Ended);
        for (const Ended& e : m_EndedScratch) DeliverEnded(e);
        m_EndedScratch.clear();
    }
}

void ContactTracker::Deliver()
{
    // From here until the flag is cleared, EndContact marks pairs dead instead of moving them,
    // which keeps the slot numbers in the loop below valid.
    m_Delivering = true;
    DeliverEndedQueue();
    // No pair can begin during delivery (only the solver starts contacts), so the table only
    // shrinks here; ended pairs are marked dead and swept afterwards.
    for (size_t i = 0; i < m_Pairs.size(); ++i)
        if (!m_Pairs[i].dead) DeliverPair(i);
    // Sends the exits of contacts that enter and stay handlers ended, so they need not wait for
    // the next delivery.
    DeliverEndedQueue();
    m_Delivering = false;
    // Runs only after the last handlers, when nothing refers to slots by number any more except
    // the index, which it updates.
    Compact();
}

} // namespace eng
