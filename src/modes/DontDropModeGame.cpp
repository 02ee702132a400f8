/*
 * Keeps the play screen in step with the mode beneath it and sells the hint. Enter and Exit are a
 * pair: a trip to the coin shop freezes time and the level and later resumes the same attempt,
 * while any other entry sets the texts, tutorial and timer afresh. Tick follows the saved hint
 * count until the level is completed. The countdown is pushed in through UpdateTimer, not measured
 * here.
 */
#include "modes/DontDropModeGame.h"

#include <cmath>

#include "economy/PlayerData.h"
#include "frame/Sounds.h"
#include "level/GameAssets.h"
#include "level/LevelController.h"
#include "level/Pipe.h"
#include "modes/DontDrop.h"
#include "modes/GameController.h"
#include "modes/ScreenParts.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// The registered name carries its namespace, because another mode's play screen is called Game
// too.
[[maybe_unused]] static const bool s_Registered_DontDropModeGame = ::eng::RegisterComponent<DontDropMode::Game>("DontDropMode::Game");

namespace DontDropMode {

using ScreenParts::SetActive;
using ScreenParts::SetText;

void Game::Reflect(eng::TypeBuilder<Game>& t)
{
    t.Field("m_LevelText", &Game::m_LevelText);
    t.Field("m_PanelTimer", &Game::m_PanelTimer);
    t.Field("m_PanelTimerText", &Game::m_PanelTimerText);
    t.Field("m_Tutorial", &Game::m_Tutorial);
    t.Field("m_TextHintCount", &Game::m_TextHintCount);
    t.Field("m_TextHintPanel", &Game::m_TextHintPanel);
    t.Field("m_TextHintPrice", &Game::m_TextHintPrice);
    t.Field("m_ButtonHint", &Game::m_ButtonHint);
    t.Field("m_ButtonHint01", &Game::m_ButtonHint01);
    t.Field("m_ButtonHintBuy", &Game::m_ButtonHintBuy);
    t.Field("m_TickSound", &Game::m_TickSound);
    t.Method("OnButtonHint", &Game::OnButtonHint);
    t.Method("ShowHint", &Game::ShowHint);
    t.Method("OnButtonPanelCoins", &Game::OnButtonPanelCoins);
    t.Method("OpenShop", &Game::OpenShop);
    t.Method("OnButtonHome", &Game::OnButtonHome);
    t.Method("OnButtonRetry", &Game::OnButtonRetry);
    t.Method("ShowResult", &Game::ShowResult);
    t.Method("UpdateTimer", &Game::UpdateTimer);
    t.Method("HideTutorial", &Game::HideTutorial);
    t.Method("OnHintShow", &Game::OnHintShow);
}

void Game::Awake()
{
    if (!m_Mode) m_Mode = gameObject().GetComponentInParent<DontDrop>();
}

DontDrop* Game::mode() const { return m_Mode.Get(); }

// ---- Entering and leaving ------------------------------------------------------------------------

void Game::Enter(const std::string& stateName)
{
    // Enter receives the state being left and Exit the one coming next. Back from the shop, this
    // undoes what Exit did and leaves the texts, tutorial and countdown as they were.
    if (stateName == ScreenParts::SHOP_COIN) {
        eng::Time::timeScale = 1.0f;
        GameController::Instance()->SetLevelActive(true);
        return;
    }
    const int level = GameController::Instance()->level();
    const int count = LevelController::GetLevelCount(LevelController::DONT_DROP);
    SetText(m_TextHintPrice, HINT_PRICE_TEXT);
    SetText(m_LevelText, GameAssets::Format(LEVEL_TEXT_FORMAT, std::to_string(level), std::to_string(count)));
    // A player who comes round to level 1 again after completing the challenge is not shown the
    // tutorial.
    SetActive(m_Tutorial, level == 1 && !PlayerData::Current().IsChallengeCompleted(LevelController::DONT_DROP));
    SetActive(m_PanelTimer, false);
    // UpdateTimer shows no number below 1, so 0 differs from the first one and that one ticks too.
    m_ShownSeconds = 0;
}

void Game::Exit(const std::string& stateName)
{
    if (stateName == ScreenParts::SHOP_COIN) {
        // The pile stands still behind the shop.
        eng::Time::timeScale = 0.0f;
    } else {
        // Not done on the way to the shop, since the same attempt goes on afterwards.
        Pipe::ClearWaters();
    }
    GameController::Instance()->SetLevelActive(false);
}

// ---- Every frame ---------------------------------------------------------------------------------

void Game::Tick()
{
    if (GameController::Instance()->isCompleted()) return;
    const int hints = PlayerData::Current().hints;
    SetText(m_TextHintCount, std::to_string(hints));
    SetActive(m_TextHintPanel, hints > 0);
    SetActive(m_ButtonHint, hints > 0);
    SetActive(m_ButtonHintBuy, hints <= 0);
}

// ---- Buttons -------------------------------------------------------------------------------------

void Game::ShowHint()
{
    GameController* controller = GameController::Instance();
    // Tested before any coins are touched, so a hint already shown or a pile already moving costs
    // nothing.
    if (controller->isHintShown() || controller->isSimulated()) return;
    PlayerData& record = PlayerData::Current();
    // Exactly 100 coins are enough. With 99 the shop opens and the request is dropped, so the
    // player has to tap again after buying.
    if (record.coins < DontDropConfig::HINT) {
        OpenShop();
        return;
    }
    record.coins -= DontDropConfig::HINT;
    record.Save();
    OnHintShow();
    controller->ShowHint();
}

void Game::OpenShop() { LoadState(ScreenParts::SHOP_COIN); }
void Game::OnButtonHome() { GameController::Instance()->Home(); }
void Game::OnButtonRetry() { GameController::Instance()->Retry(); }

// ---- The mode's events -----------------------------------------------------------------------------

void Game::ShowResult() { LoadState("Result"); }

void Game::UpdateTimer(float seconds)
{
    SetActive(m_PanelTimer, true);
    // Rounds up, so 2.3 seconds left reads 3 and 0.4 reads 1. The lower bound keeps 0 off the
    // panel.
    const int shown = std::max(1, int(std::ceil(seconds)));
    SetText(m_PanelTimerText, std::to_string(shown));
    // Each second of the countdown ticks once.
    if (shown != m_ShownSeconds) Sounds::PlaySfx(m_TickSound);
    m_ShownSeconds = shown;
}

void Game::HideTutorial() { SetActive(m_Tutorial, false); }

// Runs after a purchase, on a free repeat of the hint and at each removed object, so it must bear
// repeated calls. This class never switches the button back on.
void Game::OnHintShow()
{
    if (eng::ui::Button* button = m_ButtonHint01.Get()) button->SetInteractable(false);
}

} // namespace DontDropMode
