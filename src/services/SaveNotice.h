#pragma once

#include <functional>
#include <string>
#include <string_view>

// Tells the player, once per run, that progress is not reaching the disk (a read-only folder or
// file, a full disk). Saving goes on being tried at every save; the notice does not repeat.
// The dialogs live above this layer, so the game plugs one in at start-up; until a notice has
// been shown, every failed save offers it again (a dialog may not be up yet at the first one).
class SaveNotice {
public:
    static constexpr const char* TITLE = "Not saved";
    static constexpr const char* MESSAGE_PREFIX = "Your progress can't be saved: ";
    static constexpr const char* BUTTON = "OK";

    // Shows the notice; false when it cannot be shown now (no dialog yet, another one open).
    using Presenter = std::function<bool(const std::string& title, const std::string& message, const std::string& button)>;
    static void SetPresenter(Presenter presenter) { s_Presenter = std::move(presenter); }

    // Failed writes of the stored settings report here from now on.
    static void WatchStoredSettings();

    // A save failed for `reason` ("the disk is full").
    static void Report(std::string_view reason);
    static bool WasShown() { return s_Shown; }

    static void ResetForTests();

private:
    static inline Presenter s_Presenter;
    static inline bool s_Shown = false;
};
