#pragma once

#include <functional>
#include <string>
#include <vector>

#include "frame/GState.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"
#include "level/GameFlow.h"
#include "platform/render/Sprite.h"

class Main;
namespace eng::ui {
class Button;
class Canvas;
class Image;
class Text;
} // namespace eng::ui

// Costs of the main mode.
struct MainModeConfig {
    // Coins for one hint when the player owns none.
    static constexpr int HINT = 100;
};

namespace MainMode {

// The main mode's play screen: over the level while the player draws and the candy flows. It
// shows the level number, the ink left (bar and percent), the stars the ink used so far would
// earn, the hint button with the hint count or the price, and the last seconds of the countdown.
// It sells a hint, opens the coin shop, and on a win runs the completion sequence: the stars are
// recorded, a two-star win is offered its third star for a video, and the result screen opens
// once the thumbnail of the solved level has been taken.
class Game : public GState {
    // Registered as "MainMode::Game": the application's own game screen is "Game".
    INKFROG_COMPONENT(MainMode::Game, GState)
public:
    static constexpr const char* TEXT_LEVEL_FORMAT = "Level {0}";
    static constexpr const char* PERCENT_INK_FORMAT = "{0}%";
    static constexpr const char* HINT_PRICE_TEXT = "100";
    static constexpr const char* HINT_TITLE = "Hint";
    static constexpr const char* HINT_UNAVAILABLE_MESSAGE = "Can't show hint at this moment";
    static constexpr const char* LOSS_FROG_SCARED = "Frog scared!";
    static constexpr const char* LOSS_OUT_OF_CANDY = "Out of candy";
    static constexpr const char* LOSS_FROG_FELL = "The frog fell!";
    // Seconds the notice of a loss takes to pop in.
    static constexpr float LOSS_POP_SECONDS = 0.25f;
    // Game time a level's tip stays up, unless the player starts drawing first.
    static constexpr float TIP_SECONDS = 6.0f;
    // Game time between the win and the result (or the third-star offer).
    static constexpr float COMPLETE_STAR_DELAY = 2.0f;

    static void Reflect(eng::TypeBuilder<Game>& t);

    void Awake() override;
    void Enter(const std::string& stateName) override;
    void Exit(const std::string& stateName) override;
    bool IsLock() override { return m_IsTakingScreenshot; }
    void Tick() override;

    void OnButtonCoin();
    void OnButtonHint();
    // No more hints for sale in this attempt.
    void OnHintShow();
    // Why the attempt was lost, in a notice over the level until the restart.
    void ShowLoss(LossReason reason);
    static const char* LossText(LossReason reason);
    // The completion sequence with the stars of the win.
    void Complete(int star);
    eng::Routine IEComplete(int star);

    bool isWatchedCompleteStars() const { return m_IsWatchedCompleteStars; }
    bool isTakingScreenshot() const { return m_IsTakingScreenshot; }
    Main* mainMode() const { return m_MainMode.Get(); }
    void SetMainMode(Main* mode) { m_MainMode = mode; }

    // The ink bar: its maximum (the budget) and its value (ink left).
    float inkBarMax() const { return m_InkBarMax; }
    float inkBarValue() const { return m_InkBarValue; }

    // The widgets, for code that builds the screen without a template.
    eng::Ref<eng::ui::Text> m_TextLevel;
    eng::Ref<eng::ui::Text> m_TextPercentInk;
    eng::Ref<eng::ui::Image> m_SliderInkFill;
    eng::Ref<eng::ui::Text> m_TextHintCount;
    eng::Ref<eng::GameObject> m_TextHintPanel;
    eng::Ref<eng::ui::Text> m_TextHintPrice;
    eng::Ref<eng::GameObject> m_ButtonHint;
    eng::Ref<eng::GameObject> m_ButtonHintBuy;
    eng::Ref<eng::ui::Button> m_ButtonHint01;
    eng::Ref<eng::GameObject> m_PanelTimer;
    eng::Ref<eng::ui::Text> m_TextTimer;
    std::vector<eng::Ref<eng::ui::Image>> m_StarImages;
    // Marks on the ink bar where the third and then the second star are lost (children of the
    // bar's fill, placed at those shares of the budget); each turns empty once its star is gone.
    std::vector<eng::Ref<eng::ui::Image>> m_InkStarMarks;
    eng::Sprite m_StarActive;
    eng::Sprite m_StarDeactive;
    eng::Ref<eng::ui::Canvas> m_Shield;
    // The loss notice: its panel, its line and the frog's face (scared, or sad).
    eng::Ref<eng::GameObject> m_PanelLoss;
    eng::Ref<eng::ui::Text> m_TextLoss;
    eng::Ref<eng::ui::Image> m_ImageLossFace;
    eng::Sprite m_FaceScared;
    eng::Sprite m_FaceSad;
    // The tip of a level that brings a new idea, shown once: its panel, line and picture.
    eng::Ref<eng::GameObject> m_PanelTip;
    eng::Ref<eng::ui::Text> m_TextTip;
    eng::Ref<eng::ui::Image> m_ImageTip;

    // The id of the tip up now (empty when none is).
    const std::string& shownTip() const { return m_ShownTip; }

private:
    void ShowTip();
    void UpdateTip();
    eng::Routine IECompleteStar(int star);
    void ShowFirstTime();
    void UpdateHintCount(int hints);
    void SetShield(bool on);
    void PlaceInkStarMarks();
    eng::Routine PopIn(eng::Ref<eng::GameObject> panel);

    bool m_IsWatchedCompleteStars = false;
    eng::Ref<Main> m_MainMode;
    bool m_IsTakingScreenshot = false;
    bool m_IsShown = false;
    float m_InkBarMax = 0.0f;
    float m_InkBarValue = 0.0f;
    std::string m_ShownTip;
    float m_TipSeconds = 0.0f; // game time the tip has been up
};

} // namespace MainMode
