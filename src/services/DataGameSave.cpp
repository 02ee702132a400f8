/*
 * Loads the player's local data from a JSON file, keeps it in the shared `data` model and writes
 * it back. The first GetJson call, which each save makes, runs CheckInit, and that either loads
 * the existing file or creates one from a default model. Loading is forgiving: a bad member falls
 * back to its default or is clamped and is noted in a Problems list, while a file that cannot be
 * used as a whole is moved aside. Changes made to `data` before CheckInit has run are lost,
 * because loading replaces the whole model.
 */
#include "services/DataGameSave.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <limits>
#include <utility>
#include <vector>

#include "platform/log/Log.h"
#include "platform/storage/WriteFailure.h"
#include "services/FileHelper.h"
#include "services/SaveNotice.h"

namespace {

using nlohmann::json;

// The save file is not protected; the password is kept only to mirror the file helpers' calls.
constexpr std::string_view SAVE_FILE_PASSWORD = "";

// What was wrong with the members of a save file, one entry per member, for the log.
using Problems = std::vector<std::string>;

// The library uses one name for whole and fractional numbers, so 2.5 in a whole-number member is
// reported as "number, not a whole number".
const char* KindName(const json& value)
{
    return value.type_name();
}

void WrongKind(Problems& problems, std::string_view name, const json& value, std::string_view wanted)
{
    problems.push_back(std::string(name) + " is " + KindName(value) + ", not " + std::string(wanted));
}

// Missing and null both mean "no text" and are not problems; a value of another kind is reported
// and then treated as absent.
std::optional<std::string> OptionalText(const json& object, const char* name, Problems& problems)
{
    auto it = object.find(name);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string()) {
        WrongKind(problems, name, *it, "a text");
        return std::nullopt;
    }
    return it->get<std::string>();
}

// A volume outside 0..1 is kept to the nearest end.
void ReadVolume(const json& object, const char* name, float& out, Problems& problems)
{
    // A missing volume leaves `out` at the default the caller's model already has, without a
    // problem. An explicit null is not a number and is reported.
    auto it = object.find(name);
    if (it == object.end())
        return;
    if (!it->is_number()) {
        WrongKind(problems, name, *it, "a number");
        return;
    }
    double value = it->get<double>();
    // For example, 1.5 becomes 1 and -0.2 becomes 0, each with an entry in `problems`; a value
    // inside the range passes unchanged.
    double kept = std::clamp(value, 0.0, 1.0);
    if (kept != value)
        problems.push_back(std::string(name) + " " + it->dump() + " is outside 0..1; kept as " + std::to_string(kept));
    out = static_cast<float>(kept);
}

// Returns false only for a value that is present but unusable. A missing member returns true and
// leaves `out` alone, so the caller's default stands. 2.0 is refused as well, since the parser
// stores it as a floating-point number.
template <class Int>
bool ReadInt(const json& object, const char* name, Int& out, Problems& problems)
{
    auto it = object.find(name);
    if (it == object.end())
        return true;
    if (!it->is_number_integer()) {
        WrongKind(problems, name, *it, "a whole number");
        return false;
    }
    // The parser keeps non-negative numbers as unsigned and negative ones as signed, so each is
    // compared in its own type. Reading a number above the signed 64-bit maximum as signed would
    // turn it negative and could let it pass. For a 32-bit Int, 3000000000 takes the first branch
    // and is refused.
    bool fits = it->is_number_unsigned()
        ? it->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<Int>::max())
        : it->get<std::int64_t>() >= std::numeric_limits<Int>::min()
            && it->get<std::int64_t>() <= std::numeric_limits<Int>::max();
    if (!fits) {
        problems.push_back(std::string(name) + " " + it->dump() + " is out of range");
        return false;
    }
    out = it->is_number_unsigned() ? static_cast<Int>(it->get<std::uint64_t>()) : static_cast<Int>(it->get<std::int64_t>());
    return true;
}

// Seconds from 1 January of year 1 to 1 January of year 10000: the clock's whole range.
constexpr std::int64_t SECONDS_TO_YEAR_10000 = 315537897600;

bool IsRealDate(const DateLogin& date)
{
    using namespace std::chrono;
    // Checked before the chrono types are built, because those hold small values and an
    // out-of-range number could be stored as a different one.
    if (date.yearLogin < 1 || date.yearLogin > 9999 || date.monthLogin < 1 || date.monthLogin > 12 || date.dayLogin < 1
        || date.dayLogin > 31)
        return false;
    year_month_day day{year{date.yearLogin}, month{static_cast<unsigned>(date.monthLogin)},
                       std::chrono::day{static_cast<unsigned>(date.dayLogin)}};
    // ok() knows the length of each month: 30 February passes the range checks above but fails
    // here.
    return day.ok() && date.Timeoff >= 0 && date.Timeoff < SECONDS_TO_YEAR_10000;
}

// The login stamp, or none when it is missing or not a real moment.
std::optional<DateLogin> ReadDate(const json& object, Problems& problems)
{
    auto it = object.find("lastLogin");
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (!it->is_object()) {
        WrongKind(problems, "lastLogin", *it, "an object");
        return std::nullopt;
    }
    DateLogin date;
    // &= does not short-circuit, so all four members are read and each bad one reaches the log,
    // not just the first.
    bool read = ReadInt(*it, "dayLogin", date.dayLogin, problems);
    read &= ReadInt(*it, "monthLogin", date.monthLogin, problems);
    read &= ReadInt(*it, "yearLogin", date.yearLogin, problems);
    read &= ReadInt(*it, "Timeoff", date.Timeoff, problems);
    if (!read)
        return std::nullopt;
    // Members missing from the object still have their defaults here and are judged together with
    // those that were read.
    if (!IsRealDate(date)) {
        problems.push_back("lastLogin " + it->dump() + " is not a real date");
        return std::nullopt;
    }
    return date;
}

std::string Joined(const Problems& problems)
{
    std::string text;
    for (const std::string& problem : problems)
        text += (text.empty() ? "" : "; ") + problem;
    return text;
}

// ".broken-YYYYMMDD-HHMMSS", the suffix the stored settings give their broken files too.
std::string BrokenSuffix(std::chrono::system_clock::time_point now)
{
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, ".broken-%Y%m%d-%H%M%S", &local);
    return buffer;
}

// A free name beside `file` for a copy of it that could not be read.
std::filesystem::path AsideName(const std::filesystem::path& file, std::chrono::system_clock::time_point now)
{
    std::filesystem::path aside = file;
    // The suffix is exact only to the second, so a second file set aside within it needs a number:
    // ".broken-20240305-140709" is followed by ".broken-20240305-140709-1".
    aside += BrokenSuffix(now);
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(aside, ec); ++n) {
        aside = file;
        aside += BrokenSuffix(now) + "-" + std::to_string(n);
    }
    return aside;
}

enum class ReadOutcome { Text, Missing, TooLarge, Failed };

// At most `limit` bytes are read: a larger file is refused before it fills memory.
ReadOutcome ReadCapped(const std::filesystem::path& file, std::uintmax_t limit, std::string& text)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::error_code ec;
        // A file that exists but does not open is kept apart from one that is not there, as only
        // the first is logged as an error.
        return std::filesystem::exists(file, ec) ? ReadOutcome::Failed : ReadOutcome::Missing;
    }
    // One byte more than allowed is asked for, which reveals a larger file without trusting a size
    // query. With a limit of 100, a count of 101 means too large and 100 is still accepted.
    text.resize(static_cast<std::size_t>(limit) + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Reaching the end early sets the eof and fail bits on any file within the limit, so only
    // bad() is taken as a read error.
    if (in.bad())
        return ReadOutcome::Failed;
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text.size() > limit ? ReadOutcome::TooLarge : ReadOutcome::Text;
}

nlohmann::ordered_json TextOrNull(const std::optional<std::string>& text)
{
    return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}

} // namespace

// Uses local wall-clock time for both the date and Timeoff, so the same moment gives different
// values in different time zones.
DateLogin DateLogin::FromTime(std::chrono::system_clock::time_point moment)
{
    using namespace std::chrono;
    std::time_t seconds = system_clock::to_time_t(time_point_cast<std::chrono::seconds>(moment));
    std::tm local{};
    localtime_r(&seconds, &local);

    DateLogin date;
    // tm counts months from 0 and years from 1900.
    date.dayLogin = local.tm_mday;
    date.monthLogin = local.tm_mon + 1;
    date.yearLogin = local.tm_year + 1900;
    year_month_day day{year{date.yearLogin}, month{static_cast<unsigned>(date.monthLogin)},
                       std::chrono::day{static_cast<unsigned>(date.dayLogin)}};
    auto daysSinceYearOne = (sys_days(day) - sys_days(year{1} / January / 1)).count();
    // Whole days since 1 January of year 1, plus the time of day, in seconds. Local midnight on 1
    // January 1970 is 719162 days, which gives 62135596800. The cast makes the product 64-bit, as
    // it does not fit in 32 bits.
    date.Timeoff = static_cast<std::int64_t>(daysSinceYearOne) * 86400 + local.tm_hour * 3600 + local.tm_min * 60
        + local.tm_sec;
    return date;
}

// ordered_json keeps the members in the order they are added here, where plain json would sort
// them by name. Absent optionals are written as null, which FromJson reads back as absent.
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

// Fails only when the top level is not an object; otherwise a model is returned however many
// members were bad. Members it does not know are ignored, so the next save drops them. `problems`
// may be null, and is left untouched on failure.
std::optional<DataGameModel> DataGameModel::FromJson(const nlohmann::json& in, std::vector<std::string>* problems)
{
    if (!in.is_object())
        return std::nullopt;
    Problems found;
    DataGameModel model;
    model.username = OptionalText(in, "username", found).value_or("");
    ReadVolume(in, "musicVolume", model.musicVolume, found);
    ReadVolume(in, "soundVolume", model.soundVolume, found);
    model.lastLogin = ReadDate(in, found);
    model.playFabLoginCustomID = OptionalText(in, "playFabLoginCustomID", found);
    model.playFabToken = OptionalText(in, "playFabToken", found);
    if (problems)
        *problems = std::move(found);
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
    // When the file is missing, SaveToLocal comes back into CheckInit through GetJson, finds
    // isInit set and writes the new model.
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
    const std::filesystem::path path = GetLocalFilePath();
    std::string text;
    std::string fault;
    // A case that returns has settled the model itself. One that breaks has set `fault` and goes
    // on to the code below the switch, which moves the file away and starts anew.
    switch (ReadCapped(path, MAX_FILE_BYTES, text)) {
    case ReadOutcome::Missing:
        data = DataGameModel{};
        return;
    case ReadOutcome::Failed:
        // Nothing is moved: the file may be fine and only unreadable for this run.
        eng::Log::Error("DataGameSave: cannot read ", path.string(), "; starting from a new model");
        data = DataGameModel{};
        return;
    case ReadOutcome::TooLarge:
        fault = "it is larger than " + std::to_string(MAX_FILE_BYTES) + " bytes";
        break;
    // This case declares variables without braces of its own, so it has to stay last: a label
    // after it would jump over their initialisation and not compile.
    case ReadOutcome::Text:
        if (text.empty()) {
            fault = "it is empty";
            break;
        }
        json parsed = json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (parsed.is_discarded()) {
            fault = "it is not JSON";
            break;
        }
        Problems problems;
        auto model = DataGameModel::FromJson(parsed, &problems);
        if (!model) {
            fault = std::string("it holds ") + KindName(parsed) + ", not an object";
            break;
        }
        data = std::move(*model);
        if (!problems.empty()) {
            // The members that read well are kept; a copy keeps the rest for whoever looks.
            std::filesystem::path aside = AsideName(path, Now());
            // Copied and not moved, since the file is still in use; the next save will write over
            // the bad members.
            std::error_code ec;
            std::filesystem::copy_file(path, aside, ec);
            eng::Log::Error("DataGameSave: ", path.string(), ": ", Joined(problems), "; those members take their defaults",
                            ec ? "" : " (a copy is in " + aside.string() + ")");
        }
        return;
    }
    std::filesystem::path aside = AsideName(path, Now());
    std::error_code ec;
    // Renaming keeps the unreadable content from being overwritten by the next save.
    std::filesystem::rename(path, aside, ec);
    if (ec)
        eng::Log::Error("DataGameSave: ", path.string(), " cannot be read (", fault, ") nor moved aside: ", ec.message(),
                        "; starting from a new model");
    else
        eng::Log::Error("DataGameSave: ", path.string(), " cannot be read (", fault, "); moved it to ", aside.string(),
                        " and started from a new model");
    data = DataGameModel{};
}

bool DataGameSave::SaveToLocal()
{
    // Must come first: on the first use this loads the model, and only then can the text hold the
    // stored data.
    std::string text = GetJson();
    const std::string path = GetLocalFilePath();
    bool written = FileHelper::SaveFileWithPassword(text, path, SAVE_FILE_PASSWORD, true);
    if (!written)
        SaveNotice::Report(eng::DescribeWriteFailure(path));
    // Set after the text was made, so this stamp reaches the file with the next save. It is set
    // even when the write failed.
    data.lastLogin = DateLogin::FromTime(Now());
    return written;
}

bool DataGameSave::ClearData()
{
    data = DataGameModel{};
    // Deleted before saving because SaveToLocal may run the first CheckInit, which would load the
    // old file back into `data` if it were still there.
    FileHelper::DeleteFile(GetLocalFilePath(), true);
    return SaveToLocal();
}

std::string DataGameSave::GetLocalFilePath()
{
    return FileHelper::GetWritablePath(SAVE_FILE_NAME);
}

std::string DataGameSave::GetJson()
{
    // Without this, a save made before any load would write default values over the player's file.
    CheckInit();
    // A name with broken UTF-8 is written with replacement characters rather than failing the save.
    return data.ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void DataGameSave::SetClockForTests(Clock clock)
{
    s_Clock = std::move(clock);
}

// The file on disk is left alone, so the next CheckInit loads it again. Dropping the clock makes
// Now use the system time.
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
