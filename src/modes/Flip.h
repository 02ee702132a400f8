#pragma once

#include "modes/ScoreChallenge.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/math/Vec.h"

class Glass;
class LidStatic;
namespace eng {
class GameObject;
}

// Flip: the frog, wearing a lid, stands on the ground; an upward swipe makes it jump, the swipe
// giving the push and a spin. Landing upright after a jump scores a point for every full turn
// (counted from 100 degrees on, so a wobble scores nothing), pays twice that in coins and snaps
// the frog upright at its starting height. Landing on its side knocks the lid off; coming to rest
// tilted beyond LOSE_ANGLE or falling out of the level loses the run.
class Flip : public ScoreChallenge {
    INKFROG_COMPONENT(Flip, ScoreChallenge)
public:
    // Largest tilt, in degrees, at which a landing counts as upright.
    static constexpr float SNAP_ANGLE = 50.0f;
    // A frog at rest tilted beyond this many degrees has lost.
    static constexpr float LOSE_ANGLE = 60.0f;
    // Speeds (units and degrees per second) under which the frog is at rest.
    static constexpr float REST_SPEED = 0.1f;
    // The jump: impulse per world unit of swipe, and the spin's angular impulse.
    static constexpr float JUMP_IMPULSE_PER_UNIT = 2.5f;
    static constexpr float JUMP_SPIN = 4.0f;
    // Contacts this soon after a jump are the take-off, not a landing (seconds).
    static constexpr float TAKE_OFF_GRACE = 0.5f;
    // How long the snap holds the frog upright (seconds).
    static constexpr float SNAP_DURATION = 0.1f;
    // Turning below this many degrees scores nothing; each further full turn scores one more.
    static constexpr float MIN_SCORED_TURN = 100.0f;
    // The physics' largest move per step while Flip runs: a strong jump is fast.
    static constexpr float MAX_TRANSLATION_SPEED = 5.0f;
    // The frog turns freely in the air here (its template damps turning for the puzzles).
    static constexpr float ANGULAR_DRAG = 0.0f;

    // Coins for one revive.
    static constexpr int REVIVE = 100;

    static void Reflect(eng::TypeBuilder<Flip>& t);

    Flip();

    // Points for a jump that turned `degrees` in all.
    static int PointsForTurning(float degrees);

    void OnInitialized() override;
    void OnItemSpawned(Item* item) override;
    eModeResult OnUpdate() override;
    void OnTearDown() override;

    void Glass_onCollided();
    void Glass_onDisabled() { Lose(); }
    void ReceiveJumpSuccessReward(int amount);

    // The frog's tilt as a signed angle in (-180, 180].
    float Tilt() const;
    float rotation() const { return m_Rotation; }
    Glass* glass() const { return m_Glass.Get(); }
    eng::GameObject* lid() const;
    bool isLidOn() const;
    bool isNotFirstSnap() const { return m_IsNotFirstSnap; }
    eng::Vec2 startPosition() const { return m_StartPosition; }

    static inline int s_ReviveScore = 0;

private:
    void Jump(eng::Vec2 swipe);
    bool IsAtRest() const;
    eng::Routine Snap();

    eng::Ref<Glass> m_Glass;
    eng::Ref<LidStatic> m_Lid;
    float m_Rotation = 0.0f;
    float m_LastRotation = 0.0f;
    float m_RotationCheck = 0.0f;
    // Far in the past: the settling at the start is a contact like any other.
    float m_LastJump = -1000.0f;
    bool m_IsNotFirstSnap = false;
    bool m_IsSwiping = false;
    eng::Vec2 m_StartPosition{};
    eng::Vec2 m_StartMousePosition{};
    float m_OldMaxTranslationSpeed = 0.0f;
};
