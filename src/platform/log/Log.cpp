#include "platform/log/Log.h"

#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <sys/time.h>

namespace eng {

namespace {

struct SinkEntry {
    Log::SinkId id;
    Log::Sink sink;
};
using SinkList = std::vector<SinkEntry>;

// All mutable log state lives behind one function-local static, so logging from another
// module's static initialiser is safe.
struct LogState {
    // Recursive: a sink may itself log (its line is then delivered while the outer one is).
    std::recursive_mutex mutex;
    std::FILE* file = nullptr;
    bool stderrEnabled = true;
    Log::SinkId nextSinkId = 1;
    // Replaced, never edited in place, so a line being delivered keeps a stable list even when a
    // sink adds or removes sinks.
    std::shared_ptr<const SinkList> sinks = std::make_shared<SinkList>();

    ~LogState()
    {
        if (file)
            std::fclose(file);
    }
};

LogState& State()
{
    static LogState state;
    return state;
}

// "2024-05-01 13:04:05.120", local time.
std::string Timestamp()
{
    timeval now{};
    gettimeofday(&now, nullptr);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    char buffer[40];
    std::size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    std::snprintf(buffer + n, sizeof buffer - n, ".%03d", static_cast<int>(now.tv_usec / 1000));
    return buffer;
}

void WriteLine(std::FILE* out, std::string_view head, std::string_view message)
{
    std::string line;
    line.reserve(head.size() + message.size() + 1);
    line.append(head).append(message).push_back('\n');
    std::fwrite(line.data(), 1, line.size(), out);
}

} // namespace

std::string_view Log::Prefix(Level level)
{
    switch (level) {
    case Level::Debug: return "[D]";
    case Level::Info: return "[I]";
    case Level::Warning: return "[W]";
    case Level::Error: return "[E]";
    }
    return "[?]";
}

void Log::Emit(Level level, std::string_view message)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::string head(Prefix(level));
    head.push_back(' ');
    if (state.stderrEnabled)
        WriteLine(stderr, head, message);
    if (state.file) {
        WriteLine(state.file, Timestamp() + " " + head, message);
        // Flushed per line: the last lines before a crash are the ones that matter.
        std::fflush(state.file);
    }
    std::shared_ptr<const SinkList> sinks = state.sinks;
    for (const SinkEntry& entry : *sinks)
        entry.sink(level, message);
}

bool Log::OpenFile(const std::filesystem::path& path)
{
    LogState& state = State();
    bool opened = false;
    {
        std::lock_guard lock(state.mutex);
        if (state.file)
            std::fclose(state.file);
        state.file = std::fopen(path.c_str(), "a");
        opened = state.file != nullptr;
    }
    if (!opened) {
        Error("Log: cannot open log file ", path.string());
        return false;
    }
    return true;
}

void Log::CloseFile()
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.file) {
        std::fclose(state.file);
        state.file = nullptr;
    }
}

void Log::SetStderrEnabled(bool enabled)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.stderrEnabled = enabled;
}

Log::SinkId Log::AddSink(Sink sink)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    auto next = std::make_shared<SinkList>(*state.sinks);
    SinkId id = state.nextSinkId++;
    next->push_back({id, std::move(sink)});
    state.sinks = std::move(next);
    return id;
}

void Log::RemoveSink(SinkId id)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    auto next = std::make_shared<SinkList>();
    for (const SinkEntry& entry : *state.sinks)
        if (entry.id != id)
            next->push_back(entry);
    state.sinks = std::move(next);
}

} // namespace eng
