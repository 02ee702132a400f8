/*
 * Drives the play screen of a main level: a per-frame refresh of its widgets, the sale of hints,
 * the tip and loss notices, and the sequence after a win. Tick reads the ink, the player's record
 * and the mode's countdown and writes them to the widgets until the level is completed. Complete
 * starts a routine that records the stars, may wait for the answer to the third-star offer, and
 * then loads the result state. Leaving for that state takes the picture first and clears the level
 * afterwards, with m_IsTakingScreenshot holding the switch until then. Widgets are held as
 * references and checked at each use, so a screen lacking some of them still works.
 */
#include "modes/MainModeGame.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "drawing/DrawController.h"
#include "economy/PlayerData.h"
#include "frame/GStateManager.h"
#include "level/GameAssets.h"
#include "level/LevelController.h"
#include "level/Metadata.h"
#include "level/Pipe.h"
#include "modes/AlertDialog.h"
#include "modes/CompleteStarCallBack.h"
#include "modes/GameController.h"
#include "modes/LevelTips.h"
#include "modes/Main.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// Registered by hand because the name contains the namespace; the variable exists for its
// initialiser, which runs at program start.
[[maybe_unused]] static const bool s_Registered_MainModeGame = ::eng::RegisterComponent<MainMode::Game>("MainMode::Game");

namespace MainMode {

namespace {

// Acts only on a real change, so Tick can call it every frame without switching the object again.
void SetActive(const eng::Ref<eng::GameObject>& object, bool active)
{
    if (eng::GameObject* o = object.Get(); o && o->activeSelf() != active) o->SetActive(active);
}

void SetText(const eng::Ref<eng::ui::Text>& label, std::string text)
{
    if (eng::ui::Text* t = label.Get()) t->SetText(std::move(text));
}

} // namespace

void Game::Reflect(eng::TypeBuilder<Game>& t)
{
    // The strings are the names these members are known by outside the class; renaming a member
    // does not rename its string.
    t.Field("m_TextLevel", &Game::m_TextLevel);
    t.Field("m_TextPercentInk", &Game::m_TextPercentInk);
    t.Field("m_SliderInkFill", &Game::m_SliderInkFill);
    t.Field("m_TextHintCount", &Game::m_TextHintCount);
    t.Field("m_TextHintPanel", &Game::m_TextHintPanel);
    t.Field("m_TextHintPrice", &Game::m_TextHintPrice);
    t.Field("m_ButtonHint", &Game::m_ButtonHint);
    t.Field("m_ButtonHintBuy", &Game::m_ButtonHintBuy);
    t.Field("m_ButtonHint01", &Game::m_ButtonHint01);
    t.Field("m_PanelTimer", &Game::m_PanelTimer);
    t.Field("m_TextTimer", &Game::m_TextTimer);
    t.Field("m_StarImages", &Game::m_StarImages);
    t.Field("m_InkStarMarks", &Game::m_InkStarMarks);
    t.Field("m_StarActive", &Game::m_StarActive);
    t.Field("m_StarDeactive", &Game::m_StarDeactive);
    t.Field("m_Shield", &Game::m_Shield);
    t.Field("m_PanelLoss", &Game::m_PanelLoss);
    t.Field("m_TextLoss", &Game::m_TextLoss);
    t.Field("m_ImageLossFace", &Game::m_ImageLossFace);
    t.Field("m_FaceScared", &Game::m_FaceScared);
    t.Field("m_FaceSad", &Game::m_FaceSad);
    t.Field("m_PanelTip", &Game::m_PanelTip);
    t.Field("m_TextTip", &Game::m_TextTip);
    t.Field("m_ImageTip", &Game::m_ImageTip);
    t.Method("OnButtonCoin", &Game::OnButtonCoin);
    t.Method("OnButtonHint", &Game::OnButtonHint);
}

void Game::Awake()
{
    // A mode given earlier through SetMainMode is kept; otherwise the nearest one up the hierarchy
    // is used.
    if (!m_MainMode) m_MainMode = gameObject().GetComponentInParent<Main>();
    // The shield blocks every touch: it is up only during the completion sequence.
    SetShield(false);
    SetActive(m_PanelLoss, false);
    SetActive(m_PanelTip, false);
    PlaceInkStarMarks();
}

void Game::PlaceInkStarMarks()
{
    // The bar shows the share of ink left, so a star is lost where that share reaches its threshold.
    const float at[] = {Main::TWO_STAR_PERCENT_THRESHOLD, Main::ONE_STAR_PERCENT_THRESHOLD};
    // The marks run from the third star down: index 0 sits at two thirds of the bar, index 1 at
    // one third. Further marks are left where they are.
    for (size_t i = 0; i < m_InkStarMarks.size() && i < std::size(at); ++i) {
        eng::ui::Image* mark = m_InkStarMarks[i].Get();
        auto* rect = mark ? mark->gameObject().GetComponent<eng::ui::RectTransform>() : nullptr;
        if (!rect) continue;
        const float y = rect->anchorMin().y;
        // Equal minimum and maximum anchors pin the mark to a point of the bar, so it keeps its
        // share whatever the bar's width. The height comes from the mark's own lower anchor.
        rect->SetAnchors({at[i], y}, {at[i], y});
    }
}

// ---- A lost attempt ------------------------------------------------------------------------------

const char* Game::LossText(LossReason reason)
{
    switch (reason) {
    case LossReason::FrogScared: return LOSS_FROG_SCARED;
    case LossReason::OutOfCandy: return LOSS_OUT_OF_CANDY;
    case LossReason::FrogFell: return LOSS_FROG_FELL;
    }
    // Reached only by a value outside the cases above, so that the notice still has a line to
    // show.
    return LOSS_OUT_OF_CANDY;
}

void Game::ShowLoss(LossReason reason)
{
    SetText(m_TextLoss, LossText(reason));
    // Only a scared frog gets the scared face; running out of candy and falling share the sad one.
    if (eng::ui::Image* face = m_ImageLossFace.Get()) face->SetSprite(reason == LossReason::FrogScared ? m_FaceScared : m_FaceSad);
    // The countdown has nothing more to say.
    SetActive(m_PanelTimer, false);
    // The text and face are set before this point; without a panel there is nothing to pop in.
    if (!m_PanelLoss) return;
    SetActive(m_PanelLoss, true);
    StartRoutine(PopIn(m_PanelLoss));
}

// Shared by the loss notice and the tip. The panel is passed as a reference and looked up again
// after every wait, since it may be destroyed between two frames.
eng::Routine Game::PopIn(eng::Ref<eng::GameObject> panel)
{
    // Grows from nothing with a small overshoot, on game time.
    for (float t = 0.0f; t < LOSS_POP_SECONDS; t += eng::Time::deltaTime) {
        eng::GameObject* o = panel.Get();
        if (!o) co_return;
        const float x = t / LOSS_POP_SECONDS;
        // The scale climbs to 1.15 over the first 70% of the time, then settles back to 1. At t =
        // 0.1 s, x is 0.4 and the scale about 0.66; at t = 0.2 s, x is 0.8 and the scale 1.1.
        const float s = x < 0.7f ? 1.15f * x / 0.7f : 1.15f - 0.15f * (x - 0.7f) / 0.3f;
        o->transform().SetLocalScale({s, s});
        co_await eng::WaitNextFrame();
    }
    // The last pass rarely falls exactly on the end time, so the final size is set outright.
    if (eng::GameObject* o = panel.Get()) o->transform().SetLocalScale({1.0f, 1.0f});
}

// ---- Entering and leaving ------------------------------------------------------------------------

void Game::ShowFirstTime()
{
    // The mode and its screens are made afresh for every attempt.
    m_IsShown = true;
    // The level number is written once per screen, because it cannot change during an attempt.
    SetText(m_TextLevel, GameAssets::Format(TEXT_LEVEL_FORMAT, std::to_string(GameController::Instance()->level())));
    SetText(m_TextHintPrice, HINT_PRICE_TEXT);
    ShowTip();
}

// ---- The tip of a new idea -----------------------------------------------------------------------

void Game::ShowTip()
{
    GameController* controller = GameController::Instance();
    // Tips are numbered by main level, so another kind of game with the same level number must not
    // show one.
    if (!m_PanelTip || controller->gameName() != PlayerData::MAIN_LEVEL_CLASS) return;
    PlayerData& record = PlayerData::Current();
    std::optional<LevelTip> tip = LevelTips::Due(LevelTips::Shipped(), controller->level(), record.seenTips);
    if (!tip) return;
    SetText(m_TextTip, tip->text);
    if (eng::ui::Image* picture = m_ImageTip.Get(); picture && !tip->picture.empty()) picture->SetSprite(eng::Sprite::Load(tip->picture));
    // A non-empty id is what marks the tip as up: UpdateTip does nothing without it, and clears it
    // when the tip goes.
    m_ShownTip = tip->id;
    m_TipSeconds = 0.0f;
    SetActive(m_PanelTip, true);
    StartRoutine(PopIn(m_PanelTip));
    // Shown once: a restart or a later visit of the level goes without it.
    record.seenTips = LevelTips::MarkSeen(record.seenTips, tip->id);
    // Saved as soon as the tip appears, not when it goes, so leaving the level halfway still
    // counts as having seen it.
    record.Save();
}

void Game::UpdateTip()
{
    if (m_ShownTip.empty()) return;
    m_TipSeconds += eng::Time::deltaTime;
    // It goes once the player has read it or starts to draw.
    if (m_TipSeconds < TIP_SECONDS && DrawController::Instance()->InkUsed() <= 0.0f) return;
    // Reached after 6 seconds of game time or with the first ink used, whichever comes first.
    SetActive(m_PanelTip, false);
    m_ShownTip.clear();
}

void Game::Enter(const std::string& stateName)
{
    // Enter also runs on the way back from the coin shop; the flag keeps the labels and the tip
    // from being set up a second time.
    if (!m_IsShown) ShowFirstTime();
    if (stateName == "Shop Coin") {
        // Undoes what Exit did on the way to the shop: time runs again and the level is switched
        // back on.
        eng::Time::timeScale = 1.0f;
        GameController::Instance()->SetLevelActive(true);
    }
    m_IsTakingScreenshot = false;
}

void Game::Exit(const std::string& stateName)
{
    if (stateName == "Shop Coin") {
        // The game stands still behind the shop.
        eng::Time::timeScale = 0.0f;
        GameController::Instance()->SetLevelActive(false);
    } else if (stateName == "Result") {
        // Time must run at normal speed on the result screen, whose entrance is timed by waits.
        eng::Time::timeScale = 1.0f;
        // Raised before the capture is requested, so that the callback's reset comes last even if
        // it were to run at once.
        m_IsTakingScreenshot = true;
        // The callback may run after the screen is gone, so it holds a checked reference rather
        // than a bare pointer.
        eng::Ref<Game> self = this;
        // The switch waits behind the opaque overlay (IsLock) until the picture is stored.
        GameController::Instance()->Capture([self] {
            Game* screen = self.Get();
            if (screen) screen->m_IsTakingScreenshot = false;
            // Candy and lines are removed only now because they belong in the picture. This
            // clearing does not depend on the screen still being there.
            Pipe::ClearWaters();
            DrawController::Instance()->ClearLines();
            GameController::Instance()->SetLevelActive(false);
        });
    }
}

// ---- Every frame ---------------------------------------------------------------------------------

void Game::Tick()
{
    GameController* controller = GameController::Instance();
    // After a win the widgets keep their last values while the completion sequence plays.
    if (controller->isCompleted()) return;
    UpdateTip();

    // Ink left.
    LevelController* levels = LevelController::Instance();
    // Without level data the bar and the percentage stay as they were.
    if (const Metadata* metadata = levels ? levels->metadata() : nullptr) {
        const float ink = metadata->data.ink;
        // Drawing slightly past the budget would give a negative rest, so it stops at 0.
        const float left = std::max(0.0f, ink - DrawController::Instance()->InkUsed());
        m_InkBarMax = ink;
        m_InkBarValue = left;
        if (eng::ui::Image* bar = m_SliderInkFill.Get()) bar->SetFillAmount(ink > 0.0f ? left / ink : 0.0f);
        // Rounded down, so any ink used shows at once: with 29.9 of 30 left, the share is 99.67%
        // and the label reads 99%.
        const int percent = ink > 0.0f ? int(std::floor(left / ink * 100.0f)) : 0;
        SetText(m_TextPercentInk, GameAssets::Format(PERCENT_INK_FORMAT, std::to_string(percent)));
    }

    // The stars the ink used so far would earn.
    const int stars = m_MainMode ? m_MainMode->GetStarReceived() : 0;
    // Filled from the first image on: with 2 stars, images 0 and 1 are lit and image 2 is empty.
    for (size_t i = 0; i < m_StarImages.size(); ++i)
        if (eng::ui::Image* image = m_StarImages[i].Get()) image->SetSprite(int(i) < stars ? m_StarActive : m_StarDeactive);
    // The marks count the other way. Mark 0 stays lit only at 3 stars and mark 1 from 2 stars, so
    // at 2 stars mark 0 is empty and mark 1 lit.
    for (size_t i = 0; i < m_InkStarMarks.size(); ++i)
        if (eng::ui::Image* mark = m_InkStarMarks[i].Get()) mark->SetSprite(stars >= 3 - int(i) ? m_StarActive : m_StarDeactive);

    // Hints owned, or the price.
    const int hints = PlayerData::Current().hints;
    UpdateHintCount(hints);
    // The count panel and the plain button go together; the buy button takes their place once no
    // hint is owned.
    SetActive(m_TextHintPanel, hints > 0);
    SetActive(m_ButtonHint, hints > 0);
    SetActive(m_ButtonHintBuy, hints <= 0);

    // The last seconds of the countdown.
    Main* mode = m_MainMode.Get();
    // The panel appears once 3 s or less are left. The test for a finished level keeps this
    // per-frame call from bringing back the panel that ShowLoss has hidden. The label rounds up,
    // so 2.4 s reads as 3.
    const bool countdown = controller->isSimulated() && !controller->isFinished() && mode && mode->IsUnderStimulationMin();
    SetActive(m_PanelTimer, countdown);
    // The last frame before the level fails may see the time just at or past zero: the panel
    // still reads 1 then, never 0 or less.
    if (countdown) SetText(m_TextTimer, std::to_string(std::max(1, int(std::ceil(mode->TimeRemaining())))));
}

void Game::UpdateHintCount(int hints) { SetText(m_TextHintCount, std::to_string(hints)); }

// ---- Buttons -------------------------------------------------------------------------------------

void Game::OnButtonCoin()
{
    // Time stops with the tap itself, before the state change gets to Exit.
    eng::Time::timeScale = 0.0f;
    LoadState("Shop Coin");
}

void Game::OnButtonHint()
{
    GameController* controller = GameController::Instance();
    // Checked before any payment, so a refused hint costs nothing.
    if (controller->isHintShown() || controller->isSimulated()) {
        AlertDialog::Open(HINT_TITLE, HINT_UNAVAILABLE_MESSAGE, "Ok", {});
        return;
    }
    PlayerData& record = PlayerData::Current();
    if (record.hints <= 0) {
        // With too few coins the shop opens and nothing is taken; the player has to tap the hint
        // button again after buying.
        if (record.coins < MainModeConfig::HINT) {
            OnButtonCoin();
            return;
        }
        // The bought hint is used at once and never enters the owned count: 250 coins become 150
        // and hints stays at 0.
        record.coins -= MainModeConfig::HINT;
        record.Save();
        OnHintShow();
        controller->ShowHint();
        return;
    }
    record.hints -= 1;
    // The payment is stored before the hint is shown, so closing the game during the hint does not
    // give it back.
    record.Save();
    OnHintShow();
    controller->ShowHint();
    UpdateHintCount(record.hints);
}

void Game::OnHintShow()
{
    // Nothing in this class switches the button on again; the next attempt gets a fresh screen.
    if (eng::ui::Button* button = m_ButtonHint01.Get()) button->SetInteractable(false);
}

// ---- The win -------------------------------------------------------------------------------------

void Game::SetShield(bool on)
{
    if (eng::ui::Canvas* shield = m_Shield.Get()) shield->SetEnabled(on);
}

void Game::Complete(int star) { StartRoutine(IEComplete(star)); }

// The shield blocks input through the star step, which lowers it itself if it makes the offer;
// lowering it again here covers the other case. Loading the result state then leads to Exit, which
// takes the picture.
eng::Routine Game::IEComplete(int star)
{
    SetShield(true);
    co_await IECompleteStar(star);
    SetShield(false);
    LoadState("Result");
}

eng::Routine Game::IECompleteStar(int star)
{
    const int level = GameController::Instance()->level();
    // The better of this win and the record is stored, so a weaker replay cannot lower a level's
    // stars. It is recorded before the delay, so the win does not depend on the sequence
    // finishing.
    const int best = std::max(star, LevelController::GetLevelStars(level));
    PlayerData::Current().CompleteLevel(level, best);
    m_IsWatchedCompleteStars = false;

    co_await eng::WaitSeconds(COMPLETE_STAR_DELAY);
    // The test uses the best result, not this win: a 1-star replay of a level with 2 stars on
    // record still gets the offer, while a best of 1 or 3 goes straight on.
    if (best != 2) co_return;

    // Two stars: the third is offered for a video.
    SetShield(false);
    // Shared by the routine and the pop-up's callback, because either of them may outlive the
    // other.
    auto done = std::make_shared<bool>(false);
    eng::Ref<Game> self = this;
    CompleteStarCallBack payload{[self, done, level](bool watched) {
        if (*done) return; // the pop-up answers once
        *done = true;
        if (!watched) return;
        // The flag tells the result screen to show the third star. The star itself is recorded on
        // the next line even if this screen is gone.
        if (Game* screen = self.Get()) screen->m_IsWatchedCompleteStars = true;
        PlayerData::Current().CompleteLevel(level, 3);
    }};
    GStateManager* m = manager();
    if (m) m->ShowPopup("CompleteStar", payload);
    // Without the pop-up (its screen missing) the level keeps its two stars rather than waiting
    // for an answer that never comes.
    GState* shown = m ? m->topPopup() : nullptr;
    // Setting the flag here also ends the wait below and turns any late answer into one that is
    // ignored.
    if (!shown || shown->stateName() != "CompleteStar") *done = true;
    while (!*done) co_await eng::WaitNextFrame();
}

} // namespace MainMode
