/*
 * Registers the shared clips as template fields and sends them to the audio channels as music, UI
 * clicks, and one-shot or looping effects. The static players look up the singleton and stay
 * silent without one, while PlayMusic runs on the instance and remembers the song it started.
 * OnPlayed receives a path only once the clip is known to be set, and music is not reported to it.
 */
#include "frame/Sounds.h"

#include "platform/audio/Audio.h"
#include "platform/log/Log.h"

INKFROG_REGISTER_COMPONENT(Sounds)

void Sounds::Reflect(eng::TypeBuilder<Sounds>& t)
{
    ReflectSingleton(t);
    t.Field("Music_Main", &Sounds::Music_Main);
    t.Field("BtnClicked", &Sounds::BtnClicked);
    t.Field("Sfx_Show_Popup", &Sounds::Sfx_Show_Popup);
    t.Field("Sfx_Hide_Popup", &Sounds::Sfx_Hide_Popup);
    t.Field("Sfx_PopSound", &Sounds::Sfx_PopSound);
    t.Field("Sfx_Candy", &Sounds::Sfx_Candy);
    t.Field("Sfx_Line_Release", &Sounds::Sfx_Line_Release);
    t.Field("Sfx_Frog_Happy", &Sounds::Sfx_Frog_Happy);
    t.Field("Sfx_Frog_Sad", &Sounds::Sfx_Frog_Sad);
    t.Field("Sfx_Level_Win", &Sounds::Sfx_Level_Win);
    t.Field("Sfx_Level_Fail", &Sounds::Sfx_Level_Fail);
    t.Field("Sfx_Frog_Fall", &Sounds::Sfx_Frog_Fall);
    t.Field("Sfx_Line_Blocked", &Sounds::Sfx_Line_Blocked);
    t.Field("Sfx_Hint", &Sounds::Sfx_Hint);
    t.Field("Sfx_Coin", &Sounds::Sfx_Coin);
    t.Field("Sfx_Star_1", &Sounds::Sfx_Star_1);
    t.Field("Sfx_Star_2", &Sounds::Sfx_Star_2);
    t.Field("Sfx_Star_3", &Sounds::Sfx_Star_3);
    t.Field("Sfx_Draw_Loop", &Sounds::Sfx_Draw_Loop);
    t.Field("Sfx_Catch", &Sounds::Sfx_Catch);
    t.Field("Sfx_Miss", &Sounds::Sfx_Miss);
    t.Field("Sfx_Jump", &Sounds::Sfx_Jump);
    t.Field("Sfx_Land", &Sounds::Sfx_Land);
    t.Field("Sfx_Lid_Off", &Sounds::Sfx_Lid_Off);
}

void Sounds::PlayMusic(MusicSong song)
{
    // _currentMusicID starts at -1, so the first request for Main (0) passes and a repeat returns
    // here.
    if (song != MusicSong::Main || int(song) == _currentMusicID) return;
    if (!Music_Main) {
        eng::Log::Error("Sounds: no music clip set for Music_Main");
        return;
    }
    eng::Audio::PlayMusic(Music_Main.clip, 1.0f, true);
    // Recorded only once a clip was found, so a call without one leaves the ID as it was and a
    // later call tries again.
    _currentMusicID = int(song);
}

void Sounds::PlayButtonClick()
{
    Sounds* s = Instance();
    if (!s || !s->BtnClicked) return;
    eng::Audio::PlayUI(s->BtnClicked.clip);
    if (OnPlayed) OnPlayed(s->BtnClicked.path);
}

eng::AudioVoice Sounds::PlaySfxLoop(SoundClip Sounds::*which, float volume)
{
    Sounds* s = Instance();
    if (!s) return {};
    const SoundClip& clip = s->*which;
    if (!clip) return {};
    if (OnPlayed) OnPlayed(clip.path);
    return eng::Audio::PlaySfxLoop(clip.clip, volume);
}

void Sounds::PlaySfx(SoundClip Sounds::*which, float volume)
{
    // The member pointer picks the field on the live instance; the clip overload then does the
    // null check and tells OnPlayed.
    if (Sounds* s = Instance()) PlaySfx(s->*which, volume);
}

void Sounds::PlaySfx(const SoundClip& clip, float volume)
{
    if (!clip) return;
    eng::Audio::PlaySfx(clip.clip, volume);
    if (OnPlayed) OnPlayed(clip.path);
}
