#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

// The reminders of the game scene. While the game is in the background the desktop shows up to
// four reminders, one, seven, fifteen and thirty days later at half past seven in the evening;
// they are scheduled each time the game goes to the background and cancelled each time it comes
// back, so the dates always count from the last visit.
//
// On a desktop the game is in the background when its window loses the keyboard focus or is
// minimised (the application's focus and pause events), or when it is closed; these usually
// come together when the player leaves, and schedule only once. The stored setting "reminders" (on by default, a switch
// on the settings screen) turns them off.
class Notifications : public eng::Component {
    INKFROG_COMPONENT(Notifications, eng::Component)
public:
    static constexpr const char* TITLE_TEXT = "inkfrog";
    static constexpr const char* REMINDERS_PREF = "reminders";
    static constexpr int DAY_1 = 1;
    static constexpr int DAY_7 = 7;
    static constexpr int DAY_15 = 15;
    static constexpr int DAY_30 = 30;
    // Local time of day of every reminder.
    static constexpr int REMINDER_HOUR = 19;
    static constexpr int REMINDER_MINUTE = 30;

    struct NotificationValue {
        std::string Text;
        std::int64_t DelaySeconds = 0; // seconds from now
        bool isRepeat = false;
    };

    static void Reflect(eng::TypeBuilder<Notifications>& t);
    static Notifications* Instance() { return s_Instance.Get(); }

    bool IsDebug = false;
    std::string TEXT_DAY_1 = "Solve a problem or puzzle will improve your memory and brain. Would you like to do it now?";
    std::string TEXT_DAY_7 = "Congratulations! you have a Big Reward that not received yet. Comeback to get it now?";
    std::string TEXT_DAY_15 = "A new Frog unlocked! Time to play more puzzles! Let's do it now?";
    std::string TEXT_DAY_30 =
        "Play puzzles everyday will practice and improve your brain a lot. Would you like to play game right now?";

    std::map<int, NotificationValue> ListNotification;
    int id = 0;
    bool isInit = false;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    // Closing the window is leaving the game too: the reminders count from this visit.
    void OnApplicationQuit() override;

    // Schedules the four reminders, once per background spell.
    void CheckNotification();
    // Adds one entry `dayAdded` days after `date` (a local time).
    void CreateNotification(const std::string& text, std::time_t date, int dayAdded);

    // Whether the player wants reminders (the stored setting).
    static bool RemindersEnabled();
    static void SetRemindersEnabled(bool enabled);

    // The start-up object of the game scene lives above this folder; it says here whether it
    // exists. Without a probe, reminders are scheduled.
    static void SetStartupObjectProbe(std::function<bool()> probe) { s_StartupObjectProbe = std::move(probe); }

private:
    void CancelAll();

    static inline eng::Ref<Notifications> s_Instance;
    static inline std::function<bool()> s_StartupObjectProbe;
};
