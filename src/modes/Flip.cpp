/*
 * Plays a swipe game in which a frog jumps, spins and scores by how far it has turned when it
 * lands upright. OnItemSpawned ties the frog's contacts to Glass_onCollided. OnUpdate reads swipes
 * while the frog rests and adds up its turning while it is excited; Jump clears that sum and a
 * landing reads it, then clears it again. An upright landing scores, pays coins and steadies the
 * frog through Snap. A landing on its side costs the lid, and the run is lost if the frog comes to
 * rest tilted too far.
 */
#include "modes/Flip.h"

#include <cmath>

#include "drawing/DrawController.h"
#include "economy/PlayerData.h"
#include "frame/Sounds.h"
#include "level/FlipGlass.h"
#include "level/Glass.h"
#include "level/SleepStart.h"
#include "level/props/Rigidbody2DStopper.h"
#include "level/props/StaticShapes.h"
#include "modes/FrogLid.h"
#include "modes/GameController.h"
#include "modes/ScoreChallengeScreens.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "ui/CurrencyEffector.h"
#include "ui/PanelCoins.h"

INKFROG_REGISTER_COMPONENT(Flip)

namespace {
// The names the challenge's template opens its screens by.
constexpr char GAME_SCREEN[] = "FlipMode::Game";
constexpr char RESULT_SCREEN[] = "FlipMode::Result";
// The names are arrays because a string literal cannot be a template argument.
[[maybe_unused]] const bool s_ScreensRegistered = RegisterChallengeScreens<GAME_SCREEN, RESULT_SCREEN>();
} // namespace

void Flip::Reflect(eng::TypeBuilder<Flip>& t) { (void)t; }

Flip::Flip() : ScoreChallenge({&PlayerData::bestScore, REVIVE, s_ReviveScore}) {}

int Flip::PointsForTurning(float degrees)
{
    if (degrees < MIN_SCORED_TURN) return 0;
    // Full turns are counted from the threshold, not from zero. MIN_SCORED_TURN itself gives 1
    // point, 359 degrees more still gives 1, and 360 more gives 2.
    return int(std::floor((degrees - MIN_SCORED_TURN) / 360.0f)) + 1;
}

namespace {

eng::Vec2 PointerWorld()
{
    eng::Camera* camera = eng::Camera::main();
    const eng::Vec2 screen = eng::Input::mousePosition();
    // With no main camera the screen position is passed on unconverted.
    return camera ? camera->ScreenToWorldPoint(screen) : screen;
}

} // namespace

// ---- The level as it loads ---------------------------------------------------------------------

void Flip::OnInitialized()
{
    DrawController::Instance()->SetDrawMode(DrawMode::InvalidOnly);
    // The speed limit is shared by the whole physics world, so the old value is kept for
    // OnTearDown to put back. Otherwise it would carry over into whatever runs next.
    m_OldMaxTranslationSpeed = eng::Physics2D::maxTranslationSpeed;
    eng::Physics2D::maxTranslationSpeed = MAX_TRANSLATION_SPEED;
}

void Flip::OnTearDown() { eng::Physics2D::maxTranslationSpeed = m_OldMaxTranslationSpeed; }

void Flip::OnItemSpawned(Item* item)
{
    auto* glass = dynamic_cast<Glass*>(item);
    if (!glass) return;
    eng::GameObject& frog = glass->gameObject();
    // Snap later uses the y of this position as the height of a frog that stands properly.
    m_StartPosition = frog.transform().position();
    m_Glass = glass;

    // A contact is heard when it begins and on every step while it lasts.
    frog.AddComponent<FlipGlass>()->onCollided.AddListener([this] { Glass_onCollided(); });
    frog.AddComponent<FlipGlass>()->onStick.AddListener([this] { Glass_onCollided(); });

    Rigidbody2DStopper* stopper = frog.GetComponent<Rigidbody2DStopper>();
    if (!stopper) stopper = frog.AddComponent<Rigidbody2DStopper>();
    stopper->onDisabled.AddListener([this] { Glass_onDisabled(); });

    // The frog stands on its ground from the start.
    if (SleepStart* sleep = frog.GetComponent<SleepStart>()) sleep->Simulate();
    glass->SetupInFlipMode();
    if (eng::Rigidbody2D* body = glass->body()) body->SetAngularDrag(ANGULAR_DRAG);

    m_Lid = FrogLid::PutOn(*glass);
}

// ---- Every frame ---------------------------------------------------------------------------------

float Flip::Tilt() const
{
    const Glass* glass = m_Glass.Get();
    const eng::Rigidbody2D* body = glass ? glass->body() : nullptr;
    // Whole turns drop out: after two somersaults a rotation of 725 reads as a tilt of 5. A
    // missing body reads as upright.
    return body ? eng::Mathf::DeltaAngle(0.0f, body->rotation()) : 0.0f;
}

bool Flip::IsAtRest() const
{
    const Glass* glass = m_Glass.Get();
    const eng::Rigidbody2D* body = glass ? glass->body() : nullptr;
    // Both speeds must be low. Near the top of a jump the frog may hardly move, and its spin is
    // what shows that it is not resting.
    return body && body->velocity().Length() <= REST_SPEED && std::abs(body->angularVelocity()) <= REST_SPEED;
}

eng::GameObject* Flip::lid() const
{
    LidStatic* lid = m_Lid.Get();
    return lid ? &lid->gameObject() : nullptr;
}

bool Flip::isLidOn() const
{
    const LidStatic* lid = m_Lid.Get();
    const Glass* glass = m_Glass.Get();
    // There is no separate flag: the lid counts as worn while it is the frog's child, so whatever
    // takes it off must also change its parent.
    return lid && glass && lid->transform().parent() == &glass->transform();
}

eModeResult Flip::OnUpdate()
{
    Glass* glass = m_Glass.Get();
    eng::Rigidbody2D* body = glass ? glass->body() : nullptr;
    // OnUpdate reports nothing but Progress, as this mode has no solved state and a run ends by
    // losing.
    if (GameController::Instance()->isRetrying() || m_IsLosing || !body) return eModeResult::Progress;

    if (IsAtRest()) {
        DrawController::Instance()->SetDrawMode(DrawMode::InvalidOnly);
        // A press on a button of the screen is not a swipe.
        if (eng::Input::GetMouseButtonDown(0) && !eng::EventSystem::Get().IsPointerOverGameObject()) {
            m_StartMousePosition = PointerWorld();
            m_IsSwiping = true;
            m_OnEngagement.Invoke();
        }
        // The release counts only if its press was accepted above, so a press that began on a
        // button does not end in a jump.
        if (eng::Input::GetMouseButtonUp(0) && m_IsSwiping) {
            m_IsSwiping = false;
            const eng::Vec2 swipe = PointerWorld() - m_StartMousePosition;
            if (swipe.y > 0.0f) Jump(swipe);
        }
        // Judged only at rest, because a frog still rocking at this angle may yet right itself.
        if (std::abs(Tilt()) > LOSE_ANGLE) Lose();
    }

    if (glass->IsExcited()) {
        const float now = body->rotation();
        // Small steps are summed because the angle between take-off and landing would hide full
        // turns. From 350 to 10 counts as 20, and turning back adds as well. A single step must
        // stay under 180 degrees, since 200 would be read as 160.
        const float turned = std::abs(eng::Mathf::DeltaAngle(m_LastRotation, now));
        m_Rotation += turned;
        m_RotationCheck = std::fmod(m_RotationCheck + turned, 360.0f);
        m_LastRotation = now;
    }
    return eModeResult::Progress;
}

void Flip::Jump(eng::Vec2 swipe)
{
    // OnUpdate has already checked the frog and its body, so neither is tested again.
    Glass* glass = m_Glass.Get();
    eng::Rigidbody2D* body = glass->body();
    m_Rotation = m_RotationCheck = 0.0f;
    // Turning is counted from the frog as it takes off.
    m_LastRotation = body->rotation();
    m_LastJump = eng::Time::time;
    glass->ForceExcited();
    // A longer swipe pushes harder, but the spin below has a fixed size and takes only its
    // direction from the swipe. A swipe straight up spins like one to the left.
    body->AddImpulse(swipe * JUMP_IMPULSE_PER_UNIT);
    // A swipe that ends right of where it began spins the frog clockwise.
    body->AddTorque(swipe.x > 0.0f ? -JUMP_SPIN : JUMP_SPIN, eng::ForceMode2D::Impulse);
    glass->OnStartDrawing();
    Sounds::PlaySfx(&Sounds::Sfx_Jump);
}

// ---- Landings ------------------------------------------------------------------------------------

void Flip::Glass_onCollided()
{
    // The frog still touches its ground just after the jump. Without this grace time that contact
    // would pass for a landing and wipe the turning.
    if (eng::Time::time - m_LastJump < TAKE_OFF_GRACE) return;
    Glass* glass = m_Glass.Get();
    if (!glass) return;

    if (std::abs(Tilt()) >= SNAP_ANGLE) {
        // On its side: the lid falls off and the frog is sad (the run goes on unless it stays so).
        if (LidStatic* lid = m_Lid.Get(); lid && isLidOn()) {
            // The frog is landing, so the lid drops from where it is.
            FrogLid::KnockOff(*lid, levelTransform(), eng::Vec2{});
            Sounds::PlaySfx(&Sounds::Sfx_Lid_Off);
        }
        // Contacts keep coming while the frog lies there, and this test stops them from restarting
        // the animation of a sad frog.
        if (glass->state != Glass::FrogState::Sad) {
            glass->ResetState();
            glass->PlayAnimDie();
        }
        return;
    }

    // The first upright contact is the frog settling at the start of the level, so it only sets
    // the flag.
    if (m_IsNotFirstSnap) {
        if (glass->IsExcited()) {
            const int points = PointsForTurning(m_Rotation);
            SetScore(m_Score + points, false);
            // Pays two coins a point, so a landing worth 2 points brings 4 coins. A landing worth
            // nothing pays nothing but is still snapped upright.
            ReceiveJumpSuccessReward(2 * points);
            Sounds::PlaySfx(&Sounds::Sfx_Land);
            StartRoutine(Snap());
        }
        m_Rotation = m_RotationCheck = 0.0f;
    }
    m_IsNotFirstSnap = true;
}

eng::Routine Flip::Snap()
{
    eng::Ref<Glass> ref = m_Glass;
    if (Glass* glass = ref.Get()) glass->ForceSmile();
    const float end = eng::Time::time + SNAP_DURATION;
    // Repeated at every fixed step, because physics would move the frog again after a single
    // correction. The x stays where the frog landed; only height and angle are forced. The frog is
    // looked up anew each time, as it may be gone after a wait.
    while (eng::Time::time < end) {
        Glass* glass = ref.Get();
        eng::Rigidbody2D* body = glass ? glass->body() : nullptr;
        if (!body) co_return;
        body->SetVelocity({0.0f, 0.0f});
        body->SetAngularVelocity(0.0f);
        body->SetRotation(0.0f);
        body->SetPosition({body->position().x, m_StartPosition.y});
        co_await eng::WaitFixedStep();
    }
}

void Flip::ReceiveJumpSuccessReward(int amount)
{
    if (amount <= 0) return;
    PlayerData& record = PlayerData::Current();
    record.coins += amount;
    // Kept at once: a reward must not wait for some later save that may never come.
    record.Save();
    PanelCoins* panel = PanelCoins::Instance();
    Glass* glass = m_Glass.Get();
    eng::Camera* camera = eng::Camera::main();
    // The coins are already saved, so a missing panel or frog only cancels the effect.
    if (!panel || !glass) return;
    const eng::Vec2 world = glass->transform().position();
    CurrencyEffector::Instance()->SpawnCoins(amount, camera ? camera->WorldToScreenPoint(world) : world, panel);
}
