#pragma once

// SDL_mixer, loaded when the game opens a sound device rather than when the program starts: it
// brings a long chain of decoder libraries (MIDI synthesis, FLAC, MP3, Opus, sound servers)
// whose loading would delay every start by several milliseconds, silent and headless runs
// included, which never play a sound.
#include <SDL_mixer.h>

namespace eng::mixer {

// The functions the game uses, named as in SDL_mixer without the "Mix_".
struct Api {
    decltype(&::Mix_Init) Init;
    decltype(&::Mix_Quit) Quit;
    decltype(&::Mix_OpenAudio) OpenAudio;
    decltype(&::Mix_CloseAudio) CloseAudio;
    decltype(&::Mix_QuerySpec) QuerySpec;
    decltype(&::Mix_AllocateChannels) AllocateChannels;
    decltype(&::Mix_ReserveChannels) ReserveChannels;
    decltype(&::Mix_GroupChannels) GroupChannels;
    decltype(&::Mix_Volume) Volume;
    decltype(&::Mix_VolumeMusic) VolumeMusic;
    decltype(&::Mix_Playing) Playing;
    decltype(&::Mix_PlayingMusic) PlayingMusic;
    decltype(&::Mix_PlayChannel) PlayChannel;
    decltype(&::Mix_PlayMusic) PlayMusic;
    decltype(&::Mix_HaltChannel) HaltChannel;
    decltype(&::Mix_HaltMusic) HaltMusic;
    decltype(&::Mix_LoadWAV) LoadWAV;
    decltype(&::Mix_LoadMUS) LoadMUS;
    decltype(&::Mix_FreeChunk) FreeChunk;
    decltype(&::Mix_FreeMusic) FreeMusic;
};

// Loads the library once (later calls answer at once); null when it or one of its functions
// cannot be found, with SDL_GetError() saying why.
const Api* Load();
// The loaded library. Only for code that runs while a sound device is open, or on what such
// code made (samples, streams): the library was loaded to open it.
const Api& Get();

} // namespace eng::mixer
