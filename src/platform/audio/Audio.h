#pragma once

#include <cstdint>

#include "platform/audio/AudioClip.h"

namespace eng {

// The three sound channels of the game, each with its own global volume.
enum class AudioChannel { Music, Sfx, UI };

// One sound started on the Sfx or UI channel: ask whether it still plays, or stop it.
// A voice that was dropped for a newer sound, or that ended, simply stops reporting.
struct AudioVoice {
    int mixerChannel = -1;
    std::uint64_t serial = 0;
    bool valid() const { return mixerChannel >= 0; }
};

// The sound player. Everything runs on the main thread.
//
// Silent mode: when Init is told audio is off (a headless run) or no device opens, every
// call below is a cheap no-op; volumes are still remembered so settings read back the
// same. Clips are still handed out by AudioClips so game code needs no special case.
class Audio {
public:
    using Channel = AudioChannel;

    static constexpr int SAMPLE_RATE = 44100;
    // Voices for effects. A burst of candy sounds past this drops the oldest effect;
    // UI sounds have voices of their own, so clicks are never starved by candy.
    static constexpr int SFX_VOICES = 12;
    static constexpr int UI_VOICES = 4;

    // Opens the device (44.1 kHz stereo) when `enabled`. Returns whether sound is on.
    // Calling it again closes the previous device first.
    static bool Init(bool enabled);
    static void Shutdown();
    // A device is open and sounds are heard.
    static bool IsEnabled();

    // Global volume of a channel, clamped to 0..1; applies at once to what already plays.
    static void SetVolume(AudioChannel channel, float volume);
    static float GetVolume(AudioChannel channel);

    // Streams `clip` as the music. The same clip already playing with the same looping
    // keeps playing (only its volume changes); another clip replaces it.
    static void PlayMusic(const AudioClipPtr& clip, float volume = 1.0f, bool loop = true);
    static void StopMusic();
    static bool IsMusicPlaying();

    // Plays `clip` once at `volume` (0..1) times the channel's volume.
    static AudioVoice PlaySfx(const AudioClipPtr& clip, float volume = 1.0f);
    static AudioVoice PlayUI(const AudioClipPtr& clip, float volume = 1.0f);
    // Plays `clip` over and over on the effects channel until the voice is stopped (a pencil
    // scratching while a line is drawn); a burst of effects may still take its voice.
    static AudioVoice PlaySfxLoop(const AudioClipPtr& clip, float volume = 1.0f);
    // Changes the level of one voice (0..1, times the channel's volume) while it sounds.
    static void SetVoiceVolume(AudioVoice voice, float volume);
    static bool IsPlaying(AudioVoice voice);
    static void Stop(AudioVoice voice);
    // Voices now sounding on a channel (Music: 1 while the music plays).
    static int PlayingVoices(AudioChannel channel);
};

} // namespace eng
