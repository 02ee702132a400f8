/*
 * Turns events into JSON lines and appends them to a file in the data folder. All settings and
 * session data sit in one State object reached through S(). LogEvent is the main path: it drops
 * the event if collection is off or an earlier write failed, renews the session if needed, formats
 * the line, rotates a full file and appends. Collection has to be enabled first, and the user id
 * set before the first event that should carry it.
 */
#include "services/Analytics.h"

#include <fstream>
#include <random>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "platform/storage/DataFolder.h"

namespace {

struct State {
    bool enabled = false;
    std::string user;
    std::time_t sessionTimeout = 30 * 60; // seconds
    std::string session;
    std::time_t lastEvent = 0;
    std::string uploadAddress;
    bool uploadNoted = false;
    bool failed = false; // the folder could not be written: quiet from then on
    std::filesystem::path folder;
    Analytics::Clock clock;
};

State& S()
{
    // Built on first use, so calls made while other static objects are being constructed also find
    // a valid state.
    static State state;
    return state;
}

std::filesystem::path Folder() { return S().folder.empty() ? eng::DataFolder::Get() : S().folder; }
std::time_t Now() { return S().clock ? S().clock() : std::time(nullptr); }

const char* TypeName(const Analytics::Value& value)
{
    // The cases follow the order of the alternatives in Analytics::Value; reordering the variant
    // without changing them would mislabel the stored types.
    switch (value.index()) {
    case 0: return "int64";
    case 1: return "int32";
    case 2: return "string";
    default: return "double";
    }
}

void Fail(const std::string& why)
{
    // Only the first failure is logged. The flag also makes LogEvent return early until SetFolder,
    // ResetData or ResetForTests clears it.
    if (S().failed) return;
    S().failed = true;
    eng::Log::Error("Analytics: ", why, "; the events of this run are not kept");
}

// The full file becomes the rotated one; a failure here is not fatal, the append tells.
void RotateIfFull(const std::filesystem::path& file, std::size_t incoming)
{
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(file, ec);
    // A missing file sets ec and needs no rotation. The limit is 1048576 bytes: with 1048500 in
    // the file, a line of 76 still fits exactly, while one of 77 causes a rotation first.
    if (ec || size + incoming <= Analytics::MAX_FILE_BYTES) return;
    std::filesystem::rename(file, file.parent_path() / Analytics::ROTATED_FILE_NAME, ec);
}

} // namespace

void Analytics::SetCollectionEnabled(bool enabled) { S().enabled = enabled; }
bool Analytics::collectionEnabled() { return S().enabled; }
void Analytics::SetUserId(std::string id) { S().user = std::move(id); }
const std::string& Analytics::userId() { return S().user; }
void Analytics::SetSessionTimeout(std::time_t seconds) { S().sessionTimeout = seconds; }
void Analytics::SetUploadAddress(std::string address)
{
    S().uploadAddress = std::move(address);
    // A changed address is noted again by the next event that is logged.
    S().uploadNoted = false;
}
const std::string& Analytics::sessionId() { return S().session; }
void Analytics::SetFolder(std::filesystem::path folder)
{
    // A new folder gets a new chance after a failure in the old one.
    S().folder = std::move(folder);
    S().failed = false;
}
void Analytics::SetClock(Clock clock) { S().clock = std::move(clock); }
void Analytics::ResetForTests() { S() = State{}; }

std::string Analytics::NewId()
{
    static std::random_device device;
    static std::mt19937_64 bits(device());
    static const char* HEX = "0123456789abcdef";
    std::string id;
    // The low four bits pick one of the 16 digits, so 32 digits carry 128 bits.
    for (int i = 0; i < 32; ++i) id += HEX[bits() & 15];
    return id;
}

std::string Analytics::FormatLine(std::string_view name, const std::vector<Parameter>& parameters, std::time_t time,
                                  const std::string& session, const std::string& user)
{
    // The ordered type keeps the keys in the order they are added here; the plain json type would
    // sort them by name.
    nlohmann::ordered_json line;
    line["event"] = std::string(name);
    line["time"] = static_cast<std::int64_t>(time);
    line["session"] = session;
    line["user"] = user;
    nlohmann::ordered_json params = nlohmann::ordered_json::array();
    for (const Parameter& p : parameters) {
        nlohmann::ordered_json entry;
        entry["name"] = p.name;
        entry["type"] = TypeName(p.value);
        std::visit([&](const auto& v) { entry["value"] = v; }, p.value);
        params.push_back(std::move(entry));
    }
    line["params"] = std::move(params);
    // Text that is not UTF-8 is replaced rather than making the whole line fail.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void Analytics::LogEvent(std::string_view name, const std::vector<Parameter>& parameters)
{
    State& s = S();
    if (!s.enabled || s.failed) return;
    const std::time_t now = Now();
    // With the default of 1800 seconds, a gap of exactly 1800 keeps the session and 1801 opens a
    // new one. Dropped events do not get here and so do not prolong a session.
    if (s.session.empty() || now - s.lastEvent > s.sessionTimeout) s.session = NewId();
    s.lastEvent = now;
    if (!s.uploadAddress.empty() && !s.uploadNoted) {
        s.uploadNoted = true;
        eng::Log::Info("Analytics: an upload address is set; sending is not part of this build, events stay here");
    }

    std::string line = FormatLine(name, parameters, now, s.session, s.user) + "\n";
    std::filesystem::path file = Folder() / FILE_NAME;
    RotateIfFull(file, line.size());
    std::ofstream out(file, std::ios::binary | std::ios::app);
    if (!out) return Fail("cannot open " + file.string());
    out << line;
    // Flushing brings a write error to light now, so that the check below can see it.
    out.flush();
    if (!out) Fail("cannot write " + file.string() + " (is the disk full?)");
}

void Analytics::ResetData()
{
    std::error_code ec;
    std::filesystem::remove(Folder() / FILE_NAME, ec);
    std::filesystem::remove(Folder() / ROTATED_FILE_NAME, ec);
    // An empty session makes the next event create a new id. The user id and the collection switch
    // are left as they are.
    S().session.clear();
    S().failed = false;
}
