#pragma once

#include <functional>
#include <string>

// The notices of the advert layer: the "Sorry!" alert when no video can be offered, and the
// "NO VIDEOS" / "MISSING INTERNET" one-button pop-up. The pop-ups live above this layer, so the
// game plugs its dialogs in at start-up; without them the notice is written to the log.
class AdNotice {
public:
    // Alert: the alert dialog (Popup.OpenAlertDialog); Ok: the one-button yes/no pop-up
    // (PopupYesNo.ShowOK).
    enum class Style { Alert, Ok };
    using Presenter =
        std::function<void(Style style, const std::string& title, const std::string& message, const std::string& button)>;

    static void Show(Style style, const std::string& title, const std::string& message, const std::string& button);
    // Null: notices go to the log.
    static void SetPresenter(Presenter presenter) { s_Presenter = std::move(presenter); }

private:
    static inline Presenter s_Presenter;
};
