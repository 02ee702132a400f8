/*
 * Runs the result screen after a win: it works out the stars to show, picks at most one extra
 * button, moves the player's chosen level on and plays the entrance. Enter does all the deciding
 * and saves the record before the animation starts, so Entrance only shows what is already
 * settled. The chosen offer is kept in m_Offer and its button in m_ButtonFreePrize, which Entrance
 * animates and GetFreePrize uses later. Actions that follow a video run in callbacks holding a
 * checked reference, since the screen may be gone by then.
 */
#include "modes/MainModeResult.h"

#include <algorithm>

#include "economy/CosmeticDatabase.h"
#include "economy/FreePrizeManager.h"
#include "economy/PlayerData.h"
#include "frame/App.h"
#include "frame/GStateManager.h"
#include "frame/Sounds.h"
#include "level/GameAssets.h"
#include "level/LevelController.h"
#include "modes/AlertDialog.h"
#include "modes/FreePrizeOffer.h"
#include "modes/GameController.h"
#include "modes/Main.h"
#include "modes/MainModeGame.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/storage/Prefs.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AppiraterManager.h"
#include "ui/ScaleTween.h"

// Registered under its full name with the namespace, like the play screen; only the initialiser's
// effect matters.
[[maybe_unused]] static const bool s_Registered_MainModeResult = ::eng::RegisterComponent<MainMode::Result>("MainMode::Result");

namespace MainMode {

namespace {

// A null object is accepted, which lets Enter pass a missing button or an offer that was not made.
void SetActive(eng::GameObject* object, bool active)
{
    if (object && object->activeSelf() != active) object->SetActive(active);
}

bool IsActive(const eng::Ref<eng::GameObject>& object) { return object && object->activeSelf(); }

void SetText(const eng::Ref<eng::ui::Text>& label, std::string text)
{
    if (eng::ui::Text* t = label.Get()) t->SetText(std::move(text));
}

void SetScale(eng::GameObject* object, eng::Vec2 scale)
{
    if (object) object->transform().SetLocalScale(scale);
}

eng::Tween AlphaTo(eng::ui::CanvasGroup* group, float to, float duration)
{
    // Both functions of the tween hold a checked reference, so a group destroyed in mid-fade is
    // read as 0 and no longer written.
    eng::Ref<eng::ui::CanvasGroup> ref = group;
    return eng::Tweens::To([ref] { return ref ? ref->alpha() : 0.0f; },
                           [ref](float a) {
                               if (eng::ui::CanvasGroup* g = ref.Get()) g->SetAlpha(a);
                           },
                           to, duration)
        .SetEase(eng::Ease::Linear)
        .SetTarget(group ? static_cast<const void*>(&group->gameObject()) : nullptr);
}

// Hidden and full size for everything that pops in. Scaling to zero leaves an object active, so
// IsActive still tells whether it was chosen.
constexpr eng::Vec2 ZERO{0.0f, 0.0f};
constexpr eng::Vec2 ONE{1.0f, 1.0f};

} // namespace

void Result::Reflect(eng::TypeBuilder<Result>& t)
{
    // As on the play screen, these strings are fixed outside names and must be kept when a member
    // is renamed.
    t.Field("m_ButtonGacha", &Result::m_ButtonGacha);
    t.Field("m_ButtonGachaBall", &Result::m_ButtonGachaBall);
    t.Field("m_Offers", &Result::m_Offers);
    t.Field("m_ButtonRateUs", &Result::m_ButtonRateUs);
    t.Field("m_ButtonFreeWater", &Result::m_ButtonFreeWater);
    t.Field("m_ButtonFreeWaterImage", &Result::m_ButtonFreeWaterImage);
    t.Field("m_ButtonFreeWaterPriceText", &Result::m_ButtonFreeWaterPriceText);
    t.Field("m_ButtonFreeGlass", &Result::m_ButtonFreeGlass);
    t.Field("m_ButtonFreeGlassImage", &Result::m_ButtonFreeGlassImage);
    t.Field("m_ButtonFreeGlassFace", &Result::m_ButtonFreeGlassFace);
    t.Field("m_ButtonFreeGlassPriceText", &Result::m_ButtonFreeGlassPriceText);
    t.Field("m_ButtonFreePen", &Result::m_ButtonFreePen);
    t.Field("m_ButtonFreePencilImage", &Result::m_ButtonFreePencilImage);
    t.Field("m_ButtonFreePencilPriceText", &Result::m_ButtonFreePencilPriceText);
    t.Field("m_ButtonNext", &Result::m_ButtonNext);
    t.Field("m_Ribbon", &Result::m_Ribbon);
    t.Field("m_BackgroundStars", &Result::m_BackgroundStars);
    t.Field("m_Stars", &Result::m_Stars);
    t.Field("m_AnimatedTransforms", &Result::m_AnimatedTransforms);
    t.Field("m_GameState", &Result::m_GameState);
    t.Field("m_StarText", &Result::m_StarText);
    t.Field("m_retryText", &Result::m_retryText);
    t.Method("OnButtonNext", &Result::OnButtonNext);
    t.Method("OnButtonLevel", &Result::OnButtonLevel);
    t.Method("OnShopCosmetic", &Result::OnShopCosmetic);
    t.Method("OnShopCoin", &Result::OnShopCoin);
    t.Method("OnButtonRateUs", &Result::OnButtonRateUs);
    t.Method("OnButtonGacha", &Result::OnButtonGacha);
    t.Method("OnButtonGachaBall", &Result::OnButtonGachaBall);
    t.Method("GetFreePrize", &Result::GetFreePrize);
}

void Result::Awake()
{
    // Set only if nothing was assigned before, by searching up from this screen's own object.
    if (!m_MainMode) m_MainMode = gameObject().GetComponentInParent<Main>();
}

void Result::OnDestroy()
{
    // The offer's wobble runs until the screen goes with its mode.
    m_Wobble.Kill();
}

// ---- Entering ------------------------------------------------------------------------------------

void Result::Enter(const std::string& stateName)
{
    // Back from a shop the screen shows what it showed before.
    if (stateName == "Shop Coin" || stateName == "Shop Cosmetic") return;

    GameController* controller = GameController::Instance();
    const int level = controller->level();
    PlayerData& record = PlayerData::Current();

    // The stars of the level: the best of this play and the record, plus the watched third star.
    const int earned = m_MainMode ? m_MainMode->GetStarReceived() : 0;
    // The play screen has already recorded this win, but the stars of the attempt are still
    // compared, so the better of the two counts. With 1 star earned, 2 on record and the video
    // watched, the screen shows 3.
    int star = std::max(earned, LevelController::GetLevelStars(level));
    if (star == 2 && m_GameState && m_GameState->isWatchedCompleteStars()) star = 3;
    m_Star = star;

    // The rating button: from level 20 on, on one result screen in twenty, until the player rated.
    bool showRate = false;
    if (!record.isRated && level >= RATE_MIN_LEVEL) {
        // The button shows when the counter is 0, and the counter then moves on and wraps at
        // RATE_EVERY. With twenty, visit 1 shows it, visits 2 to 20 see 1 to 19 and do not, and
        // visit 21 sees 0 again. Below the minimum level, or once rated, the counter stands still.
        showRate = record.rateCounter == 0;
        record.rateCounter += 1;
        if (record.rateCounter >= RATE_EVERY) record.rateCounter = 0;
    }
    SetActive(m_ButtonRateUs.Get(), showRate);

    // At most one offer: the free prize only when the rating button is not shown.
    m_ButtonFreePrize.Reset();
    // All five are switched off first, so whatever state they start in, only the one chosen below
    // can be visible.
    for (eng::GameObject* button : {m_ButtonGacha.Get(), m_ButtonGachaBall.Get(), m_ButtonFreeWater.Get(),
                                    m_ButtonFreeGlass.Get(), m_ButtonFreePen.Get()})
        SetActive(button, false);
    if (star >= FreePrizeConfig::MinStar && !showRate) {
        const eFreePrizeType drawn = FreePrizeManager::Instance()->GetCurrentFreePrizeType();
        // The drawn type is only the wish. ShowOffer goes by the kind in the offer that comes
        // back, which also carries the item and the price.
        m_ButtonFreePrize = ShowOffer(ChooseFreePrizeOffer(drawn, *CosmeticDatabase::Instance()));
        SetActive(m_ButtonFreePrize.Get(), true);
    }

    // The star total over every main level.
    const int levelCount = LevelController::GetLevelCount(LevelController::MAIN_GAME);
    // The total is three stars for each main level, so 100 levels would read as a total of 300.
    SetText(m_StarText, GameAssets::Format(STAR_FORMAT, std::to_string(record.stars), std::to_string(3 * levelCount)));

    // The level the menu will open next.
    // Without a level count (a missing count file) the current level is left alone rather than
    // set to level 0.
    if (levelCount <= 0) {
    } else if (level >= levelCount) {
        // After the last level there is no next one, so the menu stays on the last.
        record.ChooseLevel(levelCount);
    } else if (LevelController::IsChapterUnlocked(LevelController::GetLevelChapter(level + 1))) {
        // If the next level lies in a chapter that is still locked, neither branch applies and the
        // player's chosen level stays as it was.
        record.ChooseLevel(level + 1);
    }

    // With three stars there is nothing left to improve, so the button's wording changes from
    // trying again to playing again.
    SetText(m_retryText, star > 2 ? REPLAY_TEXT : RETRY_TEXT);
    // Covers the rating counter and the chosen level together, ahead of the entrance, so leaving
    // during the animation loses neither.
    record.Save();

    // Cleared before the routine starts and set at its very end, so it stays false while buttons
    // are still popping in.
    m_EntranceDone = false;
    StartRoutine(Entrance(star));
    AskForRatingPrompt();
}

void Result::AskForRatingPrompt()
{
    eng::Prefs& prefs = eng::Prefs::Shared();
    // This count is kept in the preferences, apart from the record's rateCounter. Enter returns
    // early on the way back from a shop, so such returns do not add to it.
    const int count = prefs.GetInt(RATING_COUNT_PREF, 0) + 1;
    prefs.SetInt(RATING_COUNT_PREF, count);
    // Goes on at exact multiples only: if the interval were 10, that would be the 10th, 20th and
    // 30th result screen.
    if (count % RATING_PROMPT_EVERY != 0) return;
    // A prompt set in s_RatingPrompt replaces the default one; the two never run together.
    if (s_RatingPrompt) s_RatingPrompt();
    else AppiraterManager::Rate();
}

// ---- The entrance --------------------------------------------------------------------------------

eng::Routine Result::Entrance(int star)
{
    // Everything but the empty star slots hidden first (the panel never stands empty): the ribbon,
    // the stars and every button pop in one after another.
    eng::GameObject* offer = m_ButtonFreePrize.Get();
    // The offer may be null here, when the stars were too few or the rating button took its place;
    // SetScale then does nothing.
    SetScale(offer, ZERO);
    SetScale(m_ButtonRateUs.Get(), ZERO);
    SetScale(m_ButtonNext.Get(), ZERO);
    for (auto& object : m_AnimatedTransforms) SetScale(object.Get(), ZERO);
    if (eng::ui::CanvasGroup* ribbon = m_Ribbon.Get()) ribbon->SetAlpha(0.0f);
    // The empty slots stay visible from the start, while the earned stars lying over them are
    // hidden by alpha alone.
    for (auto& slot : m_BackgroundStars)
        if (eng::ui::Image* image = slot.Get()) image->SetColor(eng::Color::White());
    for (auto& earned : m_Stars)
        if (eng::ui::CanvasGroup* group = earned.Get()) group->SetAlpha(0.0f);
    co_await eng::WaitSeconds(1.0f);

    // The ribbon drops in from three times its size.
    if (eng::ui::CanvasGroup* ribbon = m_Ribbon.Get()) {
        eng::GameObject* object = &ribbon->gameObject();
        // The ribbon's own size is read before it is enlarged, so it lands at the size it was laid
        // out with, not at 1. Only the x scale is read and used for both axes.
        const float s = object->transform().localScale().x;
        object->transform().SetLocalScale({3.0f, 3.0f});
        ScaleTo(object, {s, s}, 0.3f, eng::Ease::InQuad);
        // The fade is shorter than the drop, so the ribbon is fully opaque before it lands. Both
        // tweens run at once, and the wait below covers them.
        AlphaTo(ribbon, 1.0f, 0.2f);
    }
    co_await eng::WaitSeconds(0.6f);

    // The earned stars land one by one in their slots.
    // Each lands with its own chime, a little higher than the one before.
    static constexpr SoundClip Sounds::*STAR_CHIMES[] = {&Sounds::Sfx_Star_1, &Sounds::Sfx_Star_2, &Sounds::Sfx_Star_3};
    // Limited by the slots present, so a screen with fewer star images is not read past its end.
    const int shown = std::min<int>(star, int(m_Stars.size()));
    for (int i = 0; i < shown; ++i) {
        if (eng::ui::CanvasGroup* group = m_Stars[size_t(i)].Get()) {
            eng::GameObject* object = &group->gameObject();
            // The star is enlarged while still invisible, then shown, so it is first seen at twice
            // its size and shrinks into the slot.
            object->transform().SetLocalScale({2.0f, 2.0f});
            group->SetAlpha(1.0f);
            ScaleTo(object, ONE, 0.3f, eng::Ease::OutQuad);
            // The index stops at the last chime, so a fourth slot would repeat the third sound.
            Sounds::PlaySfx(STAR_CHIMES[std::min(i, 2)]);
        }
        // Shorter than the 0.3 s landing, so the next star sets off before the previous one has
        // settled.
        co_await eng::WaitSeconds(0.2f);
    }
    co_await eng::WaitSeconds(0.9f);

    // The offer (or the rating button) pops in and keeps wobbling to catch the eye.
    eng::GameObject* highlighted = nullptr;
    // Enter shows the free prize only without the rating button, so at most one of the two is
    // active here.
    if (offer && offer->activeSelf()) highlighted = offer;
    else if (IsActive(m_ButtonRateUs)) highlighted = m_ButtonRateUs.Get();
    // With neither button shown, the extra second is skipped and the next button appears sooner.
    if (highlighted) {
        eng::Ref<Result> self = this;
        eng::Ref<eng::GameObject> ref = highlighted;
        // The wobble waits for the pop-in to end. Both the screen and the button are checked then,
        // since either may have gone in the meantime.
        ScaleTo(highlighted, ONE, 0.3f, eng::Ease::OutBack).OnComplete([self, ref] {
            if (Result* screen = self.Get(); screen && ref) screen->StartWobble(ref.Get());
        });
        co_await eng::WaitSeconds(1.0f);
    }

    // The way onward comes after the offer, so the offer has the screen to itself for a second.
    ScaleTo(m_ButtonNext.Get(), ONE, 0.3f, eng::Ease::OutBack);
    co_await eng::WaitSeconds(0.1f);

    // Each button starts 0.1 s after the one before and takes 0.3 s, so up to three are growing at
    // once. The order is that of the list.
    for (auto& object : m_AnimatedTransforms) {
        ScaleTo(object.Get(), ONE, 0.3f, eng::Ease::OutBack);
        co_await eng::WaitSeconds(0.1f);
    }
    m_EntranceDone = true;
}

void Result::StartWobble(eng::GameObject* button)
{
    // Ends any earlier wobble first, so that two endless sequences never turn a button at the same
    // time.
    m_Wobble.Kill();
    eng::Ref<eng::GameObject> ref = button;
    auto get = [ref] { return ref ? ref->transform().localRotation() : 0.0f; };
    auto set = [ref](float degrees) {
        if (eng::GameObject* o = ref.Get()) o->transform().SetLocalRotation(degrees);
    };
    // Each round is a still second followed by a kick of 10 degrees to either side. It repeats
    // without end, which is why OnDestroy has to stop it.
    m_Wobble = eng::Tweens::CreateSequence()
                   .AppendInterval(1.0f)
                   .Append(eng::Tweens::Punch(get, set, -10.0f, 0.1f, 10, 1.0f))
                   .Append(eng::Tweens::Punch(get, set, 10.0f, 0.1f, 10, 1.0f))
                   .SetLoops(-1)
                   .SetTarget(button);
}

// ---- Buttons -------------------------------------------------------------------------------------

void Result::OnButtonNext() { GameController::Instance()->Next(); }
void Result::OnButtonLevel() { GameController::Instance()->Level(); }
void Result::OnShopCosmetic() { LoadState("Shop Cosmetic"); }
void Result::OnShopCoin() { LoadState("Shop Coin"); }
void Result::OnButtonRateUs() { App::RateUs(this); }

void Result::OnButtonGacha()
{
    eng::Ref<Result> self = this;
    // The pop-up opens from the video's callback, not from the tap, and the screen and its manager
    // are looked up again at that moment.
    App::ShowVideo(this, [self] {
        if (Result* screen = self.Get(); screen && screen->manager()) screen->manager()->ShowPopup("Gacha");
    });
}

void Result::Tick()
{
    eng::GameObject* offers = m_Offers.Get();
    GStateManager* screens = manager();
    if (!offers || !screens) return;
    const bool covered = screens->popupCount() > 0;
    // The offers are hidden while any pop-up is open and return when the last one closes. Being
    // active while covered, or inactive while uncovered, is the wrong state, so equality means a
    // switch is due; otherwise nothing is touched.
    if (offers->activeSelf() == covered) offers->SetActive(!covered);
}

void Result::OnButtonGachaBall()
{
    eng::Ref<Result> self = this;
    // Same path as OnButtonGacha, with the other pop-up.
    App::ShowVideo(this, [self] {
        if (Result* screen = self.Get(); screen && screen->manager()) screen->manager()->ShowPopup("GachaBall");
    });
}

void Result::GetFreePrize()
{
    eng::Ref<Result> self = this;
    App::ShowVideo(this, [self] {
        // The offer to grant is stored on the screen, so the callback needs the screen itself and
        // not just the button.
        Result* screen = self.Get();
        if (!screen) return;
        // The offer is taken once: its button goes away.
        SetActive(screen->m_ButtonFreePrize.Get(), false);
        // The button is already hidden by now, so a second tap cannot start the same offer again.
        // An empty message means there is nothing to tell, and no dialog opens.
        const std::string message = GrantFreePrizeOffer(screen->m_Offer, *CosmeticDatabase::Instance());
        if (!message.empty()) AlertDialog::Open(REWARD_TITLE, message, "OK", {});
    });
}

eng::GameObject* Result::ShowOffer(const FreePrizeOffer& offer)
{
    // Kept because the prize is granted much later, after the video, and must be the very one
    // whose picture and price were shown.
    m_Offer = offer;
    SetFreePrize(static_cast<int>(offer.kind), offer.item);
    CosmeticDatabase* db = CosmeticDatabase::Instance();
    const std::string price = std::to_string(offer.price);
    auto picture = [](const eng::Ref<eng::ui::Image>& image, const std::string& path) {
        // An empty path leaves the picture the button already has.
        if (eng::ui::Image* i = image.Get(); i && !path.empty()) i->SetSprite(eng::Sprite::Load(path));
    };
    // Returns the button that belongs to the offer's kind without switching it on; Enter does
    // that. An item the database does not know leaves the old picture, but the price is still
    // written and the button still returned.
    switch (offer.kind) {
    case eFreePrizeType::Gacha: return m_ButtonGacha.Get();
    case eFreePrizeType::GachaBall: return m_ButtonGachaBall.Get();
    case eFreePrizeType::CosmeticWater:
        if (const CosmeticWater* water = db->GetWater(offer.item)) picture(m_ButtonFreeWaterImage, water->LoadSprite());
        SetText(m_ButtonFreeWaterPriceText, price);
        return m_ButtonFreeWater.Get();
    case eFreePrizeType::CosmeticGlass:
        if (const CosmeticGlass* glass = db->GetGlass(offer.item)) picture(m_ButtonFreeGlassImage, glass->LoadGlassSprite());
        SetText(m_ButtonFreeGlassPriceText, price);
        return m_ButtonFreeGlass.Get();
    case eFreePrizeType::CosmeticPen:
        if (const CosmeticPencil* pencil = db->GetPencil(offer.item)) picture(m_ButtonFreePencilImage, pencil->LoadSprite());
        SetText(m_ButtonFreePencilPriceText, price);
        return m_ButtonFreePen.Get();
    }
    // Reached only by a kind outside the cases above, so the caller still gets a button to show.
    return m_ButtonGacha.Get();
}

} // namespace MainMode
