/*
 * Schedules reminders when the game loses focus, pauses or quits, and cancels them when it
 * returns. The leaving events all end in CheckNotification, where isInit lets the first one
 * through and stops the rest; coming back clears that flag, so the next departure plans afresh.
 * CheckNotification fills ListNotification through CreateNotification, then hands each entry to
 * LocalNotification with its delay in seconds.
 */
#include "services/Notifications.h"

#include "platform/log/Log.h"
#include "services/DataHelper.h"
#include "services/LocalNotification.h"

INKFROG_REGISTER_COMPONENT(Notifications)

namespace {

// `days` calendar days after `date`, at the same local time of day.
std::time_t AddDays(std::time_t date, int days)
{
    // mktime normalises an overrun day: 20 January plus 15 gives day 35, which becomes 4 February.
    // With tm_isdst at -1 it works out summer time for the new date, so 19:30 stays 19:30 across a
    // clock change; adding 86400 s per day would not do that.
    std::tm local{};
    localtime_r(&date, &local);
    local.tm_mday += days;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

std::time_t TodayAt(std::time_t now, int hour, int minute)
{
    std::tm local{};
    localtime_r(&now, &local);
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

} // namespace

void Notifications::Reflect(eng::TypeBuilder<Notifications>& t)
{
    t.Field("IsDebug", &Notifications::IsDebug);
    t.Field("TEXT_DAY_1", &Notifications::TEXT_DAY_1);
    t.Field("TEXT_DAY_7", &Notifications::TEXT_DAY_7);
    t.Field("TEXT_DAY_15", &Notifications::TEXT_DAY_15);
    t.Field("TEXT_DAY_30", &Notifications::TEXT_DAY_30);
}

void Notifications::Awake() { s_Instance = this; }

void Notifications::OnDestroy()
{
    // A newer instance may already have registered itself in Awake; it must stay.
    if (s_Instance.Get() == this) s_Instance.Reset();
}

bool Notifications::RemindersEnabled() { return DataHelper::GetBool(REMINDERS_PREF, true); }
void Notifications::SetRemindersEnabled(bool enabled) { DataHelper::SetBool(REMINDERS_PREF, enabled); }

void Notifications::OnApplicationFocus(bool focused)
{
    if (!focused) {
        CheckNotification();
        return;
    }
    CancelAll();
    isInit = false;
}

void Notifications::OnApplicationPause(bool paused)
{
    if (paused) {
        CheckNotification();
        return;
    }
    isInit = false;
    CancelAll();
}

void Notifications::OnApplicationQuit() { CheckNotification(); }

void Notifications::CancelAll() { LocalNotification::Cancel(); }

void Notifications::CheckNotification()
{
    if (isInit) return;
    if (s_StartupObjectProbe && !s_StartupObjectProbe()) return;
    if (!RemindersEnabled()) return;
    // Set only after the checks above, so a departure they turned down does not use up the spell
    // and a later event can still schedule.
    isInit = true;
    id = 0;
    ListNotification.clear();

    const std::time_t now = LocalNotification::Now();
    const std::time_t at = TodayAt(now, REMINDER_HOUR, REMINDER_MINUTE);
    // From 19:30 on, today's reminder time has passed: every reminder moves one day later.
    const int extra = at - now <= 0 ? 1 : 0;
    CreateNotification(TEXT_DAY_1, at, DAY_1 + extra);
    CreateNotification(TEXT_DAY_7, at, DAY_7 + extra);
    CreateNotification(TEXT_DAY_15, at, DAY_15 + extra);
    CreateNotification(TEXT_DAY_30, at, DAY_30 + extra);
    if (IsDebug) eng::Log::Error("Notifications >>> count: ", ListNotification.size());

    for (const auto& [key, value] : ListNotification) {
        if (IsDebug) eng::Log::Error("Notifications >>> delay: ", value.DelaySeconds, ", value: ", value.Text);
        LocalNotification::PushLocal(key, TITLE_TEXT, value.Text, value.DelaySeconds, false);
    }
}

void Notifications::CreateNotification(const std::string& text, std::time_t date, int dayAdded)
{
    // Without a clock change, leaving at 18:00 puts the one-day reminder 25.5 h away, 91800 s;
    // leaving at 20:00 adds the extra day and gives 47.5 h, 171000 s.
    const std::int64_t delay = static_cast<std::int64_t>(AddDays(date, dayAdded) - LocalNotification::Now());
    if (IsDebug) eng::Log::Error("Notifications >>> CreateNotification: ", delay);
    id += 1;
    ListNotification[id] = {text, delay, false};
}
