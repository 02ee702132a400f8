#pragma once

#include <vector>

#include "frame/SoundClip.h"
#include "modes/FrogLid.h"
#include "modes/Mode.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

class Glass;
class Item;
class LidStatic;
class Pipe;
namespace eng {
class GameObject;
}
namespace DontDropMode {
class Game;
}

// Prices and rewards of the Don't Drop challenge.
struct DontDropConfig {
    // Coins for showing the tap order on the objects.
    static constexpr int HINT = 100;
    // Coins for a solved level, and the extra coins a rewarded video adds to them.
    static constexpr int REWARD = 5;
    static constexpr int REWARD_VIDEO = 15;
};

// Don't Drop: no drawing. The frog (wearing a lid) sits on a pile of loose objects above a landing
// board; the player taps objects away so that the frog comes down on the board and rests there.
// The level is solved once every frog has touched a landing board and 3 seconds have passed since
// (the countdown never starts again, even if a frog slides off). Tipping the first frog over by
// more than 70 degrees knocks its lid off and restarts the level; a frog falling out of the level
// restarts it too. The spouts pour from the start.
class DontDrop : public Mode {
    INKFROG_COMPONENT(DontDrop, Mode)
public:
    static constexpr float COMPLETE_DURATION = 3.0f;  // seconds every frog must have been down
    static constexpr float MAX_TILT = 70.0f;          // degrees the first frog may lean
    static constexpr float LID_MASS = FrogLid::MASS;
    static constexpr float LID_LOCAL_Y = FrogLid::POSITION.y; // the lid's place on the frog's head

    static void Reflect(eng::TypeBuilder<DontDrop>& t);

    // A rotation in degrees as a signed angle in (-180, 180].
    static float SignedAngle(float degrees);

    void OnInitialized() override;
    void OnItemSpawned(Item* item) override;
    void Ready(bool isShowHint) override;
    void ShowHint() override;
    eModeResult OnUpdate() override;
    void OnCompleted() override;

    // Listeners of the level's objects.
    void Item_onRemoved();
    void HotItem_onContact(eng::GameObject* other);
    void Glass_onDisabled();

    // For the buttons of the mode's screens.
    void OnHome();
    void OnRetry();
    void OnNext();

    eng::Event<> m_OnItemRemove;
    eng::Event<float> m_CompleteTimeChange; // seconds left
    eng::Event<> m_OnComplete;

    float completedTime() const { return m_CompletedTime; }
    bool isLidFallen() const { return m_IsLidFallen; }
    LidStatic* lid() const { return m_Lid.Get(); }
    const std::vector<eng::Ref<Glass>>& Glasses() const { return m_Glasses; }
    const std::vector<eng::Ref<Glass>>& CompletedGlasses() const { return m_CompletedGlasses; }
    // The objects that carry a designer's text, in file order.
    const std::vector<eng::Ref<Item>>& Objects() const { return m_Objects; }
    DontDropMode::Game* gameState() const { return m_GameState.Get(); }

private:
    void KnockLidOff(Glass* frog);

    SoundClip m_PopSound;
    SoundClip m_LandSound;
    SoundClip m_LidSound;
    float m_CompletedTime = 0.0f;
    std::vector<eng::Ref<Pipe>> m_Pipes;
    std::vector<eng::Ref<Glass>> m_Glasses;
    std::vector<eng::Ref<Item>> m_Objects;
    std::vector<eng::Ref<Glass>> m_CompletedGlasses;
    eng::Ref<LidStatic> m_Lid;
    eng::Ref<DontDropMode::Game> m_GameState;
    bool m_IsLidFallen = false;
    std::vector<eng::Ref<eng::GameObject>> m_Labels;
};
