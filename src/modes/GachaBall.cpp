/*
 * Runs the capsule machine: a box of capsules drops in, is shaken on request and lets out one
 * capsule that opens into coins. Initialize puts the scene back to its start and plays the drop;
 * Draw is the routine that goes through shaking, rolling out, paying and offering the next
 * choices. Tween callbacks report to that routine through m_Complete, which it polls each frame
 * and clears between stages. m_GachaCoroutine and m_Sequence are kept so that a new try can stop
 * or finish what is still running. m_Coins outlives the payment, so the doubling can pay the same
 * amount again.
 */
#include "modes/GachaBall.h"

#include "economy/PlayerData.h"
#include "frame/App.h"
#include "level/GameAssets.h"
#include "modes/PrizeButtons.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/CurrencyEffector.h"
#include "ui/PanelCoins.h"

INKFROG_REGISTER_COMPONENT(GachaBall)

using eng::Vec2;
using eng::ui::RectTransform;

namespace {

using PrizeButtons::Hide;
using PrizeButtons::ObjectOf;
using PrizeButtons::PopIn;
using PrizeButtons::ScaleTo;

// Tweens of one rectangle, each keyed to its object so that it can be stopped with it.
eng::Tween RotateTo(eng::GameObject* object, float degrees, float duration)
{
    // The checked reference lets the tween's functions cope with an object that has gone: the
    // getter then returns 0 and the setter does nothing.
    eng::Ref<eng::GameObject> ref = object;
    return eng::Tweens::To([ref] { return ref ? ref->transform().localRotation() : 0.0f; },
                           [ref](float r) {
                               if (eng::GameObject* o = ref.Get()) o->transform().SetLocalRotation(r);
                           },
                           degrees, duration)
        .SetEase(eng::Ease::Linear)
        .SetTarget(object);
}

// Keyed to the game object, not the rectangle, so one KillTarget on that object stops its moves
// and its rotations together. The rectangle must not be null.
eng::Tween MoveTo(RectTransform* rect, Vec2 to, float duration, eng::Ease ease)
{
    eng::Ref<RectTransform> ref = rect;
    return eng::Tweens::To([ref] { return ref ? ref->anchoredPosition() : Vec2{}; },
                           [ref](Vec2 p) {
                               if (RectTransform* r = ref.Get()) r->SetAnchoredPosition(p);
                           },
                           to, duration)
        .SetEase(ease)
        .SetTarget(&rect->gameObject());
}

eng::Tween PunchPosition(RectTransform* rect, Vec2 punch, float duration)
{
    eng::Ref<RectTransform> ref = rect;
    return eng::Tweens::Punch([ref] { return ref ? ref->anchoredPosition() : Vec2{}; },
                              [ref](Vec2 p) {
                                  if (RectTransform* r = ref.Get()) r->SetAnchoredPosition(p);
                              },
                              punch, duration, 10, 1.0f)
        .SetTarget(&rect->gameObject());
}

// Capsules move between the box and the parent that holds them while it shakes; both cover the
// same rectangle, so a capsule keeps its place.
void MoveUnder(RectTransform* capsule, RectTransform* parent)
{
    // A missing capsule or parent is skipped, leaving the capsule under its present parent.
    if (capsule && parent) capsule->transform().SetParent(&parent->transform(), false);
}

} // namespace

void GachaBall::Reflect(eng::TypeBuilder<GachaBall>& t)
{
    t.Field("m_ButtonGet", &GachaBall::m_ButtonGet);
    t.Field("m_ButtonRollAgain", &GachaBall::m_ButtonRollAgain);
    t.Field("m_ButtonDoubleUp", &GachaBall::m_ButtonDoubleUp);
    t.Field("m_ButtonSkip", &GachaBall::m_ButtonSkip);
    t.Field("m_GachaBox", &GachaBall::m_GachaBox);
    t.Field("m_GachaBalls", &GachaBall::m_GachaBalls);
    t.Field("m_GachaBallStartPos", &GachaBall::m_GachaBallStartPos);
    t.Field("m_GachaBallEndPos", &GachaBall::m_GachaBallEndPos);
    t.Field("m_RewardedGachaBall", &GachaBall::m_RewardedGachaBall);
    t.Field("m_RewardedGachaBallImage", &GachaBall::m_RewardedGachaBallImage);
    t.Field("m_GachaBallSprites", &GachaBall::m_GachaBallSprites);
    t.Field("m_BallParent", &GachaBall::m_BallParent);
    t.Field("m_Shield", &GachaBall::m_Shield);
    t.Field("m_TextReward", &GachaBall::m_TextReward);
    t.Method("OnButtonGet", &GachaBall::OnButtonGet);
    t.Method("OnButtonRollAgain", &GachaBall::OnButtonRollAgain);
    t.Method("OnButtonDoubleUp", &GachaBall::OnButtonDoubleUp);
    t.Method("OnButtonSkip", &GachaBall::OnButtonSkip);
}

void GachaBall::OnShowAsPopup(const std::any&) { Initialize(); }

void GachaBall::OnDestroy() { KillAnimations(); }

void GachaBall::KillAnimations()
{
    // The drop-in is stopped through its handle. The single tweens made by the helpers above are
    // keyed to the objects they move, so the box, each capsule and the prize have to be stopped
    // one by one.
    m_Sequence.Kill();
    if (RectTransform* box = m_GachaBox.Get()) eng::Tweens::KillTarget(&box->gameObject());
    for (auto& ball : m_GachaBalls)
        if (RectTransform* b = ball.Get()) eng::Tweens::KillTarget(&b->gameObject());
    if (RectTransform* prize = m_RewardedGachaBall.Get()) eng::Tweens::KillTarget(&prize->gameObject());
}

void GachaBall::Initialize()
{
    // A draw cut short (the pop-up closed meanwhile) left its shield up and granted nothing.
    StopRoutine(m_GachaCoroutine);
    m_GachaCoroutine = {};
    // A stopped routine never reaches its own last line, so the flag is cleared here for it.
    m_Drawing = false;
    // Comes before the box is put back, because a live tween would overwrite the values set below.
    KillAnimations();
    if (eng::GameObject* shield = m_Shield.Get()) shield->SetActive(false);
    if (eng::ui::Image* image = m_RewardedGachaBallImage.Get()) image->gameObject().SetActive(false);
    // Counts what this try has paid, doubling included, and therefore starts again from zero.
    m_CoinsPaid = 0;
    if (eng::ui::Text* reward = m_TextReward.Get()) Hide(&reward->gameObject());

    RectTransform* box = m_GachaBox.Get();
    // The resting place is read once: a box caught mid-drop must not make its drop the new rest.
    if (box && !m_HasRest) {
        m_BoxRest = box->anchoredPosition();
        m_HasRest = true;
    }
    m_IsDoubleUp = true;
    // An earlier draw moved the capsules out of the box; they must be its children again to drop
    // in with it.
    for (auto& ball : m_GachaBalls) MoveUnder(ball.Get(), box);
    if (box) {
        box->transform().SetLocalRotation(0.0f);
        box->transform().SetLocalScale({0.0f, 0.0f});
        // The box starts above its rest by half its height: one 400 units high starts 200 units
        // up. At scale zero it stays unseen until the sequence begins.
        box->SetAnchoredPosition(m_BoxRest + Vec2{0.0f, box->size().y * 0.5f});
    }
    if (eng::GameObject* get = ObjectOf(m_ButtonGet)) {
        // Stops a shrink left from the last draw, which would otherwise work against the pop
        // planned below.
        eng::Tweens::KillTarget(get);
        get->SetActive(true);
        get->transform().SetLocalScale({0.0f, 0.0f});
    }
    Hide(ObjectOf(m_ButtonRollAgain));
    Hide(ObjectOf(m_ButtonDoubleUp));
    Hide(ObjectOf(m_ButtonSkip));

    // The box drops in and bounces to rest; the get button follows.
    m_Sequence = eng::Tweens::CreateSequence();
    if (box) {
        eng::GameObject* boxObject = &box->gameObject();
        // Restores the full size at the moment the fall begins, so the box does not show early at
        // its raised position.
        m_Sequence.InsertCallback(0.0f, [ref = eng::Ref<eng::GameObject>(boxObject)] {
            if (eng::GameObject* o = ref.Get()) o->transform().SetLocalScale({1.0f, 1.0f});
        });
        m_Sequence.Insert(0.0f, MoveTo(box, m_BoxRest, 0.5f, eng::Ease::OutBounce));
    }
    // Starts halfway through the box's 0.5 second fall and ends at 0.25 + 0.33 = 0.58 seconds,
    // just after the box has landed.
    if (eng::GameObject* get = ObjectOf(m_ButtonGet)) m_Sequence.Insert(0.25f, ScaleTo(get, 1.0f, 0.33f, eng::Ease::OutBack));
    m_Sequence.SetTarget(this);
}

void GachaBall::OnButtonGet() { GetGacha(); }

void GachaBall::GetGacha()
{
    // A new draw replaces one still running.
    StopRoutine(m_GachaCoroutine);
    // The handle is kept so that the next draw, or Initialize, can stop this one.
    m_GachaCoroutine = StartRoutine(Draw());
}

eng::Routine GachaBall::Draw()
{
    m_Drawing = true;
    // A draw stopped halfway may have left this set, and a stale true would end the first wait at
    // once.
    m_Complete = false;
    if (eng::GameObject* shield = m_Shield.Get()) shield->SetActive(true);
    // Takes an unfinished drop-in straight to its end. Without this, an early tap would lead to
    // the box's tweens being killed below while it still hung above its rest.
    m_Sequence.Complete();

    RectTransform* box = m_GachaBox.Get();
    // The capsules leave the box for the time of the shaking, so its rotation does not carry them
    // along and their own hops show.
    for (auto& ball : m_GachaBalls) MoveUnder(ball.Get(), m_BallParent.Get());
    for (eng::GameObject* button : {ObjectOf(m_ButtonGet), ObjectOf(m_ButtonRollAgain), ObjectOf(m_ButtonSkip)}) {
        if (!button) continue;
        // A button may still be popping in; two tweens on its scale would fight each other.
        eng::Tweens::KillTarget(button);
        ScaleTo(button, 0.0f, 0.33f, eng::Ease::InBack);
    }

    // The box shakes four times from side to side and comes back upright.
    if (box) {
        eng::GameObject* boxObject = &box->gameObject();
        eng::Tweens::KillTarget(boxObject);
        eng::Sequence shake = eng::Tweens::CreateSequence();
        for (int i = 0; i < 4; ++i) {
            // Angle and pace are drawn anew for each pair of swings. Eight swings of 0.05 to 0.075
            // seconds plus the return of 0.05 make 0.45 to 0.65 seconds, so the shaking ends
            // before the jumble that the routine waits for.
            const float r = eng::Random::Range(5.0f, 10.0f);
            const float t = eng::Random::Range(0.05f, 0.075f);
            shake.Append(RotateTo(boxObject, r, t));
            shake.Append(RotateTo(boxObject, -r, t));
        }
        shake.Append(RotateTo(boxObject, 0.0f, 0.05f));
        shake.SetTarget(boxObject);
    }

    // Meanwhile the capsules jumble: five hops, then back down to where they lay.
    eng::Sequence jumble = eng::Tweens::CreateSequence();
    // A quarter of the first capsule's height sets the size of the hops for the whole set. With no
    // first capsule it is 0 and the hops have no reach.
    const float q = !m_GachaBalls.empty() && m_GachaBalls.front() ? m_GachaBalls.front()->size().y * 0.25f : 0.0f;
    std::vector<float> restY;
    // Resting heights are noted before any hop starts. A missing capsule still adds an entry, so
    // that index i means the same capsule in both lists.
    for (auto& ball : m_GachaBalls) restY.push_back(ball ? ball->anchoredPosition().y : 0.0f);
    for (int pass = 0; pass < 6; ++pass) {
        // Passes start every 0.15 seconds while a hop lasts 0.2, so hops overlap slightly. The
        // last pass starts at 0.75 and takes 0.1, ending the jumble at 0.85 seconds.
        const float at = float(pass) * 0.15f;
        for (size_t i = 0; i < m_GachaBalls.size(); ++i) {
            RectTransform* ball = m_GachaBalls[i].Get();
            if (!ball) continue;
            const float u = eng::Random::Range(-1.0f, 1.0f);
            const float v = eng::Random::Range(0.0f, 1.0f);
            const float m = eng::Random::Range(q * 0.5f, q);
            const float n = eng::Random::Range(q * 0.5f, q);
            if (pass < 5) {
                // For a capsule 80 units high q is 20, so m and n lie between 10 and 20: the push
                // is at most 10 units sideways and 80 along y, and the turn below at most 40
                // degrees either way.
                jumble.Insert(at, PunchPosition(ball, {u * m * 0.5f, v * n * 4.0f}, 0.2f));
                jumble.Insert(at, RotateTo(&ball->gameObject(), 2.0f * u * m, 0.2f));
            } else {
                // This x is read now, while the sequence is being built, and so is the capsule's
                // place before the hops; together with the noted height it leads back to where the
                // capsule lay.
                jumble.Insert(at, MoveTo(ball, {ball->anchoredPosition().x, restY[i]}, 0.1f, eng::Ease::Linear));
            }
        }
    }
    // The callbacks hold a checked reference, since a tween may finish after this component has
    // gone.
    eng::Ref<GachaBall> self = this;
    jumble.OnComplete([self] {
        if (GachaBall* machine = self.Get()) machine->m_Complete = true;
    });
    jumble.SetTarget(this);

    while (!m_Complete) co_await eng::WaitNextFrame();
    // The same flag serves the wait for the rolling capsule, so it has to be cleared in between.
    m_Complete = false;
    co_await eng::WaitSeconds(0.25f);

    // The prize capsule rolls out of the chute.
    RectTransform* prize = m_RewardedGachaBall.Get();
    // Without a prize rectangle the roll is skipped, but the draw still goes on to pay.
    if (prize) {
        if (RectTransform* start = m_GachaBallStartPos.Get()) prize->SetAnchoredPosition(start->anchoredPosition());
        if (eng::ui::Image* image = m_RewardedGachaBallImage.Get()) {
            image->gameObject().SetActive(true);
            if (!m_GachaBallSprites.empty())
                image->SetSprite(m_GachaBallSprites[size_t(eng::Random::Range(0, int(m_GachaBallSprites.size())))]);
        }
        // With no end marker the capsule is moved to where it already is; the tween still runs, so
        // its completion can end the wait.
        const Vec2 end = m_GachaBallEndPos ? m_GachaBallEndPos->anchoredPosition() : prize->anchoredPosition();
        MoveTo(prize, end, 0.75f, eng::Ease::OutBounce).OnComplete([self] {
            if (GachaBall* machine = self.Get()) machine->m_Complete = true;
        });
        while (!m_Complete) co_await eng::WaitNextFrame();
    }
    co_await eng::WaitSeconds(0.5f);

    // It opens into coins; the prize is drawn only now.
    m_Coins = GetRewardValue();
    // Must come before the picture is hidden and the shield drops: the coins fly from the
    // picture's place on screen, and the payment is saved before taps get through.
    ReceiveReward();
    if (eng::ui::Image* image = m_RewardedGachaBallImage.Get()) image->gameObject().SetActive(false);
    if (eng::GameObject* shield = m_Shield.Get()) shield->SetActive(false);
    co_await eng::WaitSeconds(1.5f);

    // On a fresh try this offers the doubling; rolling again takes its place once the doubling has
    // been used.
    PopIn(ObjectOf(m_IsDoubleUp ? m_ButtonDoubleUp : m_ButtonRollAgain));
    co_await eng::WaitSeconds(1.0f);
    PopIn(ObjectOf(m_ButtonSkip));
    // Stays set through the pauses above, until the last button has been offered.
    m_Drawing = false;
}

std::int32_t GachaBall::GetRewardValue()
{
    // Each entry has the same chance, one in seven, which averages 579 / 7 or about 83 coins. The
    // bound in the line below must follow the length of this list.
    static constexpr std::int32_t PRIZES[] = {25, 50, 100, 150, 250, 1, 3};
    return PRIZES[eng::Random::Range(0, 7)];
}

void GachaBall::ReceiveReward()
{
    PlayerData* record = &PlayerData::Current();
    // m_Coins is not cleared here, which is what lets the doubling call this method again for the
    // same amount.
    if (m_Coins > 0) {
        record->coins += m_Coins;
        // The text shows the running total, not the single payment: a prize of 50 reads 50 at
        // first and 100 after the doubling.
        m_CoinsPaid += m_Coins;
        if (eng::ui::Text* reward = m_TextReward.Get()) {
            reward->SetText(GameAssets::Format(REWARD_TEXT_FORMAT, std::to_string(m_CoinsPaid)));
            PopIn(&reward->gameObject());
        }
        // Stays at the zero position if there is no picture to start from; only the effect depends
        // on it, not the amount credited.
        Vec2 from{};
        if (eng::ui::Image* image = m_RewardedGachaBallImage.Get())
            if (auto* rect = image->gameObject().GetComponent<RectTransform>()) from = rect->screenPosition();
        if (CurrencyEffector* effects = CurrencyEffector::Instance())
            effects->SpawnCoins(m_Coins, from, PanelCoins::Instance(), eng::Color::White());
    }
    record->Save();
}

void GachaBall::DoubleLastReward()
{
    // Once per try, however many videos were asked for meanwhile.
    if (!m_IsDoubleUp) return;
    // Cleared before the payment, so that a second callback is turned away by the check above.
    m_IsDoubleUp = false;
    Hide(ObjectOf(m_ButtonDoubleUp));
    PopIn(ObjectOf(m_ButtonRollAgain));
    ReceiveReward();
}

void GachaBall::OnButtonDoubleUp()
{
    // The flag is tested here before a video is asked for, and again in DoubleLastReward when the
    // prize is paid.
    if (m_IsDoubleUp) App::ShowVideo(this, &GachaBall::DoubleLastReward);
}

// Rolling again is a complete reset: Initialize is the callback, so the box drops in anew, the
// paid total returns to zero and the doubling is available once more.
void GachaBall::OnButtonRollAgain() { App::ShowVideo(this, &GachaBall::Initialize); }

void GachaBall::OnButtonSkip() { Skip(); }

void GachaBall::Skip() { ClosePopup(); }
