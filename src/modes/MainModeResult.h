#pragma once

#include <functional>
#include <string>
#include <vector>

#include "frame/GState.h"
#include "modes/FreePrizeOffer.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"
#include "platform/tween/Tween.h"

class Main;
namespace eng::ui {
class CanvasGroup;
class Image;
class Text;
} // namespace eng::ui

namespace MainMode {

class Game;

// The main mode's result screen after a win: the stars (with the third one watched for, if it
// was), the star total, the way on (next level, level list, replay, home, the shops) and at most
// one offer: a free prize for a video after a three-star win, or, now and then from level 20 on,
// the rating button. Entering it also advances the stored current level, and every fifth result
// screen of the installation asks for the store rating prompt.
class Result : public GState {
    INKFROG_COMPONENT(MainMode::Result, GState)
public:
    static constexpr const char* STAR_FORMAT = "{0}/{1}";
    static constexpr const char* RATING_COUNT_PREF = "rating_count";
    // The rating button is offered from this level on, on one result screen in RATE_EVERY.
    static constexpr int RATE_MIN_LEVEL = 20;
    static constexpr int RATE_EVERY = 20;
    // The store rating prompt comes on every RATING_PROMPT_EVERY-th result screen.
    static constexpr int RATING_PROMPT_EVERY = 5;
    // The free prize is offered for results of at least this many stars.
    static constexpr const char* REPLAY_TEXT = "REPLAY";
    static constexpr const char* RETRY_TEXT = "RETRY";

    static constexpr const char* REWARD_TITLE = "Reward";
    // The platform's store rating prompt; without one, it is only logged.
    static void SetRatingPrompt(std::function<void()> prompt) { s_RatingPrompt = std::move(prompt); }

    static void Reflect(eng::TypeBuilder<Result>& t);

    void Awake() override;
    void Enter(const std::string& stateName) override;
    void OnDestroy() override;
    // The row of free offers steps aside while a prize machine (or any pop-up) covers the result,
    // so its buttons never show through the machine's own.
    void Tick() override;

    void OnButtonNext();
    void OnButtonLevel();
    void OnShopCosmetic();
    void OnShopCoin();
    void OnButtonRateUs();
    void OnButtonGacha();
    void OnButtonGachaBall();
    void GetFreePrize();

    // The stars shown on this visit.
    int star() const { return m_Star; }
    bool isEntranceDone() const { return m_EntranceDone; }
    Main* mainMode() const { return m_MainMode.Get(); }
    void SetFreePrize(int type, std::string name)
    {
        m_FreePrizeType = type;
        m_FreePrizeName = std::move(name);
    }
    int freePrizeType() const { return m_FreePrizeType; }
    const std::string& freePrizeName() const { return m_FreePrizeName; }
    eng::GameObject* freePrizeButton() const { return m_ButtonFreePrize.Get(); }

    eng::Ref<eng::GameObject> m_Offers; // the row that holds the offers below
    eng::Ref<eng::GameObject> m_ButtonGacha;
    eng::Ref<eng::GameObject> m_ButtonGachaBall;
    eng::Ref<eng::GameObject> m_ButtonRateUs;
    eng::Ref<eng::GameObject> m_ButtonFreeWater;
    eng::Ref<eng::ui::Image> m_ButtonFreeWaterImage;
    eng::Ref<eng::ui::Text> m_ButtonFreeWaterPriceText;
    eng::Ref<eng::GameObject> m_ButtonFreeGlass;
    eng::Ref<eng::ui::Image> m_ButtonFreeGlassImage;
    eng::Ref<eng::ui::Image> m_ButtonFreeGlassFace;
    eng::Ref<eng::ui::Text> m_ButtonFreeGlassPriceText;
    eng::Ref<eng::GameObject> m_ButtonFreePen;
    eng::Ref<eng::ui::Image> m_ButtonFreePencilImage;
    eng::Ref<eng::ui::Text> m_ButtonFreePencilPriceText;
    eng::Ref<eng::GameObject> m_ButtonNext;
    eng::Ref<eng::ui::CanvasGroup> m_Ribbon;
    std::vector<eng::Ref<eng::ui::Image>> m_BackgroundStars;
    std::vector<eng::Ref<eng::ui::CanvasGroup>> m_Stars;
    std::vector<eng::Ref<eng::GameObject>> m_AnimatedTransforms;
    eng::Ref<MainMode::Game> m_GameState;
    eng::Ref<eng::ui::Text> m_StarText;
    eng::Ref<eng::ui::Text> m_retryText;

private:
    eng::Routine Entrance(int star);
    void StartWobble(eng::GameObject* button);
    void AskForRatingPrompt();

    static inline std::function<void()> s_RatingPrompt;

    eng::Ref<Main> m_MainMode;
    int m_FreePrizeType = 0;
    std::string m_FreePrizeName;
    eng::Ref<eng::GameObject> m_ButtonFreePrize;
    FreePrizeOffer m_Offer;

    // Prepares the offer's button (picture and price of a lent skin) and returns it.
    eng::GameObject* ShowOffer(const FreePrizeOffer& offer);
    int m_Star = 0;
    bool m_EntranceDone = false;
    eng::Sequence m_Wobble;
};

} // namespace MainMode
