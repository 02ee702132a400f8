#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "services/Analytics.h"

// An operation that is not valid in the current state (the error the crash-report tests raise).
class InvalidOperationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The cloud services of the game scene: analytics, crash reports and push messages, in their
// desktop form. Analytics and crash reports stay in the data folder (Analytics, CrashReporter);
// there is no push service on a desktop, so the push part only logs that. The start-up object
// starts it; nothing else of the game calls it.
//
// Init checks its dependencies (the data folder can be written, the report folder exists) and
// delivers the answer on the next frame, as a service answering from another thread would.
class CloudServices : public eng::Component {
    INKFROG_COMPONENT(CloudServices, eng::Component)
public:
    static constexpr std::int64_t SESSION_TIMEOUT_SECONDS = 30 * 60;

    enum class DependencyStatus { Available, UnavailableDataFolder, UnavailableReportFolder, UnavailableOther };
    enum class TaskStatus { Running, Canceled, Faulted, Completed };

    // A push message as a messaging service hands it over.
    struct PushNotification {
        std::string title, body, icon;
    };
    struct PushMessage {
        bool hasNotification = false;
        PushNotification notification;
        std::string from;
        std::string link;
        std::vector<std::pair<std::string, std::string>> data;
    };

    static void Reflect(eng::TypeBuilder<CloudServices>& t);
    static CloudServices* Instance() { return s_Instance.Get(); }

    std::string topic = "TestTopic";

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Starts the services when neither started nor starting; OnComplete (may be none) hears
    // whether they started.
    void Init(std::function<void(bool)> OnComplete = {});
    bool IsInit() const { return m_Started; }
    bool isStarting() const { return m_Starting; }
    DependencyStatus dependencyStatus() const { return m_DependencyStatus; }
    static const char* StatusName(DependencyStatus status);

    // ---- Analytics (dropped until the services have started) ----
    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::string& parameterName, std::int64_t parameterValue);
    static void LogEvent(const std::string& name, const std::string& parameterName, std::int32_t parameterValue);
    static void LogEvent(const std::string& name, const std::string& parameterName, const std::string& parameterValue);
    static void LogEvent(const std::string& name, const std::string& parameterName, const char* parameterValue);
    static void LogEvent(const std::string& name, const std::string& parameterName, double parameterValue);
    static void LogEvent(const std::string& name, const std::vector<Analytics::Parameter>& parameters);
    static void AnalyticsLogin();
    static void AnalyticsAppOpen();
    static void AnalyticSceneOpen(const std::string& sceneName);
    static void AnalyticsScore(std::int64_t score);
    static void AnalyticsLevelUp(std::int64_t level, const std::string& parameterCharacter);
    static void ResetAnalyticsData();

    // ---- Crash reports ----
    static void WriteCustomLog(const std::string& s);
    static void SetCustomKey(const std::string& key, const std::string& value);
    static void SetUserIdCrashlytic(const std::string& id);
    // Raises "This exception should be caught", catches it and writes a non-fatal report.
    static void LogCaughtException();
    // Raises "Uncaught exception created from UI." and lets it escape: the game crashes into a
    // report. For testing the reports.
    [[noreturn]] static void ThrowUncaughtException();

    // ---- Push messages ----
    static void OnMessageReceived(const std::string& sender, const PushMessage& e);
    static void OnTokenReceived(const std::string& sender, const std::string& token);
    // Logs how a service operation ended; true only when it completed.
    static bool LogTaskCompletion(TaskStatus status, const std::string& operation,
                                  const std::vector<std::string>& errors = {});

    // The --crash-test option: once started, the services crash the game on purpose.
    static void SetCrashAfterStart(bool crash) { s_CrashAfterStart = crash; }

    // The dependency check, replaceable by tests.
    using DependencyCheck = std::function<DependencyStatus()>;
    static void SetDependencyCheck(DependencyCheck check) { s_DependencyCheck = std::move(check); }
    static DependencyStatus CheckDependencies();

private:
    void Finish(bool started);
    void StartServices();
    static std::string InstallationUserId();

    bool m_Started = false;
    bool m_Starting = false;
    bool m_AnswerPending = false;
    DependencyStatus m_DependencyStatus = DependencyStatus::UnavailableOther;
    std::function<void(bool)> m_OnComplete;

    static inline eng::Ref<CloudServices> s_Instance;
    static inline bool s_CrashAfterStart = false;
    static inline DependencyCheck s_DependencyCheck;
};
