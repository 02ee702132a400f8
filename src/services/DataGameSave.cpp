#include "services/DataGameSave.h"

#include <cmath>
#include <ctime>
#include <limits>
#include <utility>

#include "platform/log/Log.h"
#include "services/FileHelper.h"

namespace {

using nlohmann::json;

// The save file is not protected; the password is kept only to mirror the file helpers' calls.
constexpr std::string_view SAVE_FILE_PASSWORD = "";

std::optional<std::string> OptionalText(const json& object, const char* name, bool& ok)
{
    auto it = object.find(name);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string()) {
        ok = false;
        return std::nullopt;
    }
    return it->get<std::string>();
}

void ReadFloat(const json& object, const char* name, float& out, bool& ok)
{
    auto it = object.find(name);
    if (it == object.end())
        return;
    if (!it->is_number()) {
        ok = false;
        return;
    }
    double value = it->get<double>();
    if (!(std::abs(value) <= std::numeric_limits<float>::max())) {
        ok = false;
        return;
    }
    out = static_cast<float>(value);
}

template <class Int>
void ReadInt(const json& object, const char* name, Int& out, bool& ok)
{
    auto it = object.find(name);
    if (it == object.end())
        return;
    if (!it->is_number_integer()) {
        ok = false;
        return;
    }
    if (it->is_number_unsigned()) {
        auto value = it->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
            ok = false;
            return;
        }
        out = static_cast<Int>(value);
        return;
    }
    auto value = it->get<std::int64_t>();
    if (value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max()) {
        ok = false;
        return;
    }
    out = static_cast<Int>(value);
}

nlohmann::ordered_json TextOrNull(const std::optional<std::string>& text)
{
    return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}

} // namespace

DateLogin DateLogin::FromTime(std::chrono::system_clock::time_point moment)
{
    using namespace std::chrono;
    std::time_t seconds = system_clock::to_time_t(time_point_cast<std::chrono::seconds>(moment));
    std::tm local{};
    localtime_r(&seconds, &local);

    DateLogin date;
    date.dayLogin = local.tm_mday;
    date.monthLogin = local.tm_mon + 1;
    date.yearLogin = local.tm_year + 1900;
    year_month_day day{year{date.yearLogin}, month{static_cast<unsigned>(date.monthLogin)},
                       std::chrono::day{static_cast<unsigned>(date.dayLogin)}};
    auto daysSinceYearOne = (sys_days(day) - sys_days(year{1} / January / 1)).count();
    date.Timeoff = static_cast<std::int64_t>(daysSinceYearOne) * 86400 + local.tm_hour * 3600 + local.tm_min * 60
        + local.tm_sec;
    return date;
}

nlohmann::ordered_json DataGameModel::ToJson() const
{
    nlohmann::ordered_json out;
    out["username"] = username;
    out["musicVolume"] = musicVolume;
    out["soundVolume"] = soundVolume;
    if (lastLogin) {
        nlohmann::ordered_json date;
        date["dayLogin"] = lastLogin->dayLogin;
        date["monthLogin"] = lastLogin->monthLogin;
        date["yearLogin"] = lastLogin->yearLogin;
        date["Timeoff"] = lastLogin->Timeoff;
        out["lastLogin"] = std::move(date);
    } else {
        out["lastLogin"] = nullptr;
    }
    out["playFabLoginCustomID"] = TextOrNull(playFabLoginCustomID);
    out["playFabToken"] = TextOrNull(playFabToken);
    return out;
}

std::optional<DataGameModel> DataGameModel::FromJson(const nlohmann::json& in)
{
    if (!in.is_object())
        return std::nullopt;
    bool ok = true;
    DataGameModel model;
    model.username = OptionalText(in, "username", ok).value_or("");
    ReadFloat(in, "musicVolume", model.musicVolume, ok);
    ReadFloat(in, "soundVolume", model.soundVolume, ok);
    if (auto it = in.find("lastLogin"); it != in.end() && !it->is_null()) {
        if (!it->is_object())
            return std::nullopt;
        DateLogin date;
        ReadInt(*it, "dayLogin", date.dayLogin, ok);
        ReadInt(*it, "monthLogin", date.monthLogin, ok);
        ReadInt(*it, "yearLogin", date.yearLogin, ok);
        ReadInt(*it, "Timeoff", date.Timeoff, ok);
        model.lastLogin = date;
    }
    model.playFabLoginCustomID = OptionalText(in, "playFabLoginCustomID", ok);
    model.playFabToken = OptionalText(in, "playFabToken", ok);
    if (!ok)
        return std::nullopt;
    return model;
}

void DataGameSave::CheckInit()
{
    if (isInit)
        return;
    // Set first: creating the file saves, and saving checks the initialisation again.
    isInit = true;
    LoadLocalProfileOrCreateNewIfNotExist();
}

void DataGameSave::LoadLocalProfileOrCreateNewIfNotExist()
{
    std::error_code ec;
    if (std::filesystem::exists(GetLocalFilePath(), ec)) {
        LoadLocalUserData();
    } else {
        data = DataGameModel{};
        SaveToLocal();
    }
}

void DataGameSave::LoadLocalUserData()
{
    std::string path = GetLocalFilePath();
    auto text = FileHelper::LoadFileWithPassword(path, SAVE_FILE_PASSWORD, true);
    if (text && !text->empty()) {
        json parsed = json::parse(*text, nullptr, /*allow_exceptions=*/false);
        if (auto model = DataGameModel::FromJson(parsed)) {
            data = std::move(*model);
            return;
        }
    }
    eng::Log::Error("Error");
    eng::Log::Warning("DataGameSave: the save file ", path, " is empty or unreadable; starting from a new model");
    data = DataGameModel{};
}

bool DataGameSave::SaveToLocal()
{
    std::string text = GetJson();
    bool written = FileHelper::SaveFileWithPassword(text, GetLocalFilePath(), SAVE_FILE_PASSWORD, true);
    data.lastLogin = DateLogin::FromTime(Now());
    return written;
}

bool DataGameSave::ClearData()
{
    data = DataGameModel{};
    FileHelper::DeleteFile(GetLocalFilePath(), true);
    return SaveToLocal();
}

std::string DataGameSave::GetLocalFilePath()
{
    return FileHelper::GetWritablePath(SAVE_FILE_NAME);
}

std::string DataGameSave::GetJson()
{
    CheckInit();
    // A name with broken UTF-8 is written with replacement characters rather than failing the save.
    return data.ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void DataGameSave::SetClockForTests(Clock clock)
{
    s_Clock = std::move(clock);
}

void DataGameSave::ResetForTests()
{
    data = DataGameModel{};
    isInit = false;
    s_Clock = nullptr;
}

std::chrono::system_clock::time_point DataGameSave::Now()
{
    return s_Clock ? s_Clock() : std::chrono::system_clock::now();
}
