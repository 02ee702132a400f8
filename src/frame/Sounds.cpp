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
}

void Sounds::PlayMusic(MusicSong song)
{
    if (song != MusicSong::Main || int(song) == _currentMusicID) return;
    if (!Music_Main) {
        eng::Log::Error("Sounds: no music clip set for Music_Main");
        return;
    }
    eng::Audio::PlayMusic(Music_Main.clip, 1.0f, true);
    _currentMusicID = int(song);
}

void Sounds::PlayButtonClick()
{
    if (Sounds* s = Instance(); s && s->BtnClicked) eng::Audio::PlayUI(s->BtnClicked.clip);
}
