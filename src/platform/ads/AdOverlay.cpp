/*
 * Shows one full-screen advert and steps it through its life: opened, countdown, end card, closed.
 * Setup builds the view once; after that Update drives everything, adding up real time, raising
 * the service's events at each step and letting Refresh copy the state into the view. The flags
 * m_Opened, m_Finished and m_Closed go from false to true and never back, so each step happens
 * once. Closing ends in AdService::OnAdvertClosed, which tells the rest of the game.
 */
#include "platform/ads/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ads/AdService.h"
#include "platform/ads/AdViewParts.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"

namespace eng {

INKFROG_REGISTER_COMPONENT(AdOverlay)

namespace {

// Above the screens, the pop-ups and the fade of a screen switch.
constexpr int OVERLAY_SORTING_ORDER = 5000;

const Color kShield = Color::FromHex(0x241B3A);
const Color kCard = Color::FromHex(0xFFF7EC);
const Color kArt = Color::FromHex(0xFFD98A);
const Color kInk = Color::FromHex(0x4A3B63);
const Color kGreen = Color::FromHex(0x5BC76A);
const Color kPink = Color::FromHex(0xFF7FA8);
const Color kBlue = Color::FromHex(0x7FC8FF);
const Color kWhite = Color::FromHex(0xFFFFFF);
const Color kBadge = Color::FromHex(0xFFC93C);

} // namespace

// The kind has to be stored before Build, which picks its texts by it, and Refresh has to follow
// Build, because it hides the end card and, for an interstitial, the close button. Negative times
// become 0, so such a countdown finishes in the first running Update.
void AdOverlay::Setup(Kind kind, float seconds, float endCardSeconds, AdPlacement placement)
{
    m_Kind = kind;
    m_Seconds = std::max(0.0f, seconds);
    m_EndCardSeconds = std::max(0.0f, endCardSeconds);
    m_Placement = std::move(placement);
    Build();
    Refresh();
}

float AdOverlay::secondsLeft() const { return std::max(0.0f, m_Seconds - m_Elapsed); }

bool AdOverlay::canClose() const
{
    if (m_Closed) return false;
    return m_Kind == Kind::RewardedVideo || m_Finished;
}

void AdOverlay::Close()
{
    if (!canClose()) return;
    // Set before the service is told: currentAdvert() is then already null when the closed
    // listeners run, and a show request from one of them is not refused as overlapping.
    m_Closed = true;
    World::Get().Destroy(&gameObject());
    // This passes the kind of advert, not whether the reward was earned: a video closed early also
    // sends true.
    AdService::OnAdvertClosed(m_Kind == Kind::RewardedVideo);
}

void AdOverlay::Click()
{
    if (m_Closed) return;
    if (m_Kind == Kind::RewardedVideo) AdService::events().rewardedClicked.Invoke();
    else AdService::events().interstitialClicked.Invoke();
}

void AdOverlay::Update()
{
    // While the service is paused the countdown stands still, and an advert that has not opened
    // yet holds back its opening events.
    if (m_Closed || AdService::paused()) return;
    if (!m_Opened) {
        // The advert counts as opened in the first frame it is on screen.
        m_Opened = true;
        auto& e = AdService::events();
        if (m_Kind == Kind::RewardedVideo) {
            e.rewardedOpened.Invoke();
            e.rewardedStarted.Invoke();
        } else {
            e.interstitialOpened.Invoke();
            e.interstitialShowSucceeded.Invoke();
        }
        // A listener of the events above may have closed the advert; without this check it could
        // go on to earn a reward after closing.
        if (m_Closed) return;
    }
    float dt = Time::unscaledDeltaTime;
    if (!m_Finished) {
        m_Elapsed += dt;
        // Finish sets m_Finished, so later frames count the end card instead. With 5 s and 2 s the
        // advert closes itself about 7 s after opening.
        if (m_Elapsed >= m_Seconds) Finish();
    } else {
        m_EndCardElapsed += dt;
        if (m_EndCardElapsed >= m_EndCardSeconds) {
            Close();
            return;
        }
    }
    if (!m_Closed) Refresh();
}

void AdOverlay::Finish()
{
    m_Finished = true;
    m_Elapsed = m_Seconds;
    if (m_Kind == Kind::RewardedVideo) {
        auto& e = AdService::events();
        e.rewardedEnded.Invoke();
        // The reward is given here and not on closing, so closing during the end card does not
        // lose it.
        e.rewardedRewarded.Invoke(m_Placement);
    }
}

void AdOverlay::Refresh()
{
    // Rounds up, so 4.2 s left reads 5. The small offset absorbs float error: 3.00005 s left reads
    // 3, not 4.
    int left = int(std::ceil(secondsLeft() - 1e-4f));
    if (ui::Text* t = m_Countdown.Get()) {
        if (m_Finished) t->SetText(m_Kind == Kind::RewardedVideo ? "Reward earned!" : "");
        else t->SetText((m_Kind == Kind::RewardedVideo ? "Reward in " : "Skip in ") + std::to_string(left));
    }
    // 1.25 s of a 5 s countdown fills a quarter of the bar. A countdown of length 0 counts as
    // full, which avoids dividing by zero.
    if (ui::Image* p = m_Progress.Get()) p->SetFillAmount(m_Seconds > 0.0f ? std::min(1.0f, m_Elapsed / m_Seconds) : 1.0f);
    if (GameObject* c = m_CloseButton.Get()) c->SetActive(canClose());
    if (GameObject* card = m_EndCard.Get()) card->SetActive(m_Finished);
}

void AdOverlay::Build()
{
    using namespace adview;
    GameObject& self = gameObject();
    auto* canvas = self.AddComponent<ui::Canvas>();
    canvas->SetOnTop(true);
    canvas->SetSortingOrder(OVERLAY_SORTING_ORDER);
    self.AddComponent<ui::GraphicRaycaster>();
    Transform* root = &self.transform();

    // The shield takes every touch that misses the advert's own controls.
    GameObject* shieldObject = GameObject::Create("Shield", root);
    shieldObject->AddComponent<ui::RectTransform>()->Stretch();
    auto* shield = shieldObject->AddComponent<ui::Image>();
    shield->SetColor(kShield);
    shield->SetRaycastTarget(true);

    // The advert itself: a rounded card for a made-up puzzle game; a tap on it is a click.
    ui::Image* card = Box(root, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {1040, 1560}, kCard, 70, true);
    card->gameObject().AddComponent<ui::Button>()->onClick().AddListener([this] { Click(); });
    Transform* c = &card->transform();
    ui::Image* art = Box(c, "Art", {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -50}, {940, 820}, kArt, 56);
    Transform* a = &art->transform();
    Box(a, "Berry1", {0.5f, 0.5f}, {0.5f, 0.5f}, {-260, 60}, {200, 200}, kPink, 100);
    Box(a, "Berry2", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 140}, {200, 200}, kBlue, 100);
    Box(a, "Berry3", {0.5f, 0.5f}, {0.5f, 0.5f}, {260, 60}, {200, 200}, kGreen, 100);
    GameObject* titleBox = nullptr;
    Element(titleBox, a, "Title", {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 70}, {900, 240});
    Label(&titleBox->transform(), "Label", "Berry Garden\nMatch the berries!", 78, kInk)->SetLineSpacing(1.15f);

    GameObject* headlineBox = nullptr;
    Element(headlineBox, c, "Headline", {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 470}, {940, 160});
    m_Headline = Label(&headlineBox->transform(), "Label",
                       m_Kind == Kind::RewardedVideo ? "Watch to the end for your reward" : "A word from our sponsor", 54,
                       kInk);
    ui::Image* install = Box(c, "Install", {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 250}, {560, 160}, kGreen, 80, true);
    install->gameObject().AddComponent<ui::Button>()->onClick().AddListener([this] { Click(); });
    Label(&install->transform(), "Label", "PLAY FREE", 66, kWhite);

    // Progress of the countdown along the bottom of the card.
    Box(c, "Track", {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 110}, {820, 36}, Color::FromHex(0xEADFCB), 18);
    // Has the same place and size as the track, so the unfilled part lets the track show.
    ui::Image* bar = Box(c, "Progress", {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 110}, {820, 36}, kPink, 18);
    bar->SetType(ui::Image::Type::Filled);
    bar->SetFillMethod(ui::Image::FillMethod::Horizontal);
    bar->SetFillOrigin(0);
    m_Progress = bar;

    // Top bar: the "Ad" badge, the countdown and the close button.
    ui::Image* badge = Box(root, "Badge", {0.0f, 1.0f}, {0.0f, 1.0f}, {60, -90}, {150, 90}, kBadge, 45);
    Label(&badge->transform(), "Label", "Ad", 54, kInk);
    GameObject* countdownBox = nullptr;
    Element(countdownBox, root, "Countdown", {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -80}, {700, 110});
    m_Countdown = Label(&countdownBox->transform(), "Label", "", 60, kWhite);
    ui::Image* close = Box(root, "Close", {1.0f, 1.0f}, {1.0f, 1.0f}, {-50, -70}, {130, 130}, kWhite, 65, true);
    close->gameObject().AddComponent<ui::Button>()->onClick().AddListener([this] { Close(); });
    Label(&close->transform(), "Label", "X", 64, kInk);
    m_CloseButton = &close->gameObject();

    // Shown over the card once a video has earned its reward.
    ui::Image* endCard = Box(c, "EndCard", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1040, 1560}, Color(1, 0.97f, 0.93f, 0.92f), 70);
    Label(&endCard->transform(), "Label", m_Kind == Kind::RewardedVideo ? "Reward earned!" : "Thanks for watching!", 96,
          kGreen);
    // The end card is a child of the card and has its size, while the countdown and close button
    // hang from the root and stay outside it.
    m_EndCard = &endCard->gameObject();
}

} // namespace eng
