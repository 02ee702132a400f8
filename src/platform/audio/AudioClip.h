#pragma once

#include <memory>
#include <string>

struct Mix_Chunk;
struct _Mix_Music;

namespace eng {

// A sound file (WAV or OGG) known by its path. The decoded samples for effects and the
// stream for music are made on demand while the audio device is open and dropped when it
// closes, so a clip can be fetched before the device opens, or in a silent run, and
// still be handed to every Audio call.
class AudioClip {
public:
    explicit AudioClip(std::string path);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& path() const { return m_Path; }

    // Whole clip decoded for the effect channels; null when silent or undecodable.
    Mix_Chunk* Samples() const;
    // Streamed from the file for the music channel; null when silent or undecodable.
    _Mix_Music* Stream() const;
    // Frees what was decoded (the device is closing or the cache is cleared).
    void ReleaseDecoded() const;

private:
    std::string m_Path;
    mutable Mix_Chunk* m_Samples = nullptr;
    mutable _Mix_Music* m_Stream = nullptr;
    mutable bool m_SamplesFailed = false; // report a broken file once, not on every play
    mutable bool m_StreamFailed = false;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

// Clips by path, loaded once. Game code keeps the pointers it gets for as long as it likes.
class AudioClips {
public:
    // The clip at `path`, or null (with an error naming the path) when the file is missing
    // or, while the device is open, cannot be decoded.
    static AudioClipPtr Get(const std::string& path);
    // Forgets every clip; clips still held elsewhere (or playing) keep working.
    static void Clear();
    // Frees the decoded data of every clip alive (called when the device closes).
    static void ReleaseAllDecoded();
};

} // namespace eng
