/*
 * Starts analytics and crash reporting for the game scene and gives the rest of the code static
 * calls that forward to them. Init only records the request; the next Update checks the
 * dependencies, starts the services if the check passes, and reports through Finish. The member
 * flags carry a start from Init to Finish, and a failed one leaves them clear so that Init can be
 * called again. The push functions at the end only write to the log.
 */
#include "services/CloudServices.h"

#include <unistd.h>

#include <fstream>
#include <system_error>

#include "platform/log/Log.h"
#include "platform/storage/DataFolder.h"
#include "services/CrashReporter.h"
#include "services/DataHelper.h"
#include "services/ServiceLinks.h"

INKFROG_REGISTER_COMPONENT(CloudServices)

namespace {
constexpr const char* UNAVAILABLE = "push messages are unavailable on this platform";
}

void CloudServices::Reflect(eng::TypeBuilder<CloudServices>& t) { t.Field("topic", &CloudServices::topic); }

void CloudServices::Awake() { s_Instance = this; }

void CloudServices::OnDestroy()
{
    // If another object has since taken the instance slot, it keeps it.
    if (s_Instance.Get() == this) s_Instance.Reset();
}

const char* CloudServices::StatusName(DependencyStatus status)
{
    switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDataFolder: return "UnavailableDataFolder";
    case DependencyStatus::UnavailableReportFolder: return "UnavailableReportFolder";
    default: return "UnavailableOther";
    }
}

// The data folder must take a new file, and the report folder must exist (it is made here).
CloudServices::DependencyStatus CloudServices::CheckDependencies()
{
    // A replacement check decides alone; the folders are then not touched.
    if (s_DependencyCheck) return s_DependencyCheck();
    const std::filesystem::path data = eng::DataFolder::Get();
    const std::filesystem::path probe = data / ".cloud-services-probe";
    {
        // The inner block closes the probe file before it is removed. The flush forces the bytes
        // out, so a full disk is noticed as well as a folder that cannot be written.
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        out << "probe";
        out.flush();
        if (!out) return DependencyStatus::UnavailableDataFolder;
    }
    std::error_code ec;
    std::filesystem::remove(probe, ec);
    // The error code is not examined, because the folder may already exist; the is_directory test
    // that follows gives the verdict.
    std::filesystem::create_directories(data / CrashReporter::FOLDER, ec);
    if (!std::filesystem::is_directory(data / CrashReporter::FOLDER, ec)) return DependencyStatus::UnavailableReportFolder;
    return DependencyStatus::Available;
}

void CloudServices::Init(std::function<void(bool)> OnComplete)
{
    // A call made while starting or after a successful start is ignored, and its OnComplete is
    // dropped without being called.
    if (m_Started || m_Starting) return;
    m_Starting = true;
    m_OnComplete = std::move(OnComplete);
    m_AnswerPending = true;
}

void CloudServices::Update()
{
    if (!m_AnswerPending) return;
    // Cleared before the work so that one Init leads to one check. If the callback calls Init
    // again after a failure, the flag is set anew and the next Update takes it up.
    m_AnswerPending = false;
    try {
        // If the check throws, m_DependencyStatus keeps its previous value, which is
        // UnavailableOther on a first attempt.
        m_DependencyStatus = CheckDependencies();
    } catch (const std::exception& e) {
        eng::Log::Error("CloudServices: resolving the dependencies failed: ", e.what());
        Finish(false);
        return;
    }
    if (m_DependencyStatus != DependencyStatus::Available) {
        eng::Log::Error("CloudServices: resolving the dependencies failed: ", StatusName(m_DependencyStatus));
        Finish(false);
        return;
    }
    // Outside the try block, so an exception from starting the services is not reported as a
    // failed dependency.
    StartServices();
    Finish(true);
    // Comes last, so that the crash reporter is installed and the callback has been answered
    // before the exception leaves Update.
    if (s_CrashAfterStart) {
        eng::Log::Warning("CloudServices: crashing on purpose (--crash-test)");
        ThrowUncaughtException();
    }
}

void CloudServices::Finish(bool started)
{
    // The flags are final before the callback runs: IsInit already gives the result, and Init is
    // accepted again after a failure.
    m_Started = started;
    m_Starting = false;
    // The callback may start the services again; it gets a clean slate.
    std::function<void(bool)> done = std::move(m_OnComplete);
    m_OnComplete = nullptr;
    if (done) done(started);
}

std::string CloudServices::InstallationUserId()
{
    // A random id of this installation stands in for a device identifier: nothing about the
    // machine itself goes into the events.
    std::string id = DataHelper::GetString(Analytics::USER_ID_PREF);
    // The id is created only when none is stored, so later starts find the same one and events can
    // be grouped by installation.
    if (id.empty()) {
        id = Analytics::NewId();
        DataHelper::SetString(Analytics::USER_ID_PREF, id);
    }
    return id;
}

void CloudServices::StartServices()
{
    const std::filesystem::path data = eng::DataFolder::Get();

    // The folder and the user id are set before any event is logged from here, and setting the
    // folder also clears an earlier write failure.
    Analytics::SetFolder(data);
    Analytics::SetCollectionEnabled(true);
    Analytics::SetUserId(InstallationUserId());
    Analytics::SetSessionTimeout(SESSION_TIMEOUT_SECONDS);
    Analytics::SetUploadAddress(ServiceLinks::Get().analyticsUploadAddress);

    // Existing reports are collected before Install sets up the reporter for this run.
    for (const auto& report : CrashReporter::TakeUnmentionedReports(data))
        eng::Log::Warning("CloudServices: a crash report was found: ", report.string());
    CrashReporter::Install(data, INKFROG_GAME_VERSION);

    eng::Log::Info("CloudServices: ", UNAVAILABLE, " (topic \"", topic, "\" not subscribed)");
    // The push operations are not attempted; they are reported as faulted at once, and the result
    // does not affect whether the start succeeds.
    LogTaskCompletion(TaskStatus::Faulted, "SubscribeAsync", {UNAVAILABLE});
    LogTaskCompletion(TaskStatus::Faulted, "RequestPermissionAsync", {UNAVAILABLE});
}

// ---- Analytics -----------------------------------------------------------------------------------

void CloudServices::LogEvent(const std::string& name) { Analytics::LogEvent(name); }
void CloudServices::LogEvent(const std::string& name, const std::string& parameterName, std::int64_t parameterValue)
{
    // The overloads differ in the variant alternative they fill, and that decides the "type"
    // stored with the value: this one gives "int64", the next "int32".
    Analytics::LogEvent(name, {{parameterName, parameterValue}});
}
void CloudServices::LogEvent(const std::string& name, const std::string& parameterName, std::int32_t parameterValue)
{
    Analytics::LogEvent(name, {{parameterName, parameterValue}});
}
void CloudServices::LogEvent(const std::string& name, const std::string& parameterName, const std::string& parameterValue)
{
    Analytics::LogEvent(name, {{parameterName, parameterValue}});
}
void CloudServices::LogEvent(const std::string& name, const std::string& parameterName, const char* parameterValue)
{
    // Builds a std::string from the pointer, so parameterValue must not be null.
    LogEvent(name, parameterName, std::string(parameterValue));
}
void CloudServices::LogEvent(const std::string& name, const std::string& parameterName, double parameterValue)
{
    Analytics::LogEvent(name, {{parameterName, parameterValue}});
}
void CloudServices::LogEvent(const std::string& name, const std::vector<Analytics::Parameter>& parameters)
{
    Analytics::LogEvent(name, parameters);
}
void CloudServices::AnalyticsLogin() { Analytics::LogEvent("login"); }
void CloudServices::AnalyticsAppOpen() { Analytics::LogEvent("app_open"); }
void CloudServices::AnalyticSceneOpen(const std::string& sceneName) { LogEvent("OpenScene", "scene_name", sceneName); }
void CloudServices::AnalyticsScore(std::int64_t score) { LogEvent("post_score", "score", score); }
void CloudServices::AnalyticsLevelUp(std::int64_t level, const std::string& parameterCharacter)
{
    // AnalyticsLevelUp(4, "frog") stores two parameters: level as int64 with the value 4, and
    // character as string with the value "frog".
    Analytics::LogEvent("level_up", {{"level", level}, {"character", parameterCharacter}});
}
void CloudServices::ResetAnalyticsData() { Analytics::ResetData(); }

// ---- Crash reports -------------------------------------------------------------------------------

void CloudServices::WriteCustomLog(const std::string& s) { CrashReporter::WriteLog(s); }
void CloudServices::SetCustomKey(const std::string& key, const std::string& value) { CrashReporter::SetCustomKey(key, value); }
void CloudServices::SetUserIdCrashlytic(const std::string& id) { CrashReporter::SetUserId(id); }

void CloudServices::LogCaughtException()
{
    try {
        // Really thrown and caught, so the report text comes from a live exception:
        // "InvalidOperationError: This exception should be caught".
        throw InvalidOperationError("This exception should be caught");
    } catch (const InvalidOperationError& e) {
        CrashReporter::WriteNonFatal(std::string("InvalidOperationError: ") + e.what());
    }
}

void CloudServices::ThrowUncaughtException() { throw InvalidOperationError("Uncaught exception created from UI."); }

// ---- Push messages -------------------------------------------------------------------------------

void CloudServices::OnMessageReceived(const std::string& sender, const PushMessage& e)
{
    (void)sender;
    eng::Log::Debug("Received a new message");
    // The notification fields count only when the message says it has one; empty fields are
    // skipped here and below.
    if (e.hasNotification) {
        if (!e.notification.title.empty()) eng::Log::Debug("title: ", e.notification.title);
        if (!e.notification.body.empty()) eng::Log::Debug("body: ", e.notification.body);
        if (!e.notification.icon.empty()) eng::Log::Debug("icon: ", e.notification.icon);
    }
    if (!e.from.empty()) eng::Log::Debug("from: ", e.from);
    if (!e.link.empty()) eng::Log::Debug("link: ", e.link);
    if (!e.data.empty()) {
        eng::Log::Debug("data:");
        // The data is a list of pairs, so entries are logged in their given order and repeated
        // keys all appear.
        for (const auto& [key, value] : e.data) eng::Log::Debug("  ", key, ": ", value);
    }
}

void CloudServices::OnTokenReceived(const std::string& sender, const std::string& token)
{
    (void)sender;
    (void)token; // a registration token is a credential: it never goes into the log
    eng::Log::Debug("Received Registration Token");
}

bool CloudServices::LogTaskCompletion(TaskStatus status, const std::string& operation, const std::vector<std::string>& errors)
{
    switch (status) {
    case TaskStatus::Canceled: eng::Log::Debug(operation, " canceled."); return false;
    case TaskStatus::Faulted:
        eng::Log::Debug(operation, " encountered an error.");
        for (const std::string& error : errors) eng::Log::Debug("Error.Unavailable: ", error);
        return false;
    case TaskStatus::Completed: eng::Log::Debug(operation, " completed"); return true;
    // Running ends up here: nothing is logged, and false means not completed rather than failed.
    default: return false;
    }
}
