#pragma once

#include <functional>
#include <string>

#include "frame/Singletons.h"
#include "frame/SoundClip.h"
#include "platform/audio/Audio.h"

// The only music of the game.
enum class MusicSong : int { Main = 0 };

// The sound registry: the clips every screen shares (set on the scene object) and the music.
class Sounds : public Singleton<Sounds> {
    INKFROG_COMPONENT(Sounds, eng::Component)
public:
    static void Reflect(eng::TypeBuilder<Sounds>& t);

    // One-shot flags with which a pop-up asks the pop-up animations to skip their next sound.
    static inline bool IgnorePopupShow = false;
    static inline bool IgnorePopupClose = false;

    SoundClip Music_Main;
    SoundClip BtnClicked;
    SoundClip Sfx_Show_Popup;
    SoundClip Sfx_Hide_Popup;
    SoundClip Sfx_PopSound;
    // The play field's effects, on the effects channel.
    SoundClip Sfx_Candy;
    SoundClip Sfx_Line_Release;
    SoundClip Sfx_Frog_Happy;
    SoundClip Sfx_Frog_Sad;
    SoundClip Sfx_Level_Win;
    SoundClip Sfx_Level_Fail;
    SoundClip Sfx_Frog_Fall;
    SoundClip Sfx_Line_Blocked;
    SoundClip Sfx_Hint;
    SoundClip Sfx_Coin;
    // The result screen's stars, each a little higher than the one before.
    SoundClip Sfx_Star_1;
    SoundClip Sfx_Star_2;
    SoundClip Sfx_Star_3;
    // The pencil scratching while a line is drawn (a seamless loop).
    SoundClip Sfx_Draw_Loop;
    // The endless challenges: a drop caught or missed, the frog's jump, an upright landing, the
    // lid knocked off.
    SoundClip Sfx_Catch;
    SoundClip Sfx_Miss;
    SoundClip Sfx_Jump;
    SoundClip Sfx_Land;
    SoundClip Sfx_Lid_Off;

    // Starts the music once; asking again for the song that plays changes nothing, so the tune
    // never restarts when the menu comes back.
    void PlayMusic(MusicSong song);
    int currentMusicID() const { return _currentMusicID; }

    // Shorthands for the registry's clips on the UI channel (no registry: silence).
    static void PlayButtonClick();
    // Plays one of the registry's clips on the effects channel (no registry or no clip: silence).
    static void PlaySfx(SoundClip Sounds::*which, float volume = 1.0f);
    // Plays a clip that a template names itself on the effects channel (a null clip: silence).
    static void PlaySfx(const SoundClip& clip, float volume = 1.0f);
    // Starts one of the registry's clips looping on the effects channel; the caller stops it.
    static eng::AudioVoice PlaySfxLoop(SoundClip Sounds::*which, float volume = 1.0f);

    // Told the resource path of every effect or click the game asks for, heard or not: a silent
    // headless run has no other way to show that the right sound was asked for.
    static inline std::function<void(const std::string& path)> OnPlayed;

private:
    int _currentMusicID = -1;
};
