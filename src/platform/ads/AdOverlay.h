#pragma once

#include "platform/ads/AdTypes.h"
#include "platform/core/Reflection.h"

namespace eng {
namespace ui {
class Image;
class Text;
} // namespace ui

// The full-screen advert: drawn in the overlay pass above every screen and fade, it takes every
// touch while it is up. A countdown runs in real time (the game may be paused under it).
//
// A rewarded video can be closed at any moment, but only one watched to the end of its
// countdown raises the ended and rewarded events; it then shows an end card that closes itself
// after a moment (or at a tap on the close button). An interstitial's close button appears when
// its countdown has run.
class AdOverlay : public Component {
    INKFROG_COMPONENT(AdOverlay, Component)
public:
    enum class Kind { RewardedVideo, Interstitial };

    // Builds the view; called once, right after the component is added.
    void Setup(Kind kind, float seconds, float endCardSeconds, AdPlacement placement = {});

    Kind kind() const { return m_Kind; }
    // Seconds left in the countdown (0 once it has run).
    float secondsLeft() const;
    // The countdown has run (a video has earned its reward).
    bool finished() const { return m_Finished; }
    bool canClose() const;
    bool closed() const { return m_Closed; }

    // The close button: ends the advert (an interstitial only once its countdown has run).
    void Close();
    // A tap on the advert itself.
    void Click();

    void Update() override;

private:
    void Build();
    void Refresh();
    void Finish();

    Kind m_Kind = Kind::RewardedVideo;
    AdPlacement m_Placement;
    float m_Seconds = 5.0f;
    float m_EndCardSeconds = 2.0f;
    float m_Elapsed = 0.0f;
    float m_EndCardElapsed = 0.0f;
    bool m_Opened = false;
    bool m_Finished = false;
    bool m_Closed = false;

    Ref<ui::Text> m_Countdown;
    Ref<ui::Text> m_Headline;
    Ref<ui::Image> m_Progress;
    Ref<GameObject> m_CloseButton;
    Ref<GameObject> m_EndCard;
};

} // namespace eng
