#include "platform/audio/AudioClip.h"


#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include "platform/audio/Audio.h"
#include "platform/audio/MixerLibrary.h"
#include "platform/log/Log.h"

namespace eng {

namespace {

std::unordered_map<std::string, AudioClipPtr>& Cache()
{
    static std::unordered_map<std::string, AudioClipPtr> cache;
    return cache;
}

// Every clip alive, cached or not, so closing the device frees all decoded data.
// Never destroyed: clips may still go away during static destruction at exit.
std::unordered_set<const AudioClip*>& LiveClips()
{
    static auto* live = new std::unordered_set<const AudioClip*>();
    return *live;
}

} // namespace

AudioClip::AudioClip(std::string path) : m_Path(std::move(path)) { LiveClips().insert(this); }

AudioClip::~AudioClip()
{
    ReleaseDecoded();
    LiveClips().erase(this);
}

Mix_Chunk* AudioClip::Samples() const
{
    if (m_Samples || m_SamplesFailed || !Audio::IsEnabled())
        return m_Samples;
    m_Samples = mixer::Get().LoadWAV(m_Path.c_str());
    if (!m_Samples) {
        m_SamplesFailed = true;
        Log::Error("Audio: cannot decode clip '", m_Path, "': ", Mix_GetError());
    }
    return m_Samples;
}

Mix_Music* AudioClip::Stream() const
{
    if (m_Stream || m_StreamFailed || !Audio::IsEnabled())
        return m_Stream;
    m_Stream = mixer::Get().LoadMUS(m_Path.c_str());
    if (!m_Stream) {
        m_StreamFailed = true;
        Log::Error("Audio: cannot open music clip '", m_Path, "': ", Mix_GetError());
    }
    return m_Stream;
}

void AudioClip::ReleaseDecoded() const
{
    if (m_Samples) {
        mixer::Get().FreeChunk(m_Samples); // stops any voice still playing it
        m_Samples = nullptr;
    }
    if (m_Stream) {
        mixer::Get().FreeMusic(m_Stream); // stops the music if it is this clip
        m_Stream = nullptr;
    }
    m_SamplesFailed = false;
    m_StreamFailed = false;
}

AudioClipPtr AudioClips::Get(const std::string& path)
{
    if (path.empty()) {
        Log::Error("Audio: clip requested with an empty path");
        return nullptr;
    }
    const std::string key = std::filesystem::path(path).lexically_normal().string();
    auto& cache = Cache();
    if (auto found = cache.find(key); found != cache.end())
        return found->second;

    std::error_code ec;
    if (!std::filesystem::is_regular_file(key, ec)) {
        Log::Error("Audio: clip not found: '", path, "'");
        return nullptr;
    }
    // With a device open, a broken file shows up where it is loaded rather than as a
    // silent button later on. Opening a stream only reads the header, so a long music
    // track is checked without decoding all of it; the samples are decoded on first play.
    if (Audio::IsEnabled()) {
        Mix_Music* probe = mixer::Get().LoadMUS(key.c_str());
        if (!probe) {
            Log::Error("Audio: cannot decode clip '", path, "': ", Mix_GetError());
            return nullptr;
        }
        mixer::Get().FreeMusic(probe);
    }
    auto clip = std::make_shared<AudioClip>(key);
    cache.emplace(key, clip);
    return clip;
}

void AudioClips::Clear() { Cache().clear(); }

void AudioClips::ReleaseAllDecoded()
{
    for (const AudioClip* clip : LiveClips())
        clip->ReleaseDecoded();
}

} // namespace eng
