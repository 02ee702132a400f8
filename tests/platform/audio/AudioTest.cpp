/*
 * Drives Audio through its static calls and checks volumes, silent mode, effect and UI voices, and
 * music. Results are read back through Audio and also straight from SDL_mixer, whose level for a
 * sound must equal the sound's own volume times its channel's volume. AudioPlaybackTest cases
 * begin with the dummy device open and each channel at 1, while the volume and silent cases do
 * without that fixture and tidy up the shared state themselves. The mixer plays on its own thread,
 * so clips are either long enough to outlast the checks or waited for with WaitFor.
 */
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cmath>
#include <limits>
#include <vector>

#include "AudioTestSupport.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/log/LogCapture.h"

namespace {

using eng::Audio;
using eng::AudioChannel;
using eng::AudioClips;
using eng::AudioVoice;

constexpr AudioChannel ALL_CHANNELS[] = {AudioChannel::Music, AudioChannel::Sfx, AudioChannel::UI};

class AudioPlaybackTest : public audiotest::AudioDeviceTest {};

// ---- global volumes ----------------------------------------------------------------

struct VolumeCase {
    // `given` goes into SetVolume and `stored` is what GetVolume must then return.
    float given;
    float stored;
};

class ChannelVolumeTest : public ::testing::TestWithParam<VolumeCase> {
protected:
    void TearDown() override
    {
        // Volumes outlive a test, so a value left here would change the levels that later tests
        // measure.
        for (auto channel : ALL_CHANNELS)
            Audio::SetVolume(channel, 1.0f);
    }
};

TEST_P(ChannelVolumeTest, IsClampedAndKeptPerChannel)
{
    const VolumeCase c = GetParam();
    for (auto channel : ALL_CHANNELS) {
        // Starting each round from 0.5, a value that no case stores, shows a write that lands on
        // the wrong channel. Giving 3.0 to Sfx must read back as 1.0 there and still 0.5 on Music
        // and UI.
        for (auto other : ALL_CHANNELS)
            Audio::SetVolume(other, 0.5f);
        Audio::SetVolume(channel, c.given);
        for (auto other : ALL_CHANNELS)
            EXPECT_FLOAT_EQ(Audio::GetVolume(other), other == channel ? c.stored : 0.5f)
                << "set channel " << static_cast<int>(channel) << ", read " << static_cast<int>(other);
    }
}

// The last three cases lie outside 0..1. NaN compares false with everything, so a clamp built from
// plain comparisons can let it through; it has to end up as 0.
INSTANTIATE_TEST_SUITE_P(Values, ChannelVolumeTest,
                         ::testing::Values(VolumeCase{0.0f, 0.0f}, VolumeCase{0.25f, 0.25f}, VolumeCase{1.0f, 1.0f},
                                           VolumeCase{-0.5f, 0.0f}, VolumeCase{3.0f, 1.0f},
                                           VolumeCase{std::numeric_limits<float>::quiet_NaN(), 0.0f}));

// ---- silent mode -------------------------------------------------------------------

TEST(AudioSilentTest, EveryCallIsANoOpButVolumesAreRemembered)
{
    testsupport::TempDir dir;
    // Capturing begins before Init, because the single line counted at the end is written while
    // starting silent.
    eng::LogCapture log;
    EXPECT_FALSE(Audio::Init(false));
    EXPECT_FALSE(Audio::IsEnabled());

    auto clip = AudioClips::Get(audiotest::WriteSineWav((dir.path() / "a.wav").string(), 0.5));
    ASSERT_NE(clip, nullptr) << "an existing clip is still handed out so game code needs no special case";

    Audio::PlayMusic(clip);
    EXPECT_FALSE(Audio::IsMusicPlaying());
    const AudioVoice sfx = Audio::PlaySfx(clip);
    const AudioVoice ui = Audio::PlayUI(clip);
    EXPECT_FALSE(sfx.valid());
    EXPECT_FALSE(ui.valid());
    // An invalid voice must be accepted by IsPlaying and Stop, since that is what game code holds
    // after a silent play call.
    EXPECT_FALSE(Audio::IsPlaying(sfx));
    Audio::Stop(sfx);
    Audio::StopMusic();
    for (auto channel : ALL_CHANNELS)
        EXPECT_EQ(Audio::PlayingVoices(channel), 0);

    Audio::SetVolume(AudioChannel::Music, 0.0f);
    EXPECT_FLOAT_EQ(Audio::GetVolume(AudioChannel::Music), 0.0f);
    Audio::SetVolume(AudioChannel::Music, 1.0f);
    EXPECT_EQ(log.Lines().size(), 1u) << "silence is reported once, at start, not on every call";

    Audio::Shutdown();
    AudioClips::Clear();
}

TEST_F(AudioPlaybackTest, AfterShutdownCallsAreNoOps)
{
    auto clip = AudioClips::Get(Wav("a.wav", 1.0));
    ASSERT_NE(clip, nullptr);
    // Clip and voice are both kept across Shutdown, so the checks below use a handle that belongs
    // to a closed device.
    const AudioVoice voice = Audio::PlaySfx(clip);
    Audio::PlayMusic(clip);
    Audio::Shutdown();

    EXPECT_FALSE(Audio::IsEnabled());
    EXPECT_FALSE(Audio::IsPlaying(voice));
    EXPECT_FALSE(Audio::IsMusicPlaying());
    EXPECT_FALSE(Audio::PlaySfx(clip).valid());
    Audio::PlayMusic(clip);
    EXPECT_FALSE(Audio::IsMusicPlaying());
}

TEST_F(AudioPlaybackTest, InitAgainReopensTheDevice)
{
    auto clip = AudioClips::Get(Wav("a.wav", 1.0));
    ASSERT_NE(clip, nullptr);
    Audio::PlayMusic(clip);
    // Init is called while a device is open and music is playing. The clip fetched earlier is then
    // played again without a new Get, so it must survive the change of device.
    ASSERT_TRUE(Audio::Init(true));
    EXPECT_FALSE(Audio::IsMusicPlaying()) << "the old device's music went with it";
    Audio::PlayMusic(clip);
    EXPECT_TRUE(Audio::IsMusicPlaying());
}

// ---- effects and UI sounds ---------------------------------------------------------

TEST_F(AudioPlaybackTest, EffectPlaysReportsPlayingAndEndsByItself)
{
    // Long enough that the mixer cannot finish it between two lines of the test.
    auto shortClip = AudioClips::Get(Wav("short.wav", 0.25));
    ASSERT_NE(shortClip, nullptr);
    for (bool ui : {false, true}) {
        SCOPED_TRACE(ui ? "UI" : "Sfx");
        const AudioVoice voice = ui ? Audio::PlayUI(shortClip) : Audio::PlaySfx(shortClip);
        ASSERT_TRUE(voice.valid());
        EXPECT_TRUE(Audio::IsPlaying(voice));
        EXPECT_EQ(Audio::PlayingVoices(ui ? AudioChannel::UI : AudioChannel::Sfx), 1);
        // WaitFor allows three seconds by default, far more than the 0.25 s clip needs, so a slow
        // machine does not fail the test.
        EXPECT_TRUE(audiotest::WaitFor([&] { return !Audio::IsPlaying(voice); })) << "the mixer never finished it";
    }
}

TEST_F(AudioPlaybackTest, StopEndsOnlyThatVoice)
{
    auto clip = AudioClips::Get(Wav("long.wav", 2.0));
    ASSERT_NE(clip, nullptr);
    const AudioVoice a = Audio::PlaySfx(clip);
    const AudioVoice b = Audio::PlaySfx(clip);
    Audio::Stop(a);
    EXPECT_FALSE(Audio::IsPlaying(a));
    EXPECT_TRUE(Audio::IsPlaying(b));

    // The stopped voice's mixer channel is reused; the old handle must not see the new sound.
    const AudioVoice c = Audio::PlaySfx(clip);
    // This proves that `c` really took over the mixer channel of `a`. Only then do the next checks
    // mean something: the channel number alone cannot tell the two voices apart, yet `a` must read
    // as ended and stopping it must not silence `c`.
    EXPECT_EQ(c.mixerChannel, a.mixerChannel);
    EXPECT_FALSE(Audio::IsPlaying(a));
    Audio::Stop(a);
    EXPECT_TRUE(Audio::IsPlaying(c));
}

TEST_F(AudioPlaybackTest, CandyBurstDropsTheOldestEffectAndSparesUI)
{
    auto clip = AudioClips::Get(Wav("candy.wav", 2.0));
    ASSERT_NE(clip, nullptr);
    std::vector<AudioVoice> voices;
    // Three more effects are started than there are voices. Each extra one replaces the oldest, so
    // voices 0, 1 and 2 are cut off and those from index 3 on still play. The 2 s clip keeps any
    // of them from ending by itself meanwhile.
    for (int i = 0; i < Audio::SFX_VOICES + 3; ++i)
        voices.push_back(Audio::PlaySfx(clip));

    EXPECT_EQ(Audio::PlayingVoices(AudioChannel::Sfx), Audio::SFX_VOICES);
    for (size_t i = 0; i < voices.size(); ++i)
        EXPECT_EQ(Audio::IsPlaying(voices[i]), i >= 3) << "voice " << i;

    // All effect voices are busy at this point, so the click must get a voice without taking one
    // of theirs.
    const AudioVoice click = Audio::PlayUI(clip);
    EXPECT_TRUE(Audio::IsPlaying(click));
    EXPECT_EQ(Audio::PlayingVoices(AudioChannel::Sfx), Audio::SFX_VOICES);
    EXPECT_EQ(Audio::PlayingVoices(AudioChannel::UI), 1);
}

// The mixer's own volume of a voice, 0..1.
float MixerVolume(AudioVoice voice) { return Mix_Volume(voice.mixerChannel, -1) / float(MIX_MAX_VOLUME); }

TEST_F(AudioPlaybackTest, ChannelVolumeAppliesToSoundsAlreadyPlaying)
{
    auto clip = AudioClips::Get(Wav("long.wav", 2.0));
    ASSERT_NE(clip, nullptr);
    Audio::SetVolume(AudioChannel::Sfx, 0.5f);
    // The voice's 0.5 times the channel's 0.5 gives 0.25, which is 32 of the mixer's 128 steps.
    // The mixer stores whole steps, so 0.8 becomes 102 of 128, about 0.797; the tolerance of 0.01
    // allows for that.
    const AudioVoice sfx = Audio::PlaySfx(clip, 0.5f);
    const AudioVoice ui = Audio::PlayUI(clip, 0.8f);
    Audio::PlayMusic(clip, 0.5f);
    EXPECT_NEAR(MixerVolume(sfx), 0.25f, 0.01f);
    EXPECT_NEAR(MixerVolume(ui), 0.8f, 0.01f);
    EXPECT_NEAR(Mix_VolumeMusic(-1) / float(MIX_MAX_VOLUME), 0.5f, 0.01f);

    // New levels are worked out from each sound's own volume: Sfx 0.5 x 1.0 = 0.5, UI 0.8 x 0.0 =
    // 0.0, music 0.5 x 0.5 = 0.25.
    Audio::SetVolume(AudioChannel::Sfx, 1.0f);
    Audio::SetVolume(AudioChannel::UI, 0.0f);
    Audio::SetVolume(AudioChannel::Music, 0.5f);
    EXPECT_NEAR(MixerVolume(sfx), 0.5f, 0.01f);
    EXPECT_NEAR(MixerVolume(ui), 0.0f, 0.01f);
    EXPECT_NEAR(Mix_VolumeMusic(-1) / float(MIX_MAX_VOLUME), 0.25f, 0.01f);
    EXPECT_TRUE(Audio::IsPlaying(ui)) << "a muted channel keeps its sounds going";
    EXPECT_TRUE(Audio::IsMusicPlaying());

    // A new voice on a reused mixer channel starts at its own level, not the last one's.
    Audio::SetVolume(AudioChannel::UI, 1.0f);
    // Stopping the voice frees its mixer channel, which had been turned down to 0, for the quiet
    // sound that follows.
    Audio::Stop(ui);
    const AudioVoice quiet = Audio::PlayUI(clip, 0.1f);
    EXPECT_NEAR(MixerVolume(quiet), 0.1f, 0.01f);
}

// ---- music -------------------------------------------------------------------------

TEST_F(AudioPlaybackTest, MusicLoopsUntilStoppedAndIsNotRestartedBySameClip)
{
    auto song = AudioClips::Get(Wav("song.wav", 0.05));
    auto other = AudioClips::Get(Wav("other.wav", 2.0));
    ASSERT_NE(song, nullptr);
    ASSERT_NE(other, nullptr);

    Audio::PlayMusic(song);
    EXPECT_TRUE(Audio::IsMusicPlaying());
    EXPECT_EQ(Audio::PlayingVoices(AudioChannel::Music), 1);
    // Far longer than the clip: a looping track is still playing.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_TRUE(Audio::IsMusicPlaying());

    Audio::PlayMusic(other);
    // Waiting until the position has passed 0.05 s makes a restart visible, as it would drop the
    // position back below `before`. The 2 s length leaves room so that looping does not wrap the
    // position in the meantime.
    ASSERT_TRUE(audiotest::WaitFor([&] { return Mix_GetMusicPosition(other->Stream()) > 0.05; }));
    const double before = Mix_GetMusicPosition(other->Stream());
    // Asking for the track that is already playing must still apply the new volume, while its
    // position runs on.
    Audio::PlayMusic(other, 0.7f);
    EXPECT_GE(Mix_GetMusicPosition(other->Stream()), before) << "asking for the same music restarted it";
    EXPECT_NEAR(Mix_VolumeMusic(-1) / float(MIX_MAX_VOLUME), 0.7f, 0.01f);

    Audio::StopMusic();
    EXPECT_FALSE(Audio::IsMusicPlaying());
    EXPECT_EQ(Audio::PlayingVoices(AudioChannel::Music), 0);
}

TEST_F(AudioPlaybackTest, MusicPlayedOnceEnds)
{
    auto jingle = AudioClips::Get(Wav("jingle.wav", 0.25));
    ASSERT_NE(jingle, nullptr);
    // The last argument turns looping off, so this track has an end to wait for.
    Audio::PlayMusic(jingle, 1.0f, false);
    EXPECT_TRUE(Audio::IsMusicPlaying());
    EXPECT_TRUE(audiotest::WaitFor([] { return !Audio::IsMusicPlaying(); }));
}

TEST_F(AudioPlaybackTest, MusicStaysAliveWhenTheCallerDropsItsClip)
{
    {
        auto song = AudioClips::Get(Wav("song.wav", 1.0));
        ASSERT_NE(song, nullptr);
        Audio::PlayMusic(song);
        // With the cache emptied here and `song` going out of scope next, neither holds the clip
        // any longer. Audio itself has to keep it alive for as long as the mixer reads from it.
        AudioClips::Clear();
    }
    EXPECT_TRUE(Audio::IsMusicPlaying());
}

TEST_F(AudioPlaybackTest, ALoopingEffectOutlivesItsClipUntilStoppedAndItsLevelCanChange)
{
    auto clip = AudioClips::Get(Wav("scratch.wav", 0.05));
    ASSERT_NE(clip, nullptr);
    // A loop started at volume 0 still occupies a voice and counts as playing; its level is raised
    // later.
    const AudioVoice loop = Audio::PlaySfxLoop(clip, 0.0f);
    const AudioVoice once = Audio::PlaySfx(clip);
    ASSERT_TRUE(loop.valid());
    // `once` plays the same 0.05 s clip and was started after the loop, so when it has ended the
    // loop has outlasted one full pass.
    EXPECT_TRUE(audiotest::WaitFor([&] { return !Audio::IsPlaying(once); }));
    EXPECT_TRUE(Audio::IsPlaying(loop)) << "a loop ends only when it is stopped";
    Audio::SetVoiceVolume(loop, 0.5f);
    EXPECT_EQ(Mix_Volume(loop.mixerChannel, -1), MIX_MAX_VOLUME / 2);
    Audio::Stop(loop);
    EXPECT_FALSE(Audio::IsPlaying(loop));
    Audio::SetVoiceVolume(loop, 1.0f); // a stopped voice is left alone
    EXPECT_EQ(Mix_Volume(loop.mixerChannel, -1), MIX_MAX_VOLUME / 2);
}

} // namespace
