/*
 * Gives the audio tests real sound files, a polling wait and a fixture with an open device. A test
 * calls Wav, which writes a generated tone into the fixture's own temporary folder and returns the
 * path to pass to AudioClips::Get. Volumes are reset both before and after a test because they are
 * shared by the whole process, and a failed Init stops the test body from running.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "support/TempDir.h"

namespace audiotest {

// Writes a mono 16-bit 44.1 kHz WAV holding a quiet sine of `seconds`.
inline std::string WriteSineWav(const std::string& path, double seconds)
{
    const int rate = 44100;
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::vector<std::int16_t> samples(frames);
    for (std::uint32_t i = 0; i < frames; ++i)
        samples[i] = static_cast<std::int16_t>(3000.0 * std::sin(2.0 * M_PI * 440.0 * i / rate));

    auto u32 = [](std::ofstream& f, std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& f, std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream f(path, std::ios::binary);
    // Each mono frame takes two bytes: 0.5 s gives 22050 frames and 44100 data bytes.
    const std::uint32_t dataBytes = frames * 2;
    f.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes, so it is the other 36 header bytes plus the
    // data.
    u32(f, 36 + dataBytes);
    f.write("WAVEfmt ", 8);
    u32(f, 16);
    u16(f, 1); // PCM
    u16(f, 1); // mono
    u32(f, rate);
    // Bytes per second, 44100 x 2 = 88200; the next two fields are the bytes per frame and the
    // bits per sample.
    u32(f, rate * 2);
    u16(f, 2);
    u16(f, 16);
    f.write("data", 4);
    u32(f, dataBytes);
    f.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
    // The stream closes as the function returns, so the file is complete before the caller loads
    // it.
    return path;
}

// Polls `condition` while the mixer runs on its own thread; false if it never held.
inline bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(3))
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last look after the deadline counts a condition that came true during the final sleep.
    return condition();
}

// A test with the dummy audio device open and a fresh clip cache; volumes back at 1.
class AudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetVolumes();
        ASSERT_TRUE(eng::Audio::Init(true)) << "the dummy audio driver should open a device";
    }
    void TearDown() override
    {
        eng::Audio::Shutdown();
        eng::AudioClips::Clear();
        ResetVolumes();
    }
    static void ResetVolumes()
    {
        for (auto channel : {eng::AudioChannel::Music, eng::AudioChannel::Sfx, eng::AudioChannel::UI})
            eng::Audio::SetVolume(channel, 1.0f);
    }
    std::string Wav(const std::string& name, double seconds) const
    {
        return WriteSineWav((m_Dir.path() / name).string(), seconds);
    }

    testsupport::TempDir m_Dir;
};

} // namespace audiotest
