#pragma once

#include <functional>
#include <string>

// The one-button notices of the game screens ("Locked", "Hint"). They go to the game's alert
// dialog; a test (or a build without the dialog) can take them instead through SetOpener.
class AlertDialog {
public:
    using Opener = std::function<void(const std::string& title, const std::string& message, const std::string& button,
                                      std::function<void()> onClose)>;

    // Shows `title` and `message` with one button; `onClose` runs when the button is pressed.
    static void Open(const std::string& title, const std::string& message, const std::string& button, std::function<void()> onClose);
    // Null puts the game's dialog back.
    static void SetOpener(Opener opener) { s_Opener = std::move(opener); }

private:
    static inline Opener s_Opener;
};
