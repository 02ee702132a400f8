#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

// The store rating prompt of the game scene: a native two-button box asking the player to rate
// the game, "Rate Now" opening the game's page in the software store.
class AppiraterManager : public eng::Component {
    INKFROG_COMPONENT(AppiraterManager, eng::Component)
public:
    static constexpr const char* TITLE = "Support Us";
    static constexpr const char* MESSAGE = "If you like our game please rate it 5 stars on your software store!!";
    static constexpr const char* RATE_NOW = "Rate Now";
    static constexpr const char* LATER = "Later";

    static void Reflect(eng::TypeBuilder<AppiraterManager>& t);
    // The object that started last.
    static AppiraterManager* Instance() { return s_Current.Get(); }

    // Scene settings kept from the prompt's older schedule; the prompt reads none of them.
    bool IsDebug = true;
    int DaysUntilPrompt = 1;
    int UsesUntilPrompt = 10;
    int SignificantEventsUntilPrompt = -1;
    int TimeBeforeReminding = 2;
    std::string AppId;

    void Start() override;
    void OnDestroy() override;

    // Shows the box; "Rate Now" opens the store page, "Later" does nothing.
    void RateFunction();
    // RateFunction on the current object (logged when there is none).
    static void Rate();

    // Shows a box with two buttons and returns the index of the one pressed (0: positive,
    // 1: negative, or -1 when the box could not be shown). The default one is SDL's message box;
    // without a screen it answers "Later" at once and logs that.
    using Alert = std::function<int(const std::string& title, const std::string& message, const std::string& positive,
                                    const std::string& negative)>;
    static void SetAlert(Alert alert) { s_Alert = std::move(alert); }
    static int ShowNativeAlert(const std::string& title, const std::string& message, const std::string& positive,
                               const std::string& negative);

    // The rating plug-in of the phone builds: off the phone they log and return neutral values.
    static double getElapsedTime();
    static void showAlertDialog(const std::vector<std::string>& strings, std::function<void(int)> handler);

private:
    static inline eng::Ref<AppiraterManager> s_Current;
    static inline Alert s_Alert;
};
