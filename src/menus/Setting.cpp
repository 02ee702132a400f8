/*
 * Runs the settings screen, where the labels are always redrawn from the stored settings and hold
 * no state of their own. A switch handler changes its setting first and then calls RefreshLabels,
 * which reads all three settings back and updates text and tint together. Music and effects live
 * in DataGameSave::data, while the reminders are read and set through Notifications.
 */
#include "menus/Setting.h"

#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/DataGameSave.h"
#include "services/Notifications.h"
#include "services/OSHelper.h"

INKFROG_REGISTER_COMPONENT(Setting)

namespace {

constexpr eng::Color ON_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
// Alpha stays at 1, so a button that is off turns grey without becoming see-through.
constexpr eng::Color OFF_COLOR{0.5f, 0.5f, 0.5f, 1.0f};

void ShowSwitch(eng::ui::Text* label, bool on, const char* onText, const char* offText)
{
    if (!label) return;
    label->SetText(on ? onText : offText);
    eng::Transform* button = label->transform().parent();
    // A label without a parent still gets its text; only the tint is skipped.
    if (!button) return;
    if (auto* picture = button->gameObject().GetComponent<eng::ui::Image>()) picture->SetColor(on ? ON_COLOR : OFF_COLOR);
}

} // namespace

void Setting::Reflect(eng::TypeBuilder<Setting>& t)
{
    t.Field("m_MusicText", &Setting::m_MusicText);
    t.Field("m_SFXText", &Setting::m_SFXText);
    t.Field("m_RemindersText", &Setting::m_RemindersText);
    t.Method("OnButtonBack", &Setting::OnButtonBack);
    t.Method("OnButtonMusic", &Setting::OnButtonMusic);
    t.Method("OnButtonSFX", &Setting::OnButtonSFX);
    t.Method("OnButtonReminders", &Setting::OnButtonReminders);
    t.Method("OnButtonRateUs", &Setting::OnButtonRateUs);
    t.Method("OnButtonMore", &Setting::OnButtonMore);
    t.Method("OnButtonLikeUs", &Setting::OnButtonLikeUs);
    t.Method("OnButtonFollowUs", &Setting::OnButtonFollowUs);
}

void Setting::Enter(const std::string& stateName)
{
    (void)stateName;
    RefreshLabels();
}

void Setting::RefreshLabels()
{
    const DataGameModel& data = DataGameSave::data;
    // Anything other than exactly zero counts as on, so a stored volume of 0.3 shows the ON text.
    ShowSwitch(m_SFXText.Get(), data.soundVolume != 0.0f, SFX_SETTING_TEXT_ON, SFX_SETTING_TEXT_OFF);
    ShowSwitch(m_MusicText.Get(), data.musicVolume != 0.0f, MUSIC_SETTING_TEXT_ON, MUSIC_SETTING_TEXT_OFF);
    ShowSwitch(m_RemindersText.Get(), Notifications::RemindersEnabled(), REMINDERS_SETTING_TEXT_ON,
               REMINDERS_SETTING_TEXT_OFF);
}

void Setting::OnButtonMusic()
{
    DataGameModel& data = DataGameSave::data;
    // Only 0 and 1 are ever written: a stored 0.3 goes to 0 on the first press and to 1 on the
    // second, not back to 0.3.
    data.musicVolume = data.musicVolume != 0.0f ? 0.0f : 1.0f;
    eng::Audio::SetVolume(eng::AudioChannel::Music, data.musicVolume);
    // Written at once: a game closed from the task list right after a switch keeps it.
    DataGameSave::SaveToLocal();
    RefreshLabels();
}

void Setting::OnButtonSFX()
{
    DataGameModel& data = DataGameSave::data;
    data.soundVolume = data.soundVolume != 0.0f ? 0.0f : 1.0f;
    // One setting drives two channels, so interface sounds go silent together with the effects;
    // both calls are needed to keep them in step.
    eng::Audio::SetVolume(eng::AudioChannel::Sfx, data.soundVolume);
    eng::Audio::SetVolume(eng::AudioChannel::UI, data.soundVolume);
    DataGameSave::SaveToLocal();
    RefreshLabels();
}

void Setting::OnButtonReminders()
{
    // The new value is the opposite of what Notifications reports now, and RefreshLabels asks it
    // again for the label.
    Notifications::SetRemindersEnabled(!Notifications::RemindersEnabled());
    RefreshLabels();
}

void Setting::OnButtonBack() { LoadState("Menu"); }
void Setting::OnButtonRateUs() { OSHelper::OpenAppstore(); }
void Setting::OnButtonMore() { OSHelper::OpenDeveloperApp(); }
void Setting::OnButtonLikeUs() { OSHelper::OpenSocialPage(); }
void Setting::OnButtonFollowUs() { OSHelper::OpenSocialPage(); }
