#pragma once

// Scenes are JSON files "Scenes/<Name>.json" holding the scene's root objects in the template
// node format (see assets/Scenes/README.md). World::LoadScene builds them once Install() ran.

#include <string>
#include <vector>

namespace eng {

class Scenes {
public:
    // Makes World::LoadScene build scenes from the scene files.
    static void Install();
    // Builds the scene file's objects into the active scene. False when there is no such file or
    // it is broken (the error is logged and nothing of it is left).
    static bool Build(const std::string& name);
    static bool Exists(const std::string& name);
    // Builds every scene file under an inactive holder (nothing wakes) and returns the errors.
    static std::vector<std::string> ValidateAll();
    static void ClearCache();
};

} // namespace eng
