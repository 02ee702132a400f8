/*
 * Drives a progress bar from elapsed game time and then asks for the game scene. Update adds up
 * frame times until minLoadingTime is reached, fills the bar, and calls HandOver directly or
 * through a routine that waits first. _loadingDone stops the counting and _isReady limits the
 * scene change to one request.
 */
#include "frame/LoadingScene.h"

#include <string>

#include "frame/DeviceScreen.h"
#include "frame/Scenes.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/DataGameSave.h"

INKFROG_REGISTER_COMPONENT(LoadingScene)

void LoadingScene::Reflect(eng::TypeBuilder<LoadingScene>& t)
{
    t.Field("ProgressWidth", &LoadingScene::ProgressWidth);
    t.Field("minLoadingTime", &LoadingScene::minLoadingTime);
    t.Field("waitTimeAfterLoadingFinished", &LoadingScene::waitTimeAfterLoadingFinished);
    t.Field("loadingBar", &LoadingScene::loadingBar);
    t.Field("loadingProcessingText", &LoadingScene::loadingProcessingText);
}

void LoadingScene::Awake()
{
    DeviceScreen::KeepAwake();
    DataGameSave::CheckInit();
}

void LoadingScene::Start()
{
    eng::Time::targetFrameRate = 60;
    DeviceScreen::KeepAwake();
}

void LoadingScene::Update()
{
    if (_loadingDone) return;
    _timeLoading += eng::Time::deltaTime;
    // A zero loading time means the bar is full at once.
    float a = minLoadingTime > 0 ? _timeLoading / float(minLoadingTime) : 1.0f;
    if (a < 1.0f) {
        // The cast cuts off the fraction: 2.49 s of 5 gives 49%.
        SetLoadingPercent(int(a * 100.0f));
        return;
    }
    // Set before the hand-over, which returns at once while this is false.
    _loadingDone = true;
    loadingPercent = 100;
    if (eng::ui::Text* label = loadingProcessingText.Get()) label->SetText("100%");
    SetBarWidth(ProgressWidth);
    if (waitTimeAfterLoadingFinished > 0.0f) StartRoutine(HandOverAfter(waitTimeAfterLoadingFinished));
    else HandOver();
}

void LoadingScene::SetLoadingPercent(int v)
{
    loadingPercent = v;
    if (eng::ui::Text* label = loadingProcessingText.Get()) label->SetText(std::to_string(v) + "%");
    // At 50% a full width of 904 gives 452.
    SetBarWidth(ProgressWidth * float(v) / 100.0f);
}

void LoadingScene::SetBarWidth(float width)
{
    if (eng::ui::RectTransform* bar = loadingBar.Get()) {
        eng::Vec2 size = bar->sizeDelta();
        // Only the width changes; the layout's height is kept.
        bar->SetSizeDelta({width, size.y});
    }
}

eng::Routine LoadingScene::HandOverAfter(float seconds)
{
    co_await eng::WaitSeconds(seconds);
    HandOver();
}

void LoadingScene::HandOver()
{
    // A call from elsewhere during the final wait hands over early, and the waiting routine's own
    // call then does nothing.
    if (!_loadingDone || _isReady) return;
    _isReady = true;
    Scenes::ChangeScene(SceneName::Game);
}
