/*
 * Plays an endless challenge by queueing pointer events and stepping the game one frame at a time,
 * then reports the score, the game time and whether the run was lost. Both kinds of run plan the
 * finger in world units, and ToScreen converts each position just before it is queued. Every press
 * is followed by moves through SlideFinger and then a release, with a frame after each event.
 * Since a frame can take the running mode away, the mode is held through eng::Ref or looked up
 * again, and checked before use.
 */
#include "modes/autoplay/ChallengePlayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "level/Glass.h"
#include "level/LevelController.h"
#include "level/Pipe.h"
#include "level/props/DragableLeaf.h"
#include "modes/CatchThemAll.h"
#include "modes/Flip.h"
#include "modes/GameController.h"
#include "modes/ScoreChallengeScreens.h"
#include "modes/autoplay/AutoPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"

using eng::Vec2;
using Action = eng::Input::PointerAction;

namespace {

// Without a main camera the world point is passed on unchanged.
Vec2 ToScreen(Vec2 world)
{
    eng::Camera* camera = eng::Camera::main();
    return camera ? camera->WorldToScreenPoint(world) : world;
}

// Null when there is no controller or when the mode it runs is of another type, so callers need
// one check for both cases.
template <class T>
T* RunningMode()
{
    GameController* controller = GameController::InstanceIfAny();
    return controller ? dynamic_cast<T*>(controller->gameMode()) : nullptr;
}

// The drop that will reach the catcher next: the lowest one still above it.
const eng::Transform* NextDrop(float catcherY)
{
    const eng::Transform* container = Pipe::waterContainer();
    const eng::Transform* next = nullptr;
    if (!container) return nullptr;
    for (const eng::Transform* drop : container->children()) {
        // The 0.1 of slack keeps a drop that is just level with the catcher as the target. With
        // the catcher at y 1, drops at 0.8, 0.95 and 3 give the one at 0.95.
        if (!drop->gameObject().activeInHierarchy() || drop->position().y < catcherY - 0.1f) continue;
        if (!next || drop->position().y < next->position().y) next = drop;
    }
    return next;
}

// Both the speed and the spin must have died down. A missing glass or body counts as not at rest,
// so a caller goes on waiting instead of swiping at nothing.
bool AtRest(const Flip& mode)
{
    const Glass* glass = mode.glass();
    const eng::Rigidbody2D* body = glass ? glass->body() : nullptr;
    return body && body->velocity().Length() <= Flip::REST_SPEED && std::abs(body->angularVelocity()) <= Flip::REST_SPEED;
}

} // namespace

void ChallengePlayer::Picture(const std::string& suffix)
{
    if (m_Screenshots.empty()) return;
    const std::filesystem::path& f = m_Screenshots;
    m_Player.SaveScreenshot(f.parent_path() / (f.stem().string() + suffix + f.extension().string()));
}

void ChallengePlayer::SlideFinger(Vec2& finger, Vec2 world)
{
    const Vec2 delta = world - finger;
    const float distance = delta.Length();
    // A target 2 units away scales the move by 0.25, which is one step of 0.5. Within the last
    // step the finger takes the target itself, so no rounding remainder keeps a caller's loop
    // going.
    finger = distance <= FINGER_STEP ? world : finger + delta * (FINGER_STEP / distance);
    eng::Input::QueuePointer(Action::Move, ToScreen(finger));
    m_Player.Frame();
}

ChallengeRunResult ChallengePlayer::PlayCatchThemAll(int level)
{
    ChallengeRunResult result;
    if (!m_Player.OpenLevel(LevelController::CATCH_THEM_ALL, level, result.error)) return result;
    eng::Ref<CatchThemAll> mode = RunningMode<CatchThemAll>();
    DragableLeaf* leaf = mode ? mode->leaf() : nullptr;
    eng::GameObject* catcher = leaf ? leaf->catchThemAllCollider.Get() : nullptr;
    if (!catcher) {
        result.error = "the level has no leaf with a catcher";
        return result;
    }
    const float start = eng::Time::time;
    // The finger holds the leaf where the catcher is; the leaf keeps that grip while dragged.
    Vec2 finger = leaf->transform().position();
    // The sideways distance from catcher to finger. With the leaf at x 1 and the catcher at 0.4 it
    // is 0.6, so bringing the catcher under a drop at x 2 means moving the finger to 2.6.
    const float grip = finger.x - catcher->transform().position().x;
    Picture("_start");
    eng::Input::QueuePointer(Action::Down, ToScreen(finger));
    m_Player.Frame();
    bool pictured = false;
    float wiggle = 1.5f;
    while (CatchThemAll* m = mode.Get()) {
        // Read every frame, so the last known score survives if the mode goes away and ends the
        // loop.
        result.score = m->Score();
        if (m->isLosing() || GameController::Instance()->isRetrying()) {
            result.lost = true;
            break;
        }
        if (eng::Time::time - start > CATCH_THEM_ALL_TIME_CAP) break;
        float targetX = 0.0f;
        // With no drop in sight and the mode not yet started, the catcher sweeps between 1.5 and
        // -1.5, turning when it is within 0.01 of an end. Once started, it waits at x 0 for the
        // next drop.
        if (const eng::Transform* drop = NextDrop(catcher->transform().position().y)) targetX = drop->position().x;
        else if (!m->isStarted()) targetX = wiggle = (std::abs(finger.x - grip - wiggle) < 0.01f ? -wiggle : wiggle);
        SlideFinger(finger, {targetX + grip, finger.y});
        if (!pictured && eng::Time::time - start > PLAY_SCREENSHOT_AT) {
            Picture("_play");
            pictured = true;
        }
    }
    // The finger has been down for the whole loop, so each way out of the loop comes through this
    // release.
    eng::Input::QueuePointer(Action::Up, ToScreen(finger));
    m_Player.Frame();
    if (!m_Screenshots.empty()) {
        for (int i = 0; i < RESULT_SCREENSHOT_FRAMES; ++i) m_Player.Frame();
        Picture("_result");
    }
    result.seconds = eng::Time::time - start;
    return result;
}

void ChallengePlayer::Swipe(Vec2 from, float length)
{
    Vec2 finger = from;
    eng::Input::QueuePointer(Action::Down, ToScreen(finger));
    m_Player.Frame();
    while (finger.y < from.y + length) SlideFinger(finger, from + Vec2{0.0f, length});
    eng::Input::QueuePointer(Action::Up, ToScreen(finger));
    m_Player.Frame();
}

ChallengeRunResult ChallengePlayer::PlayFlip(int level)
{
    ChallengeRunResult result;
    if (!m_Player.OpenLevel(LevelController::FLIP, level, result.error)) return result;
    const float start = eng::Time::time;
    Picture("_start");
    bool pictured = false;
    // Swipe lengths to try, shortest first; the first that scores is kept.
    std::vector<float> lengths;
    // Gives 27 lengths, from 1.5 to 8 in steps of 0.25.
    for (float l = 1.5f; l <= 8.0f; l += 0.25f) lengths.push_back(l);
    size_t tried = 0;
    while (eng::Time::time - start < FLIP_TIME_CAP && tried < lengths.size()) {
        Flip* mode = RunningMode<Flip>();
        // Frames have to pass while the mode is absent or busy, since game time, and with it the
        // time cap, advances only through them.
        if (!mode || !mode->currentState() || mode->isBusy()) {
            m_Player.Frame();
            continue;
        }
        result.score = std::max(result.score, mode->Score());
        if (result.score >= FLIP_TARGET) break;
        // A lost run that scored: revive it for coins, as a player who wants to go on would.
        if (auto* screen = dynamic_cast<ScoreChallengeResult*>(mode->currentState())) {
            screen->OnButtonRevive();
            for (int i = 0; i < 5; ++i) m_Player.Frame();
            continue;
        }
        // A swipe waits until the first snap is past and the frog lies still; otherwise its jump
        // would start from a moving frog and say little about the length being tried.
        if (!mode->isNotFirstSnap() || !AtRest(*mode) || mode->isLosing()) {
            m_Player.Frame();
            continue;
        }
        if (!pictured && mode->Score() >= 3) {
            Picture("_play");
            pictured = true;
        }
        eng::Ref<Flip> jumping = mode;
        // Kept to tell afterwards whether this one jump raised the score.
        const int before = mode->Score();
        Swipe(mode->glass()->transform().position() - Vec2{0.0f, 0.5f}, lengths[tried]);
        // The jump is over once the frog rests again (or the run is gone).
        const float jumped = eng::Time::time;
        int still = 0;
        while (Flip* m = jumping.Get()) {
            if (m->isLosing() || GameController::Instance()->isRetrying()) break;
            // Counts resting frames in a row, and any movement sets the count back to 0. The grace
            // time keeps a frog that has not left the ground yet from passing as landed, and
            // needing more than ten frames rules out a momentary standstill in the air.
            still = eng::Time::time - jumped > Flip::TAKE_OFF_GRACE && AtRest(*m) ? still + 1 : 0;
            if (still > 10 || eng::Time::time - start > FLIP_TIME_CAP) break;
            m_Player.Frame();
        }
        Flip* after = jumping.Get();
        const bool scored = after && !after->isLosing() && after->Score() > before;
        if (after) result.score = std::max(result.score, after->Score());
        // Only a failed jump moves on to the next length. A length that scored stays at `tried`
        // and is used again until it fails.
        if (!scored) ++tried;
        // Each jump overwrites this, so it tells how the last one ended.
        result.lost = after && after->isLosing();
    }
    // `lost` is already settled here, so a loss staged for the picture is not reported as one.
    if (!m_Screenshots.empty()) {
        // A lost run shows its result; a run still going is lost on purpose for the picture.
        if (Flip* m = RunningMode<Flip>()) m->Lose();
        for (int i = 0; i < RESULT_SCREENSHOT_FRAMES; ++i) m_Player.Frame();
        Picture("_result");
    }
    result.seconds = eng::Time::time - start;
    return result;
}
