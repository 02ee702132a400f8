/*
 * Slides a gate open once the level's generators are full. Start sizes the board, notes where it
 * stands and collects the generators. Each physics step then asks Powered until it first says yes,
 * and from there on moves the body towards the open place. A newly read size shows only when Start
 * or an editor update applies it, while travel is read afresh at each step.
 */
#include "level/props/PowerGate.h"

#include "level/props/BoardSizing.h"
#include "level/props/PowerGenerator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

INKFROG_REGISTER_COMPONENT(PowerGate)

namespace {
// A gate never slides further than across the whole play field.
constexpr float MAX_TRAVEL = 20.0f; // world units
} // namespace

void PowerGate::Reflect(eng::TypeBuilder<PowerGate>& t)
{
    t.Field("spriteRenderer", &PowerGate::spriteRenderer);
    t.Field("boxCollider", &PowerGate::boxCollider);
    t.Field("rb", &PowerGate::rb);
    t.Field("data", &PowerGate::data);
}

void PowerGate::Data::ReadMembers(Data& d, const LevelData::Json& j)
{
    LevelData::ReadSize(j, "size", d.size);
    LevelData::ReadInRange(j, "travel", d.travel, MAX_TRAVEL);
}

LevelData::OrderedJson PowerGate::Data::ToJson() const
{
    LevelData::OrderedJson j;
    j["size"] = LevelData::Vec2Value(size);
    j["travel"] = LevelData::Vec2Value(travel);
    return j;
}

void PowerGate::Deserialize(const std::string& text) { LevelData::ReadRecord(text, data, /*emptyAllowed=*/false); }

std::string PowerGate::Serialize() { return LevelData::Write(data.ToJson()); }

void PowerGate::ApplySize() { BoardSizing::Apply(spriteRenderer.Get(), boxCollider.Get(), data.size); }

void PowerGate::Start()
{
    ApplySize();
    // Kept because the body moves away from it: a target worked out from the current place would
    // run ahead of the gate forever.
    shutPosition = transform().position();
    // The list is gathered once, so a generator added to the level later is not asked.
    for (PowerGenerator* g : eng::World::Get().FindObjectsOfType<PowerGenerator>()) generators.emplace_back(g);
    if (generators.empty()) eng::Log::Warning("a power gate with no pinwheel to power it stays shut");
}

bool PowerGate::Powered() const
{
    // Stays false until a live generator is found full, so an empty list, or one whose generators
    // are all gone, does not open the gate.
    bool any = false;
    for (const eng::Ref<PowerGenerator>& g : generators) {
        if (!g) continue; // a generator taken out of the level asks nothing any more
        if (g->Power() < g->data.maxPower) return false;
        any = true;
    }
    return any;
}

void PowerGate::FixedUpdate()
{
    if (!rb) return;
    // Once set, opening is not cleared here and Powered is not asked again, so the gate finishes
    // its slide whatever the generators do next.
    if (!opening) opening = Powered();
    if (!opening) return;
    // Moved as a kinematic body, so the gate shoves what it meets instead of passing through it.
    eng::Vec2 target = shutPosition + data.travel;
    eng::Vec2 here = rb->position();
    eng::Vec2 left = target - here;
    float step = OPENING_SPEED * eng::Time::fixedDeltaTime;
    // Going straight to the target from a step away or less prevents overshooting, and also covers
    // a distance of zero, which has no direction to normalise. With a fixedDeltaTime of 0.02 a
    // step is 2.5 * 0.02 = 0.05, so a travel of 2 units takes about 40 steps.
    rb->MovePosition(left.Length() <= step ? target : here + left.Normalized() * step);
}
