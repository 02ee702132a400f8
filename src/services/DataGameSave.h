#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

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
    // None when `json` is not an object of this shape. Members that are missing keep their
    // defaults, so files written by older versions still load.
    static std::optional<DataGameModel> FromJson(const nlohmann::json& json);

    bool operator==(const DataGameModel&) const = default;
};

// The save file and its in-memory model. Users read and change `data` directly and the
// start-up object calls SaveToLocal when the game quits, loses focus or is paused.
class DataGameSave {
public:
    static constexpr const char* SAVE_FILE_NAME = "datagame";

    static inline DataGameModel data;
    static inline bool isInit = false;

    // Once per run: loads the save file, or creates it at once with a new model.
    static void CheckInit();
    static void LoadLocalProfileOrCreateNewIfNotExist();
    // Loads the save file into `data`; an empty or unreadable file logs "Error" and gives a new
    // model (the file itself stays as it is until the next save).
    static void LoadLocalUserData();
    // Writes `data` (replacing the file atomically), then stamps `data.lastLogin` with now, so
    // the stamp reaches the file with the next save. False (logged) when the file was not written.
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
