#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/math/Vec.h"
#include "platform/physics/PhysicsTypes.h"

class b2World;
class b2Body;
class b2Fixture;

namespace eng {

class Collider2D;
class ContactTracker;
class FastBodySweep;
class Joint2D;
class Rigidbody2D;

// The 2D physics world (Box2D underneath; units are metres, y up).
//
// Each physics step of the frame: transforms that code moved are pushed into their bodies, the
// world steps, and the bodies' new placements are written back to their transforms. Contacts are
// buffered during the step and delivered in AfterPhysicsStep as OnCollision*2D / OnTrigger*2D
// calls, never from inside the solver, so handlers may destroy or deactivate anything.
//
// Queries take caller-owned buffers and do not allocate once warm. They see the fixtures as of the
// last step (plus colliders enabled or resized since); call SyncTransforms() first when code moved
// objects this frame and the query must see that, or set autoSyncTransforms.
class Physics2D : public FrameSystem {
public:
    static Physics2D& Get();
    // Registers the physics world with the frame loop / takes it out again.
    static void Install();
    static void Uninstall();

    int Order() const override { return 0; }
    void PhysicsStep(float dt) override;
    void AfterPhysicsStep() override;
    void OnWorldCleared() override;

    // ---- Settings (kept across world resets; ResetSettings() restores the defaults) ----------
    // Box2D's own per-step translation limit. A lower limit is enforced by clamping velocities; a
    // higher one by clamping to it and splitting a step whose fastest body would pass Box2D's own
    // limit into shorter Box2D steps (at most kMaxSubsteps).
    static constexpr float kBox2DMaxTranslation = 2.0f;
    static constexpr int kMaxSubsteps = 64;
    // Units a dynamic body may travel in one step.
    static inline float maxTranslationSpeed = kBox2DMaxTranslation;
    // The Box2D steps one physics step takes for a fastest move of `travel` units.
    static int SubstepsFor(float travel);
    // Fast round bodies (candy, balls) are always swept by the engine's own pass, so they pass
    // through nothing, the frog's walls included. Box2D's continuous pass then runs only in steps
    // where it is needed: a body that is not round moves fast, or a bullet (a drawn line, a pinned
    // gate) moves at all. Cleared, Box2D's pass runs on every step, which costs a pour of hundreds
    // of drops up to a third more step time (bench_level_physics, BM_Pour/N/0).
    static inline bool sweepRoundBodiesOnly = true;
    static inline int velocityIterations = 8;
    static inline int positionIterations = 3;
    // Whether the layer-mask overloads of the queries report trigger colliders.
    static inline bool queriesHitTriggers = false;
    // Rays that start inside a collider report it at distance 0.
    static inline bool queriesStartInColliders = true;
    // Bring code moves into the physics world before every query (costs a pass over all colliders).
    static inline bool autoSyncTransforms = false;

    // Starts the Box2D world over when nothing is left in it (no body, collider or joint), so what
    // is made next meets the physics exactly as in a freshly started game: Box2D hands out proxy
    // ids and memory from what earlier bodies freed, and the order of its contacts follows them.
    // False (and nothing changed) while anything is still in the world.
    static bool RenewWorldIfEmpty();

    static Vec2 gravity();
    static void SetGravity(Vec2 g);
    static void ResetSettings();

    // ---- Layer collision matrix (everything collides by default) ------------------------------
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // The layers that `layer` collides with.
    static uint32_t GetLayerCollisionMask(int layer);
    static void SetLayerCollisionMask(int layer, uint32_t mask);

    // ---- Queries ------------------------------------------------------------------------------
    // Colliders whose shape overlaps `collider` (itself and colliders of its own body are left out).
    static int OverlapCollider(const Collider2D* collider, const ContactFilter2D& filter, Collider2D* results[], int max);
    static int OverlapCollider(const Collider2D* collider, const ContactFilter2D& filter, std::span<Collider2D*> results)
    {
        return OverlapCollider(collider, filter, results.data(), int(results.size()));
    }
    // The first collider (oldest enabled first) containing the point, or null.
    static Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = kDefaultRaycastLayers);
    // Every collider containing the point, oldest enabled first. Returns how many were written.
    static int OverlapPointAll(Vec2 point, uint32_t layerMask, Collider2D* results[], int max);
    static int OverlapPointAll(Vec2 point, const ContactFilter2D& filter, Collider2D* results[], int max);
    static int OverlapPointAll(Vec2 point, uint32_t layerMask, std::span<Collider2D*> results)
    {
        return OverlapPointAll(point, layerMask, results.data(), int(results.size()));
    }
    static int OverlapCircle(Vec2 center, float radius, const ContactFilter2D& filter, Collider2D* results[], int max);
    static int OverlapCircle(Vec2 center, float radius, uint32_t layerMask, Collider2D* results[], int max);

    // Hits along the ray, nearest first, at most one per collider. A distance of 0 (or a zero
    // direction) asks which colliders contain the origin.
    static int Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask, RaycastHit2D results[], int max);
    static int Raycast(Vec2 origin, Vec2 direction, float distance, const ContactFilter2D& filter, RaycastHit2D results[], int max);
    static int Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask, std::span<RaycastHit2D> results)
    {
        return Raycast(origin, direction, distance, layerMask, results.data(), int(results.size()));
    }
    // The nearest hit only (empty when nothing is hit).
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = 1e6f, uint32_t layerMask = kDefaultRaycastLayers);
    static int Linecast(Vec2 start, Vec2 end, uint32_t layerMask, RaycastHit2D results[], int max);

    // Pushes every transform that code moved into the physics world now (normally done before each step).
    static void SyncTransforms();

    // ---- Introspection (tests, debugging) -----------------------------------------------------
    size_t bodyCount() const { return m_Bodies.size() + m_NestedBodies.size(); }
    size_t colliderCount() const { return m_Colliders.size(); }
    int stepCount() const { return m_StepCount; }
    // Box2D steps taken in all (a physics step may be cut into several).
    int substepCount() const { return m_SubstepCount; }
    b2World& world();

    ~Physics2D() override;

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    friend class Joint2D;
    friend class ContactTracker;
    class DestructionListener;

    Physics2D();
    void EnsureWorld();
    b2Body* groundBody();

    // Component bookkeeping.
    void AddBody(Rigidbody2D* body);
    void RemoveBody(Rigidbody2D* body);
    void AddCollider(Collider2D* collider);
    void RemoveCollider(Collider2D* collider);
    void MarkPending(Collider2D* collider);
    void MarkShapeDirty(Collider2D* collider);
    void MarkMassDirty(Rigidbody2D* body);
    void AddJoint(Joint2D* joint);
    void RemoveJoint(Joint2D* joint);
    void RefilterLayers(uint32_t layers);
    void ApplyMassNow(Rigidbody2D* body);
    void DetachEverything();
    static void ForgetJoint(Joint2D* joint);
    static void ForgetFixture(Collider2D* collider, b2Fixture* fixture);

    // Step phases.
    void PushMovedTransforms();    // code moves -> bodies and fixtures
    void FlushColliders();         // pending colliders, resized shapes
    void FlushBodies();            // masses, joints
    void BeforeSolve(float dt);    // MovePosition, translation limit, frozen axes
    void AfterSolve(float dt);     // frozen axes, MovePosition clean-up, joint breaks
    void WriteBackTransforms();

    // Query helpers.
    void PrepareQuery();
    static bool Accepts(const Collider2D* c, const ContactFilter2D& filter);
    static ContactFilter2D MaskFilter(uint32_t layerMask);
    // Scratch results: colliders met by the current query (each once), then sorted and copied out.
    bool TakeForQuery(Collider2D* c);
    int FinishColliderQuery(Collider2D* results[], int max);
    void CollectPoint(Vec2 point, const ContactFilter2D& filter);
    int CastRay(Vec2 origin, Vec2 direction, float distance, const ContactFilter2D& filter, RaycastHit2D results[], int max);

    std::unique_ptr<b2World> m_World;
    b2Body* m_Ground = nullptr;
    std::unique_ptr<ContactTracker> m_Contacts;
    std::unique_ptr<DestructionListener> m_Destruction;
    std::unique_ptr<FastBodySweep> m_Sweep;
    Vec2 m_Gravity{0.0f, -9.81f};
    uint32_t m_LayerMasks[32];

    std::vector<Rigidbody2D*> m_Bodies;       // bodies without a body above them in the hierarchy
    std::vector<Rigidbody2D*> m_NestedBodies; // bodies under another body: written back after it, shallowest first
    std::vector<Collider2D*> m_Colliders;     // every enabled collider
    std::vector<Collider2D*> m_Pending;       // waiting for their body to be created
    std::vector<Collider2D*> m_DirtyShapes;
    std::vector<Rigidbody2D*> m_DirtyMasses;
    std::vector<Joint2D*> m_Joints;
    std::vector<Collider2D*> m_PendingScratch;
    std::vector<Rigidbody2D*> m_RelinkScratch;

    uint64_t m_NextSerial = 1;
    uint32_t m_QueryStamp = 0;
    std::vector<Collider2D*> m_QueryColliders;
    std::vector<RaycastHit2D> m_QueryHits;
    int m_StepCount = 0;
    int m_SubstepCount = 0;
    // The longest move of a dynamic body expected in the current step (units).
    float m_FastestTravel = 0.0f;
    // Box2D steps are cut short of its own limit: contacts can still speed a body up in a step.
    static constexpr float kSubstepMargin = 0.75f;
};

} // namespace eng
