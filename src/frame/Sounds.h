#pragma once

#include "frame/Singletons.h"
#include "frame/SoundClip.h"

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

    // Starts the music once; asking again for the song that plays changes nothing, so the tune
    // never restarts when the menu comes back.
    void PlayMusic(MusicSong song);
    int currentMusicID() const { return _currentMusicID; }

    // Shorthands for the registry's clips on the UI channel (no registry: silence).
    static void PlayButtonClick();

private:
    int _currentMusicID = -1;
};
