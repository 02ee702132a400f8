#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// The day the save file was last written before the current one.
struct DateLogin {
    std::int32_t dayLogin = 0;
    std::int32_t monthLogin = 0;
    std::int32_t yearLogin = 0;
    // Whole seconds from 1 January of year 1 to the moment, on the local wall clock (the same
    // clock as the date fields).
    std::int64_t Timeoff = 0;

    static DateLogin FromTime(std::chrono::system_clock::time_point moment);
    bool operator==(const DateLogin&) const = default;
};

// The sound settings and login stamp kept in the save file "datagame".
struct DataGameModel {
    std::string username;
    float musicVolume = 1.0f;
    float soundVolume = 1.0f;
    std::optional<DateLogin> lastLogin;
    // Carried for the online account; nothing in the game sets them.
    std::optional<std::string> playFabLoginCustomID;
    std::optional<std::string> playFabToken;

    // Members in the file's order; absent optionals are written as null.
    nlohmann::ordered_json ToJson() const;
    // None when `json` is not an object. Members that are missing keep their defaults, so files
    // written by older versions still load; a member of the wrong kind, out of range or not a
    // real date keeps its default too and is described in `problems`. Volumes outside 0..1 are
    // kept to the nearest end.
    static std::optional<DataGameModel> FromJson(const nlohmann::json& json,
                                                 std::vector<std::string>* problems = nullptr);

    bool operator==(const DataGameModel&) const = default;
};

// The save file and its in-memory model. Users read and change `data` directly and the
// start-up object calls SaveToLocal when the game quits, loses focus or is paused.
class DataGameSave {
public:
    static constexpr const char* SAVE_FILE_NAME = "datagame";
    // A save file is a few hundred bytes; a larger one than this is refused unread.
    static constexpr std::uintmax_t MAX_FILE_BYTES = 1024 * 1024;

    static inline DataGameModel data;
    static inline bool isInit = false;

    // Once per run: loads the save file, or creates it at once with a new model.
    static void CheckInit();
    static void LoadLocalProfileOrCreateNewIfNotExist();
    // Loads the save file into `data`. Members that read well are kept (what was wrong is
    // logged and a copy of the file kept as "datagame.broken-<time>"); a file that is empty, not
    // a JSON object or over MAX_FILE_BYTES is moved aside under that name and a new model used.
    static void LoadLocalUserData();
    // Writes `data` (replacing the file atomically), then stamps `data.lastLogin` with now, so
    // the stamp reaches the file with the next save. False (logged, and told to the player
    // through SaveNotice) when the file was not written.
    static bool SaveToLocal();
    // A new model, the file deleted and written again.
    static bool ClearData();
    static std::string GetLocalFilePath();
    // `data` as the save file's text (runs CheckInit first).
    static std::string GetJson();

    // Tests replace the clock to get fixed dates, and start each case from a clean state.
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static void SetClockForTests(Clock clock);
    static void ResetForTests();

private:
    static std::chrono::system_clock::time_point Now();
    static inline Clock s_Clock;
};
