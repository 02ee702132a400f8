/*
 * Checks what AudioClips::Get returns for missing, empty, undecodable, repeated and shipped paths,
 * and that the clips it hands out really play through Audio. Device and clip cache are reached
 * through static calls and so outlast a test, which is why both fixtures call Audio::Shutdown and
 * then AudioClips::Clear in TearDown. AudioClipLoadTest cases begin with an opened device and a
 * temporary folder; MissingClipTest calls Init itself so that it can also run silent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "AudioTestSupport.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/log/LogCapture.h"

namespace {

using eng::Audio;
using eng::AudioClips;

class AudioClipLoadTest : public audiotest::AudioDeviceTest {};

// A missing file is reported by path and gives null, with or without a device.
class MissingClipTest : public ::testing::TestWithParam<bool> {
protected:
    void TearDown() override
    {
        Audio::Shutdown();
        AudioClips::Clear();
    }
};

TEST_P(MissingClipTest, IsNullAndTheErrorNamesThePath)
{
    // The result is not asserted, because one of the two runs passes false and stays without a
    // device on purpose.
    Audio::Init(GetParam());
    testsupport::TempDir dir;
    const std::string path = (dir.path() / "no_such_clip.wav").string();

    eng::LogCapture log;
    auto clip = AudioClips::Get(path);

    EXPECT_EQ(clip, nullptr);
    EXPECT_TRUE(log.Contains(eng::Log::Level::Error, path));
    // Handing the null clip on is harmless.
    Audio::PlayMusic(clip);
    EXPECT_FALSE(Audio::PlaySfx(clip).valid());
    EXPECT_FALSE(Audio::PlayUI(clip).valid());
    EXPECT_FALSE(Audio::IsMusicPlaying());
}

INSTANTIATE_TEST_SUITE_P(DeviceOpenOrSilent, MissingClipTest, ::testing::Bool());

TEST_F(AudioClipLoadTest, EmptyPathAndFolderAreNotClips)
{
    EXPECT_EQ(AudioClips::Get(""), nullptr);
    // A folder does exist on disk, so finding something at the path is not enough to get a clip.
    EXPECT_EQ(AudioClips::Get(m_Dir.str()), nullptr);
}

TEST_F(AudioClipLoadTest, UndecodableFileIsNullAndNamed)
{
    const std::string path = (m_Dir.path() / "broken.wav").string();
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // Get reads it.
    std::ofstream(path) << "this is not a sound";

    eng::LogCapture log;
    auto clip = AudioClips::Get(path);

    EXPECT_EQ(clip, nullptr);
    EXPECT_TRUE(log.Contains(eng::Log::Level::Error, path));
}

TEST_F(AudioClipLoadTest, SamePathGivesTheSameClip)
{
    const std::string path = Wav("tick.wav", 0.05);
    auto first = AudioClips::Get(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AudioClips::Get(path), first);
    // The folder "sub" is not created, so the cache has to compare cleaned-up paths:
    // dir/./sub/../tick.wav becomes dir/tick.wav.
    const std::string roundabout = (m_Dir.path() / "." / "sub" / ".." / "tick.wav").string();
    EXPECT_EQ(AudioClips::Get(roundabout), first);
}

TEST_F(AudioClipLoadTest, WavAndOggClipsBothPlay)
{
    const std::string paths[] = {
        Wav("tone.wav", 1.0),
        std::string(INKFROG_SOURCE_DIR) + "/tests/platform/audio/data/chime.ogg",
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        auto clip = AudioClips::Get(path);
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(Audio::IsPlaying(Audio::PlaySfx(clip)));
        Audio::PlayMusic(clip);
        EXPECT_TRUE(Audio::IsMusicPlaying());
        // Without this stop, the IsMusicPlaying check of the second pass could be met by the first
        // clip's looping music.
        Audio::StopMusic();
    }
}

TEST_F(AudioClipLoadTest, ClipFetchedWhileSilentPlaysOnceTheDeviceOpens)
{
    // SetUp has already opened the device; this call puts Audio into silent mode before the clip
    // is fetched.
    Audio::Init(false);
    auto clip = AudioClips::Get(Wav("late.wav", 1.0));
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(Audio::PlaySfx(clip).valid());

    ASSERT_TRUE(Audio::Init(true));
    EXPECT_TRUE(Audio::IsPlaying(Audio::PlaySfx(clip)));
}

TEST_F(AudioClipLoadTest, ClipHeldPastACacheClearStillPlays)
{
    auto clip = AudioClips::Get(Wav("kept.wav", 1.0));
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(Audio::IsPlaying(Audio::PlaySfx(clip)));
    AudioClips::Clear();
    // This starts a new voice after the cache has let go, so the local `clip` alone must be enough
    // to play from.
    EXPECT_TRUE(Audio::IsPlaying(Audio::PlaySfx(clip)));
}

// Every sound the game loads from assets/Audio is there and decodes.
TEST_F(AudioClipLoadTest, ShippedClipsDecode)
{
    const char* names[] = {
        "button_click", "popup_show", "popup_hide", "pop", "candy_tick_1", "candy_tick_2", "candy_tick_3",
        "candy_tick_4", "draw_loop", "line_release", "frog_happy", "frog_sad", "level_win", "level_fail",
        "star_1", "star_2", "star_3", "coin", "hint", "locked", "spin_tick", "capsule", "music_main",
    };
    for (const char* name : names) {
        const std::string path = std::string(INKFROG_SOURCE_DIR) + "/assets/Audio/" + name + ".wav";
        SCOPED_TRACE(path);
        auto clip = AudioClips::Get(path);
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(Audio::IsPlaying(Audio::PlayUI(clip)));
    }
}

} // namespace
