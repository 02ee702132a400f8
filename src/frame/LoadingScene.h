#pragma once

#include "platform/core/Reflection.h"

namespace eng::ui {
class RectTransform;
class Text;
} // namespace eng::ui

// The loading screen: a timed progress bar that fills over minLoadingTime seconds, then hands
// over to the game scene. The bar does not wait for any real loading work.
class LoadingScene : public eng::Component {
    INKFROG_COMPONENT(LoadingScene, eng::Component)
public:
    static void Reflect(eng::TypeBuilder<LoadingScene>& t);

    float ProgressWidth = 904.0f;
    int minLoadingTime = 5;
    float waitTimeAfterLoadingFinished = 1.0f;
    eng::Ref<eng::ui::RectTransform> loadingBar;
    eng::Ref<eng::ui::Text> loadingProcessingText; // may be absent

    int LoadingPercent() const { return loadingPercent; }
    // Shows v % on the label and the bar.
    void SetLoadingPercent(int v);

    bool loadingDone() const { return _loadingDone; }
    bool isReady() const { return _isReady; }
    float timeLoading() const { return _timeLoading; }

    void Awake() override;
    void Start() override;
    void Update() override;

    // Requests the game scene once the bar is full; later calls do nothing.
    void HandOver();

private:
    void SetBarWidth(float width);
    eng::Routine HandOverAfter(float seconds);

    float _timeLoading = 0.0f;
    bool _loadingDone = false;
    bool _isReady = false;
    int loadingPercent = 0;
};
