#include "frame/GameManager.h"

#include "frame/DeviceScreen.h"
#include "frame/FitReso.h"
#include "frame/Sounds.h"
#include "platform/audio/Audio.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "services/AdManager.h"
#include "services/CloudServices.h"
#include "services/DataGameSave.h"
#include "services/Notifications.h"

INKFROG_REGISTER_COMPONENT(GameManager)

void GameManager::Awake()
{
    s_Instance = this;
    eng::Time::targetFrameRate = 60;
    DataGameSave::CheckInit();
    DeviceScreen::KeepAwake();
    // Reminders are only scheduled while the start-up object is there.
    Notifications::SetStartupObjectProbe([] { return GameManager::Instance() != nullptr; });
}

void GameManager::OnEnable()
{
    if (s_PlayerRecordLoader) s_PlayerRecordLoader();
}

void GameManager::OnDestroy()
{
    if (s_Instance.Get() == this) s_Instance.Reset();
}

void GameManager::StartStep()
{
    GStateManager::StartStep();
    // Nothing else starts the cloud services (analytics and crash reports).
    if (CloudServices* cloud = CloudServices::Instance())
        cloud->Init([](bool started) {
            if (started) CloudServices::AnalyticsAppOpen();
        });
    else eng::Log::Warning("GameManager: no CloudServices in the scene; no analytics or crash reports");
    ShowBanner();
    ApplySavedVolumes();
    if (Sounds* sounds = Sounds::Instance()) sounds->PlayMusic(MusicSong::Main);
    else eng::Log::Error("GameManager: no Sounds object in the scene; the music stays off");
}

void GameManager::ApplySavedVolumes()
{
    const DataGameModel& data = DataGameSave::data;
    eng::Audio::SetVolume(eng::AudioChannel::Music, data.musicVolume);
    eng::Audio::SetVolume(eng::AudioChannel::Sfx, data.soundVolume);
    eng::Audio::SetVolume(eng::AudioChannel::UI, data.soundVolume);
}

void GameManager::ShowBanner()
{
    // Old small phones never get the banner (the scheduler checks too).
    if (FitReso::IS_IPHONE_5S_BELOW) return;
    if (AdManager* ads = AdManager::Instance()) ads->ShowBanner();
    else eng::Log::Warning("GameManager: no AdManager in the scene; no banner");
}

// The save file is written whenever the game may be closed without warning.
void GameManager::OnApplicationQuit() { DataGameSave::SaveToLocal(); }
void GameManager::OnApplicationFocus(bool focused)
{
    if (!focused) DataGameSave::SaveToLocal();
}
void GameManager::OnApplicationPause(bool paused)
{
    if (paused) DataGameSave::SaveToLocal();
}
