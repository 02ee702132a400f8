#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Reflection.h"

// A sound field of a template: the resource path of a sound ("Audio/button_click"), or null.
// The clip is looked up when the template loads, so a misspelt path fails the load with the
// path in the message instead of a silent button later on.
struct SoundClip {
    std::string path;
    eng::AudioClipPtr clip;

    explicit operator bool() const { return clip != nullptr; }
    // The clip of a sound resource path; null (and an error naming the path) when it is missing.
    static SoundClip Load(const std::string& resourcePath);
};

template <>
struct eng::FieldCodec<SoundClip> {
    static void Read(SoundClip& v, const eng::Json& j, eng::LoadContext& c);
};
