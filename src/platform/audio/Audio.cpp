/*
 * Plays music and short sounds through SDL_mixer, with one process-wide state for the channel
 * volumes, the current music and a slot per mixer channel. Init loads the library, opens the
 * device and splits the mixer channels between Sfx and UI; until it succeeds, the play calls
 * return without reaching the mixer. A started sound takes a slot and a fresh serial, and a voice
 * must match that serial before it is changed or stopped. Shutdown frees decoded data while the
 * mixer is still open, and leaves the channel volumes as they were.
 */
#include "platform/audio/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/audio/MixerLibrary.h"
#include "platform/log/Log.h"

namespace eng {

namespace {

constexpr int TOTAL_VOICES = Audio::SFX_VOICES + Audio::UI_VOICES;
constexpr int SFX_GROUP = 1;
constexpr int UI_GROUP = 2;
constexpr int DEVICE_CHANNELS = 2;
constexpr int DEVICE_CHUNK_FRAMES = 1024; // about 23 ms at 44.1 kHz

struct VoiceSlot {
    AudioClipPtr clip; // kept alive while it may still be sounding
    float volume = 1.0f; // the caller's volume, before the channel's
    // 0 marks a slot unused since the device opened; started sounds count from 1.
    std::uint64_t serial = 0;
};

struct AudioState {
    bool open = false;
    // Init has run, even if it ended silent; `open` is true only while there is a device.
    bool initialised = false;
    // Indexed by the value of AudioChannel, so its size and order must follow that enum.
    std::array<float, 3> channelVolume{1.0f, 1.0f, 1.0f};
    AudioClipPtr musicClip;
    float musicVolume = 1.0f;
    bool musicLoop = true;
    std::array<VoiceSlot, TOTAL_VOICES> voices{};
    std::uint64_t nextSerial = 1; // never reset, so no old voice handle matches a new sound
};

AudioState& State()
{
    static AudioState state;
    return state;
}

float Clamp01(float v)
{
    if (!(v > 0.0f)) // also catches NaN
        return 0.0f;
    return std::min(v, 1.0f);
}

// MIX_MAX_VOLUME is 128, so a sound at 0.5 on a channel at 0.5 gives 0.25 and a mixer level of 32.
int ToMixerVolume(float v) { return static_cast<int>(std::lround(Clamp01(v) * MIX_MAX_VOLUME)); }

float& ChannelVolume(AudioChannel channel) { return State().channelVolume[static_cast<int>(channel)]; }

// Mixer channels [first, first + count) belong to one of our channels.
struct VoiceRange {
    int first;
    int count;
};

// Sfx owns mixer channels 0 to 11 and UI 12 to 15. Music has none and would fall into the Sfx
// range, so callers handle it before asking.
VoiceRange RangeOf(AudioChannel channel)
{
    if (channel == AudioChannel::UI)
        return {Audio::SFX_VOICES, Audio::UI_VOICES};
    return {0, Audio::SFX_VOICES};
}

void ApplyMusicVolume()
{
    auto& s = State();
    mixer::Get().VolumeMusic(ToMixerVolume(s.musicVolume * ChannelVolume(AudioChannel::Music)));
}

// Recomputes each level from the caller's volume kept in the slot, so turning a channel down to 0
// and up again restores the balance between its sounds.
void ApplyVoiceVolumes(AudioChannel channel)
{
    auto& s = State();
    const VoiceRange range = RangeOf(channel);
    const float global = ChannelVolume(channel);
    for (int i = range.first; i < range.first + range.count; ++i)
        mixer::Get().Volume(i, ToMixerVolume(s.voices[i].volume * global));
}

// A free voice of the channel, else the one started longest ago.
int PickVoice(AudioChannel channel)
{
    auto& s = State();
    const VoiceRange range = RangeOf(channel);
    int oldest = range.first;
    for (int i = range.first; i < range.first + range.count; ++i) {
        if (!mixer::Get().Playing(i))
            return i;
        // Serials grow with each start, so the smallest is the oldest: with all effect voices busy
        // on serials 5 to 16, the one holding 5 is taken.
        if (s.voices[i].serial < s.voices[oldest].serial)
            oldest = i;
    }
    return oldest;
}

// Shared by the one-shot, looping and UI calls. The voice returned is invalid when no device is
// open, the clip is null or undecodable, or the mixer refuses to start it.
AudioVoice PlayOn(AudioChannel channel, const AudioClipPtr& clip, float volume, bool loop = false)
{
    auto& s = State();
    if (!s.open || !clip)
        return {};
    Mix_Chunk* samples = clip->Samples();
    if (!samples)
        return {};
    const int mixerChannel = PickVoice(channel);
    VoiceSlot& slot = s.voices[mixerChannel];
    slot.volume = Clamp01(volume);
    // Set the level before starting, so the first samples are not heard at the old one.
    mixer::Get().Volume(mixerChannel, ToMixerVolume(slot.volume * ChannelVolume(channel)));
    // The count is of extra repeats: 0 plays the sound once, -1 repeats it until it is halted.
    if (mixer::Get().PlayChannel(mixerChannel, samples, loop ? -1 : 0) < 0) {
        Log::Error("Audio: cannot play '", clip->path(), "': ", Mix_GetError());
        return {};
    }
    // This may destroy the slot's previous clip and free its samples, so it waits until the
    // channel has moved on to the new ones.
    slot.clip = clip;
    slot.serial = s.nextSerial++;
    return {mixerChannel, slot.serial};
}

void CloseDevice()
{
    auto& s = State();
    mixer::Get().HaltChannel(-1);
    mixer::Get().HaltMusic();
    s.musicClip.reset();
    for (auto& slot : s.voices)
        slot = VoiceSlot{};
    // Clips held elsewhere survive this and can decode again for the next device. It must run
    // before CloseAudio, since freeing goes through the mixer.
    AudioClips::ReleaseAllDecoded();
    s.open = false; // clips decode nothing from here on
    mixer::Get().CloseAudio();
    mixer::Get().Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace

bool Audio::Init(bool enabled)
{
    auto& s = State();
    if (s.initialised)
        Shutdown();
    // Set before any step that can fail, so a later Init goes through Shutdown after a silent one
    // as well.
    s.initialised = true;

    if (!enabled) {
        Log::Info("Audio: sound is off: the game runs silent");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        Log::Warning("Audio: no audio available (", SDL_GetError(), "): the game runs silent");
        return false;
    }
    if (!mixer::Load()) {
        Log::Warning("Audio: the sound library SDL_mixer cannot be loaded (", SDL_GetError(), "): the game runs silent");
        // CloseDevice runs only once `open` is set, so each failure path here undoes the steps
        // that had succeeded before it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The result is a set of bits for the decoders available; lacking OGG is only reported, and
    // the device still opens.
    if ((mixer::Get().Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Log::Warning("Audio: OGG decoding unavailable (", Mix_GetError(), "): only WAV clips will play");
    if (mixer::Get().OpenAudio(SAMPLE_RATE, MIX_DEFAULT_FORMAT, DEVICE_CHANNELS, DEVICE_CHUNK_FRAMES) < 0) {
        Log::Warning("Audio: cannot open an audio device (", Mix_GetError(), "): the game runs silent");
        mixer::Get().Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mixer::Get().AllocateChannels(TOTAL_VOICES);
    mixer::Get().ReserveChannels(TOTAL_VOICES); // nothing picks our voices but us
    // Group bounds are inclusive: 0 to 11, then 12 to 15.
    mixer::Get().GroupChannels(0, SFX_VOICES - 1, SFX_GROUP);
    mixer::Get().GroupChannels(SFX_VOICES, TOTAL_VOICES - 1, UI_GROUP);
    s.open = true;
    // Volumes set while no device was open reach the mixer here.
    ApplyMusicVolume();
    ApplyVoiceVolumes(AudioChannel::Sfx);
    ApplyVoiceVolumes(AudioChannel::UI);

    // The device may run at another rate or channel count than requested, so the log shows what
    // was really opened.
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    mixer::Get().QuerySpec(&frequency, &format, &channels);
    Log::Info("Audio: device '", SDL_GetCurrentAudioDriver(), "' open at ", frequency, " Hz, ", channels,
                   " channels");
    return true;
}

void Audio::Shutdown()
{
    auto& s = State();
    if (s.open)
        CloseDevice();
    s.initialised = false;
}

bool Audio::IsEnabled() { return State().open; }

void Audio::SetVolume(AudioChannel channel, float volume)
{
    ChannelVolume(channel) = Clamp01(volume);
    if (!State().open)
        return;
    if (channel == AudioChannel::Music)
        ApplyMusicVolume();
    else
        ApplyVoiceVolumes(channel);
}

float Audio::GetVolume(AudioChannel channel) { return ChannelVolume(channel); }

void Audio::PlayMusic(const AudioClipPtr& clip, float volume, bool loop)
{
    auto& s = State();
    if (!s.open || !clip)
        return;
    // Fetched before anything changes, so a clip that cannot be opened leaves the current music
    // and its level alone.
    Mix_Music* stream = clip->Stream();
    if (!stream)
        return;
    s.musicVolume = Clamp01(volume);
    ApplyMusicVolume();
    // musicClip stays set after a track runs out, so IsMusicPlaying is needed to let the same clip
    // start again.
    if (s.musicClip == clip && s.musicLoop == loop && IsMusicPlaying())
        return;
    // Unlike PlayChannel's count, this one is of whole plays: 1 plays the track once, -1 loops it.
    if (mixer::Get().PlayMusic(stream, loop ? -1 : 1) < 0) {
        Log::Error("Audio: cannot play music '", clip->path(), "': ", Mix_GetError());
        s.musicClip.reset();
        return;
    }
    // Dropping the old clip may free its stream, so this follows the switch to the new one.
    s.musicClip = clip;
    s.musicLoop = loop;
}

void Audio::StopMusic()
{
    auto& s = State();
    if (!s.open)
        return;
    mixer::Get().HaltMusic();
    s.musicClip.reset();
}

bool Audio::IsMusicPlaying() { return State().open && mixer::Get().PlayingMusic() != 0; }

AudioVoice Audio::PlaySfx(const AudioClipPtr& clip, float volume) { return PlayOn(AudioChannel::Sfx, clip, volume); }

AudioVoice Audio::PlaySfxLoop(const AudioClipPtr& clip, float volume) { return PlayOn(AudioChannel::Sfx, clip, volume, true); }

void Audio::SetVoiceVolume(AudioVoice voice, float volume)
{
    if (!IsPlaying(voice))
        return;
    auto& s = State();
    VoiceSlot& slot = s.voices[voice.mixerChannel];
    slot.volume = Clamp01(volume);
    const AudioChannel channel = voice.mixerChannel >= SFX_VOICES ? AudioChannel::UI : AudioChannel::Sfx;
    mixer::Get().Volume(voice.mixerChannel, ToMixerVolume(slot.volume * ChannelVolume(channel)));
}

AudioVoice Audio::PlayUI(const AudioClipPtr& clip, float volume) { return PlayOn(AudioChannel::UI, clip, volume); }

bool Audio::IsPlaying(AudioVoice voice)
{
    auto& s = State();
    // A default voice has mixerChannel -1, so the bounds are checked before the array is indexed.
    if (!s.open || voice.mixerChannel < 0 || voice.mixerChannel >= TOTAL_VOICES)
        return false;
    // A slot taken by a newer sound fails on the serial; a sound that ended keeps its serial and
    // fails on Playing.
    return s.voices[voice.mixerChannel].serial == voice.serial && mixer::Get().Playing(voice.mixerChannel) != 0;
}

void Audio::Stop(AudioVoice voice)
{
    // Keeps an old handle from halting a newer sound on the same mixer channel.
    if (IsPlaying(voice))
        mixer::Get().HaltChannel(voice.mixerChannel);
}

int Audio::PlayingVoices(AudioChannel channel)
{
    if (!State().open)
        return 0;
    if (channel == AudioChannel::Music)
        return IsMusicPlaying() ? 1 : 0;
    const VoiceRange range = RangeOf(channel);
    int playing = 0;
    for (int i = range.first; i < range.first + range.count; ++i)
        playing += mixer::Get().Playing(i) != 0 ? 1 : 0;
    return playing;
}

} // namespace eng
