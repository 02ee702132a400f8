#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The game's analytics, kept on this machine: every event is one JSON line appended to
// <data folder>/analytics.jsonl:
//
//   {"event":"level_up","time":1798230000,"session":"3f9a...","user":"b41c...",
//    "params":[{"name":"level","type":"int32","value":4},{"name":"character","type":"string","value":"frog"}]}
//
// The file is rotated at MAX_FILE_BYTES (the full one becomes analytics.1.jsonl, replacing the
// older one). A play session ends after the session timeout without events; the next event opens
// a new session id. Nothing leaves the machine: an upload address (a setting) is only noted, the
// sending comes with the network services. A folder that cannot be written is logged once and
// the events after it are dropped quietly.
class Analytics {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";
    static constexpr const char* ROTATED_FILE_NAME = "analytics.1.jsonl";
    static constexpr std::uintmax_t MAX_FILE_BYTES = 1024 * 1024;
    static constexpr const char* USER_ID_PREF = "analytics_user_id";

    using Value = std::variant<std::int64_t, std::int32_t, std::string, double>;
    struct Parameter {
        std::string name;
        Value value;
    };
    using Clock = std::function<std::time_t()>; // seconds since 1970

    // Collection is off until enabled.
    static void SetCollectionEnabled(bool enabled);
    static bool collectionEnabled();
    static void SetUserId(std::string id);
    static const std::string& userId();
    static void SetSessionTimeout(std::time_t seconds);
    // Where events would be sent; empty: nowhere.
    static void SetUploadAddress(std::string address);

    static void LogEvent(std::string_view name, const std::vector<Parameter>& parameters = {});
    // Deletes the stored events and starts a new session.
    static void ResetData();

    // The current session id (a new one is made by the next event after a timeout).
    static const std::string& sessionId();

    // The data folder and the clock (both default to the real ones); tests set their own.
    static void SetFolder(std::filesystem::path folder);
    static void SetClock(Clock clock);
    // Back to a fresh state: collection off, no session, the failure forgotten.
    static void ResetForTests();

    // One event as its JSON line (without the newline).
    static std::string FormatLine(std::string_view name, const std::vector<Parameter>& parameters, std::time_t time,
                                  const std::string& session, const std::string& user);
    // A new random id of 32 hexadecimal digits.
    static std::string NewId();
};
