#pragma once

#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/gfx/Image.h"

// Small helpers of the services: pictures from files, a first-launch flag, and callbacks after
// a wait. The waits run on a hidden object that survives scene changes (made on first use).
// Downloads come with the network services.
class MonoHelper {
public:
    static constexpr const char* FIRST_LAUNCH_SUFFIX = "_first_launch_pref_string";

    // The picture in the file (PNG or JPEG); none when the file is missing or cannot be decoded.
    static std::optional<eng::Image> LoadPNG(const std::string& filePath);

    // True until SetIsFirstLaunchDone(name) has been called (the stored int under
    // name + FIRST_LAUNCH_SUFFIX is 1, its default).
    static bool IsFirstLaunch(const std::string& name);
    static void SetIsFirstLaunchDone(const std::string& name);

    // Runs `callback` (may be none) after `seconds` of game time.
    static void DoSomeThing(float seconds, std::function<void()> callback);
    // The same in real time, which a pause does not stop.
    static void DoSomeThingRealtime(float seconds, std::function<void()> callback);
    // Runs `callback` after `frameWait` frames (at once when 0 or less).
    static void DoSomeThingAfterFrame(int frameWait, std::function<void()> callback);

    // A stream holding the text (UTF-8 as given), positioned at its start.
    static std::unique_ptr<std::istream> GenerateStreamFromString(const std::string& s);
};

// The object the waits of MonoHelper run on.
class MonoHelperRoutines : public eng::Component {
    INKFROG_COMPONENT(MonoHelperRoutines, eng::Component)
public:
    static MonoHelperRoutines& Host();
};
