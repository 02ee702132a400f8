#pragma once

#include <string>

#include "frame/GState.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace eng::ui {
class Text;
}

// The settings screen: music, sound effects and reminders on or off, and the store, more-games and social
// buttons. The two switches live in the save file's data, are applied to the sound player at once,
// and reach the file with its next write (the game writes it whenever it may be closed).
class Setting : public GState {
    INKFROG_COMPONENT(Setting, GState)
public:
    static constexpr const char* MUSIC_SETTING_TEXT_ON = "MUSIC ON";
    static constexpr const char* MUSIC_SETTING_TEXT_OFF = "MUSIC OFF";
    static constexpr const char* SFX_SETTING_TEXT_ON = "SFX ON";
    static constexpr const char* SFX_SETTING_TEXT_OFF = "SFX OFF";
    static constexpr const char* REMINDERS_SETTING_TEXT_ON = "REMINDERS ON";
    static constexpr const char* REMINDERS_SETTING_TEXT_OFF = "REMINDERS OFF";

    static void Reflect(eng::TypeBuilder<Setting>& t);

    void Enter(const std::string& stateName) override;

    void OnButtonBack();
    void OnButtonMusic();
    void OnButtonSFX();
    // The desktop reminders while the game is away (a stored setting, on by default).
    void OnButtonReminders();
    void OnButtonRateUs();
    void OnButtonMore();
    void OnButtonLikeUs();
    void OnButtonFollowUs();

    eng::ui::Text* musicText() const { return m_MusicText.Get(); }
    eng::ui::Text* sfxText() const { return m_SFXText.Get(); }
    eng::ui::Text* remindersText() const { return m_RemindersText.Get(); }

private:
    void RefreshLabels();

    // Each label's parent carries its button's picture.
    eng::Ref<eng::ui::Text> m_MusicText;
    eng::Ref<eng::ui::Text> m_SFXText;
    eng::Ref<eng::ui::Text> m_RemindersText;
};
