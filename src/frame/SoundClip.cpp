/*
 * Resolves a resource path to an audio file and fetches its clip, either for code, where a missing
 * file is logged, or for template JSON, where it fails the load.
 */
#include "frame/SoundClip.h"

#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

SoundClip SoundClip::Load(const std::string& resourcePath)
{
    SoundClip out;
    out.path = resourcePath;
    auto file = eng::Resources::Resolve(resourcePath, eng::Resources::kAudioExtensions);
    if (!file) {
        eng::Log::Error("No sound at resource path \"", resourcePath, "\"");
        // The path is kept although the clip is null, so the result tests false.
        return out;
    }
    out.clip = eng::AudioClips::Get(file->string());
    return out;
}

void eng::FieldCodec<SoundClip>::Read(SoundClip& v, const eng::Json& j, eng::LoadContext& c)
{
    if (j.is_null()) {
        v = {};
        return;
    }
    if (!j.is_string()) c.Fail("expected a sound resource path");
    std::string path = j.get<std::string>();
    auto file = eng::Resources::Resolve(path, eng::Resources::kAudioExtensions);
    if (!file) c.Fail("no sound at resource path \"" + path + "\"");
    v.path = path;
    v.clip = eng::AudioClips::Get(file->string());
}
