/*
 * Runs one try of the prize wheel, from the random starting angle to the payment and the offers
 * after it. Opening the pop-up resets everything through Initialize; the spin button then starts a
 * routine that turns the wheel, works out the prize from the angles, waits for the wheel to stop
 * and pays. The prize stays in m_Coins and m_Hints afterwards, which lets the doubling pay it a
 * second time. m_Spinning keeps turns from overlapping, and m_IsDoubleUp limits the doubling to
 * once until the next Initialize.
 */
#include "modes/Gacha.h"

#include <cmath>

#include "economy/PlayerData.h"
#include "frame/App.h"
#include "modes/PrizeButtons.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "ui/CurrencyEffector.h"
#include "ui/PanelCoins.h"
#include "ui/PanelHints.h"

INKFROG_REGISTER_COMPONENT(Gacha)

using PrizeButtons::Hide;
using PrizeButtons::ObjectOf;
using PrizeButtons::PopIn;

void Gacha::Reflect(eng::TypeBuilder<Gacha>& t)
{
    t.Field("m_Wheel", &Gacha::m_Wheel);
    t.Field("m_ButtonSpin", &Gacha::m_ButtonSpin);
    t.Field("m_ButtonSpinAgain", &Gacha::m_ButtonSpinAgain);
    t.Field("m_ButtonDoubleUp", &Gacha::m_ButtonDoubleUp);
    t.Field("m_ButtonSkip", &Gacha::m_ButtonSkip);
    t.Field("m_Shield", &Gacha::m_Shield);
    t.Method("OnButtonSkin", &Gacha::OnButtonSkin);
    t.Method("OnButtonDoubleUp", &Gacha::OnButtonDoubleUp);
    t.Method("OnButtonSpinAgain", &Gacha::OnButtonSpinAgain);
    t.Method("OnButtonSkip", &Gacha::OnButtonSkip);
}

void Gacha::OnShowAsPopup(const std::any&) { Initialize(); }

void Gacha::OnDestroy()
{
    // The turning tween is keyed to the wheel object, so it is stopped through that object.
    if (eng::GameObject* wheel = m_Wheel.Get()) eng::Tweens::KillTarget(wheel);
}

void Gacha::Initialize()
{
    // A turn cut short (the pop-up closed meanwhile) left its shield up and granted nothing.
    m_Spinning = false;
    if (eng::GameObject* shield = m_Shield.Get()) shield->SetActive(false);
    m_IsDoubleUp = true;
    // Must always be set together with the wheel's rotation below: the prize is computed from this
    // number, not read back from the wheel.
    m_StartRotation = float(eng::Random::Range(0, 360));
    if (eng::GameObject* wheel = m_Wheel.Get()) {
        // A tween still running would write its own angle over the new starting one.
        eng::Tweens::KillTarget(wheel);
        wheel->transform().SetLocalRotation(-m_StartRotation);
    }
    if (eng::GameObject* spin = ObjectOf(m_ButtonSpin)) {
        eng::Tweens::KillTarget(spin);
        spin->SetActive(true);
        // The previous turn shrank this button to nothing, so its size has to be restored as well
        // as its visibility.
        spin->transform().SetLocalScale({1.0f, 1.0f});
    }
    Hide(ObjectOf(m_ButtonSpinAgain));
    Hide(ObjectOf(m_ButtonDoubleUp));
    Hide(ObjectOf(m_ButtonSkip));
}

void Gacha::OnButtonSkin() { Spin(); }

void Gacha::Spin()
{
    // One turn at a time: the shield takes the taps, but a scripted second call must not stack.
    if (m_Spinning) return;
    StartRoutine(SpinSequence());
}

int Gacha::PrizeIndexAt(int theta)
{
    // Segments count down as the angle grows. For theta 100, 100 / 51.43 is 1.94, floored to 1,
    // giving index 5; theta 0 gives 6 and 359 gives 0. Theta must lie in 0 to 359 for the index to
    // stay within 0 to 6.
    const int e = static_cast<int>(std::floor(float(theta) / SEGMENT_DEGREES));
    return SEGMENTS - 1 - e;
}

eng::Routine Gacha::SpinSequence()
{
    m_Spinning = true;
    if (eng::GameObject* shield = m_Shield.Get()) shield->SetActive(true);
    co_await eng::WaitSeconds(SHIELD_WAIT);

    if (eng::GameObject* spin = ObjectOf(m_ButtonSpin)) {
        // Finishes any animation still running on the button, so that it does not compete with the
        // shrinking.
        eng::Tweens::CompleteTarget(spin);
        PrizeButtons::ScaleTo(spin, 0.0f, BUTTON_POP, eng::Ease::Linear);
    }

    // Only this part decides where the wheel stops; the b full turns added to it are for show.
    // Starting at 300 with a = 100, theta is 400 % 360 = 40, which is index 6 and pays 25 coins.
    const int a = eng::Random::Range(0, 360);
    const int b = eng::Random::Range(8, 10);
    const float duration = eng::Random::Range(MIN_SPIN_SECONDS, MAX_SPIN_SECONDS);
    if (eng::GameObject* wheel = m_Wheel.Get()) {
        const float to = wheel->transform().localRotation() - float(a + 360 * b);
        // The tween's functions hold a checked reference instead of the bare pointer, so they do
        // nothing harmful once the wheel is gone.
        eng::Ref<eng::GameObject> ref = wheel;
        eng::Tweens::To([ref] { return ref ? ref->transform().localRotation() : 0.0f; },
                        [ref](float r) {
                            if (eng::GameObject* o = ref.Get()) o->transform().SetLocalRotation(r);
                        },
                        to, duration)
            .SetEase(eng::Ease::InOutQuint)
            .SetTarget(wheel);
    }

    // The prize is fixed as the turn starts: closing the wheel before it stops grants nothing.
    const int theta = (int(m_StartRotation) + a) % 360;
    m_Coins = 0;
    m_Hints = 0;
    GetRewardValue(PrizeIndexAt(theta), m_Hints, m_Coins);

    while (m_Wheel && eng::Tweens::IsTweening(m_Wheel.Get())) co_await eng::WaitNextFrame();

    // Pays and saves while the shield is still up, before any offer button appears.
    ReceiveReward();
    if (eng::GameObject* shield = m_Shield.Get()) shield->SetActive(false);
    co_await eng::WaitSeconds(1.5f);

    // Doubling is offered first; DoubleLastReward later swaps that button for the one that spins
    // again.
    PopIn(ObjectOf(m_IsDoubleUp ? m_ButtonDoubleUp : m_ButtonSpinAgain));
    co_await eng::WaitSeconds(1.0f);
    PopIn(ObjectOf(m_ButtonSkip));
    m_Spinning = false;
}

void Gacha::GetRewardValue(int index, int& hints, int& coins)
{
    // Both outputs are cleared first, so a value from an earlier turn cannot survive and an
    // unknown index pays nothing.
    hints = 0;
    coins = 0;
    switch (index) {
    case 0: hints = 1; break;
    case 1: coins = 150; break;
    case 2: coins = 50; break;
    case 3: hints = 3; break;
    case 4: coins = 250; break;
    case 5: coins = 100; break;
    case 6: coins = 25; break;
    default: break;
    }
}

void Gacha::ReceiveReward()
{
    // The amounts are read but not cleared, so a second call pays them again: a prize of 150 coins
    // becomes 300 in all. The record is credited even when there is no effector to show the flying
    // icons.
    PlayerData* record = &PlayerData::Current();
    // The flying icons start from the middle of the wheel.
    eng::Vec2 from{};
    if (eng::GameObject* wheel = m_Wheel.Get())
        if (auto* rect = wheel->GetComponent<eng::ui::RectTransform>()) from = rect->screenPosition();
    CurrencyEffector* effects = CurrencyEffector::Instance();
    if (m_Hints > 0) {
        record->hints += m_Hints;
        if (effects) effects->SpawnHints(m_Hints, from, PanelHints::Instance(), eng::Color::White());
    }
    if (m_Coins > 0) {
        record->coins += m_Coins;
        if (effects) effects->SpawnCoins(m_Coins, from, PanelCoins::Instance(), eng::Color::White());
    }
    record->Save();
}

void Gacha::DoubleLastReward()
{
    // Once per try, however many videos were asked for meanwhile.
    if (!m_IsDoubleUp) return;
    // Cleared before paying, so that a repeated call stops at the check above.
    m_IsDoubleUp = false;
    Hide(ObjectOf(m_ButtonDoubleUp));
    PopIn(ObjectOf(m_ButtonSpinAgain));
    ReceiveReward();
}

void Gacha::OnButtonDoubleUp()
{
    if (m_IsDoubleUp) App::ShowVideo(this, &Gacha::DoubleLastReward);
}

// Initialize is handed over as the callback, so another spin starts from a fresh angle with the
// doubling available again.
void Gacha::OnButtonSpinAgain() { App::ShowVideo(this, &Gacha::Initialize); }

void Gacha::OnButtonSkip() { ClosePopup(); }
