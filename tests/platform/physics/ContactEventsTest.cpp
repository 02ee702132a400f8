#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "PhysicsFixture.h"
#include "platform/core/Time.h"

using namespace eng;

namespace {

// Writes every physics event it hears as "<Kind> <self>/<other>" with the step it came in.
struct Recorder : Component {
    static inline std::vector<std::string>* log = nullptr;
    std::function<void(const std::string&, GameObject*)> onEvent;

    void Note(const char* kind, GameObject* other)
    {
        // Events come after the step, never from inside it.
        EXPECT_FALSE(Physics2D::Get().world().IsLocked());
        std::string line = std::string(kind) + " " + gameObject().name() + "/" + (other ? other->name() : "?");
        log->push_back(line);
        if (onEvent) onEvent(kind, other);
    }
    void OnCollisionEnter2D(const Collision2D& c) override
    {
        EXPECT_GT(c.contactCount, 0);
        // This side's collider is on this object, or on a child when this object has the body.
        EXPECT_TRUE(&c.otherCollider->gameObject() == &gameObject() ||
                    (c.otherRigidbody && &c.otherRigidbody->gameObject() == &gameObject()));
        Note("CollisionEnter", c.gameObject);
    }
    void OnCollisionStay2D(const Collision2D& c) override { Note("CollisionStay", c.gameObject); }
    void OnCollisionExit2D(const Collision2D& c) override { Note("CollisionExit", c.gameObject); }
    void OnTriggerEnter2D(Collider2D* c) override { Note("TriggerEnter", c ? &c->gameObject() : nullptr); }
    void OnTriggerStay2D(Collider2D* c) override { Note("TriggerStay", c ? &c->gameObject() : nullptr); }
    void OnTriggerExit2D(Collider2D* c) override { Note("TriggerExit", c ? &c->gameObject() : nullptr); }
};

class ContactEventsTest : public PhysicsTest {
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        Recorder::log = &log;
    }
    void TearDown() override
    {
        PhysicsTest::TearDown();
        Recorder::log = nullptr;
    }
    int Count(const std::string& line) const { return int(std::count(log.begin(), log.end(), line)); }
    std::vector<std::string> log;
};

} // namespace

TEST_F(ContactEventsTest, TriggerAndCollisionEventsInOrder)
{
    // A sensor band the drop falls through, then a floor it lands on.
    GameObject* zone = StaticBox({0, 0}, {4, 0.4f});
    zone->SetName("Zone");
    zone->GetComponent<Collider2D>()->SetTrigger(true);
    zone->AddComponent<Recorder>();
    GameObject* floor = StaticBox({0, -2}, {4, 1});
    floor->SetName("Floor");
    floor->AddComponent<Recorder>();
    GameObject* drop = Drop({0, 1});
    drop->AddComponent<Recorder>();

    Step(100);
    // Each side hears each event once per begin and end; stays in between.
    EXPECT_EQ(Count("TriggerEnter Drop/Zone"), 1);
    EXPECT_EQ(Count("TriggerEnter Zone/Drop"), 1);
    EXPECT_EQ(Count("TriggerExit Drop/Zone"), 1);
    EXPECT_EQ(Count("TriggerExit Zone/Drop"), 1);
    EXPECT_EQ(Count("CollisionEnter Drop/Floor"), 1);
    EXPECT_EQ(Count("CollisionEnter Floor/Drop"), 1);
    EXPECT_EQ(Count("CollisionExit Drop/Floor"), 0);
    EXPECT_GT(Count("CollisionStay Drop/Floor"), 10);
    // No collision events for the sensor, no trigger events for the floor.
    EXPECT_EQ(Count("CollisionEnter Drop/Zone"), 0);
    EXPECT_EQ(Count("TriggerEnter Drop/Floor"), 0);

    auto at = [&](const std::string& s) { return std::find(log.begin(), log.end(), s) - log.begin(); };
    EXPECT_LT(at("TriggerEnter Drop/Zone"), at("TriggerStay Drop/Zone"));
    EXPECT_LT(at("TriggerStay Drop/Zone"), at("TriggerExit Drop/Zone"));
    EXPECT_LT(at("TriggerExit Drop/Zone"), at("CollisionEnter Drop/Floor"));
    EXPECT_LT(at("CollisionEnter Drop/Floor"), at("CollisionStay Drop/Floor"));
}

TEST_F(ContactEventsTest, HandlerMayDestroyOrDeactivateTheOtherObject)
{
    GameObject* mouth = StaticBox({0, 0}, {4, 0.4f});
    mouth->SetName("Mouth");
    mouth->GetComponent<Collider2D>()->SetTrigger(true);
    auto* rec = mouth->AddComponent<Recorder>();
    // Two drops reach the zone in the same step; the handler eats each one it hears of.
    std::vector<GameObject*> drops{Drop({-1, 0.6f}), Drop({1, 0.6f})};
    drops[0]->AddComponent<Recorder>();
    drops[1]->AddComponent<Recorder>();
    rec->onEvent = [](const std::string& kind, GameObject* other) {
        if (kind == "TriggerEnter" && other) World::Get().Destroy(other);
    };

    for (int i = 0; i < 30 && Count("TriggerEnter Mouth/Drop") < 2; ++i) Step();
    EXPECT_EQ(Count("TriggerEnter Mouth/Drop"), 2);
    // The destroyed drops hear nothing more.
    Step(5);
    EXPECT_EQ(Count("TriggerStay Mouth/Drop"), 0);
    EXPECT_EQ(Count("TriggerExit Drop/Mouth"), 0);
    // The zone hears the end of each contact once the drops are gone, with no collider left to name.
    EXPECT_EQ(Count("TriggerExit Mouth/?"), 2);
    EXPECT_EQ(Physics2D::Get().colliderCount(), 1u);

    // Deactivating instead (pools do) ends the contact for both sides.
    GameObject* pooled = Drop({0, 0});
    pooled->AddComponent<Recorder>();
    rec->onEvent = [](const std::string& kind, GameObject* other) {
        if (kind == "TriggerEnter" && other) other->SetActive(false);
    };
    Step();
    EXPECT_EQ(Count("TriggerEnter Mouth/Drop"), 3);
    EXPECT_FALSE(pooled->activeSelf());
    Step();
    EXPECT_EQ(Count("TriggerExit Mouth/Drop"), 1);
}

TEST_F(ContactEventsTest, DisablingSendsEndEvents)
{
    struct Case {
        const char* name;
        std::function<void(GameObject* drop)> end;
    };
    const Case cases[] = {
        {"collider disabled", [](GameObject* d) { d->GetComponent<Collider2D>()->SetEnabled(false); }},
        {"body disabled", [](GameObject* d) { d->GetComponent<Rigidbody2D>()->SetEnabled(false); }},
        {"not simulated", [](GameObject* d) { d->GetComponent<Rigidbody2D>()->SetSimulated(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::Get().Reset();
        log.clear();
        GameObject* floor = StaticBox({0, -0.6f}, {4, 1});
        floor->SetName("Floor");
        floor->AddComponent<Recorder>();
        GameObject* drop = Drop({0, 0});
        drop->AddComponent<Recorder>();
        Step(10);
        ASSERT_EQ(Count("CollisionEnter Drop/Floor"), 1);

        c.end(drop);
        EXPECT_EQ(Count("CollisionExit Floor/Drop"), 0); // delivered after the next step
        Step();
        EXPECT_EQ(Count("CollisionExit Floor/Drop"), 1);
        EXPECT_EQ(Count("CollisionExit Drop/Floor"), 1);
    }
}

TEST_F(ContactEventsTest, ChildColliderEventsReachTheBodyObjectToo)
{
    auto* frog = GameObject::Create("Frog");
    frog->transform().SetPosition({0, 1});
    frog->AddComponent<Rigidbody2D>();
    frog->AddComponent<Recorder>();
    auto* foot = GameObject::Create("Foot", &frog->transform());
    foot->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
    foot->AddComponent<Recorder>();
    StaticBox({0, -1}, {4, 1})->SetName("Floor");

    Step(60);
    EXPECT_EQ(Count("CollisionEnter Foot/Floor"), 1);
    EXPECT_EQ(Count("CollisionEnter Frog/Floor"), 1);
}

// Lasting contacts nobody hears are skipped, and the tracker remembers so per contact: a
// listener that joins while the contact lasts must still hear of it from the next step on.
TEST_F(ContactEventsTest, ListenerJoiningDuringALastingContactHearsStay)
{
    struct Case {
        const char* name;
        const char* heard; // the Stay line the listener writes
        std::function<GameObject*(GameObject* body, GameObject* collider, GameObject* floor)> listenerOn;
    };
    const Case cases[] = {
        {"on the static floor", "CollisionStay Floor/Foot", [](GameObject*, GameObject*, GameObject* floor) { return floor; }},
        {"on the collider's object", "CollisionStay Foot/Floor", [](GameObject*, GameObject* collider, GameObject*) { return collider; }},
        {"on the body's object above the collider", "CollisionStay Frog/Floor", [](GameObject* body, GameObject*, GameObject*) { return body; }},
    };
    for (const Case& c : cases) {
        World::Get().Reset();
        log.clear();
        auto* frog = GameObject::Create("Frog");
        frog->transform().SetPosition({0, 0.3f});
        frog->AddComponent<Rigidbody2D>();
        auto* foot = GameObject::Create("Foot", &frog->transform());
        foot->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
        GameObject* floor = StaticBox({0, -0.5f}, {4, 1});
        floor->SetName("Floor");
        Step(30); // landed; the contact was delivered with nobody listening
        ASSERT_EQ(Physics2D::Get().world().GetContactCount(), 1) << c.name;

        c.listenerOn(frog, foot, floor)->AddComponent<Recorder>();
        Step(5);
        EXPECT_GE(Count(c.heard), 4) << c.name;
    }
}
