#pragma once

#include <string>

#include "frame/GState.h"
#include "frame/SoundClip.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

class DontDrop;
namespace eng::ui {
class Button;
class Text;
} // namespace eng::ui

namespace DontDropMode {

// Don't Drop's play screen, over the level: the level number of the challenge, the tutorial
// picture on the first level, the hint button (hint count or price; the hint shows the tap order
// on the objects) and, once every frog is down, the countdown of the last seconds. It opens the
// coin shop with the level paused behind it, and the result screen when the level is solved.
class Game : public GState {
    INKFROG_COMPONENT(DontDropMode::Game, GState)
public:
    static constexpr const char* LEVEL_TEXT_FORMAT = "{0}/{1}";
    static constexpr const char* HINT_PRICE_TEXT = "100";

    static void Reflect(eng::TypeBuilder<Game>& t);

    void Awake() override;
    void Enter(const std::string& stateName) override;
    void Exit(const std::string& stateName) override;
    void Tick() override;

    void OnButtonHint() { ShowHint(); }
    void ShowHint();
    void OnButtonPanelCoins() { OpenShop(); }
    void OpenShop();
    void OnButtonHome();
    void OnButtonRetry();

    // The mode's events (connected on the mode's template).
    void ShowResult();
    void UpdateTimer(float seconds);
    void HideTutorial();
    // No more hints for sale in this attempt.
    void OnHintShow();

    eng::Ref<eng::ui::Text> m_LevelText;
    eng::Ref<eng::GameObject> m_PanelTimer;
    eng::Ref<eng::ui::Text> m_PanelTimerText;
    eng::Ref<eng::GameObject> m_Tutorial;
    eng::Ref<eng::ui::Text> m_TextHintCount;
    eng::Ref<eng::GameObject> m_TextHintPanel;
    eng::Ref<eng::ui::Text> m_TextHintPrice;
    eng::Ref<eng::GameObject> m_ButtonHint;
    eng::Ref<eng::ui::Button> m_ButtonHint01;
    eng::Ref<eng::GameObject> m_ButtonHintBuy;

private:
    DontDrop* mode() const;

    SoundClip m_TickSound;
    eng::Ref<DontDrop> m_Mode;
    int m_ShownSeconds = 0;
};

} // namespace DontDropMode
