#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string_view>
#include <type_traits>

namespace eng {

// The game's log. Every line goes to stderr ("[I] message"), to the log file once one is open
// (with a timestamp per line) and to every registered sink. Lines below the minimum level are
// dropped before any text is built, so a filtered Debug line costs one atomic load.
//
//   eng::Log::Info("spawned ", count, " drops");
//
// Writes are serialised by a mutex, so two threads never interleave inside a line.
class Log {
public:
    enum class Level { Debug = 0, Info = 1, Warning = 2, Error = 3 };
    using Sink = std::function<void(Level, std::string_view)>;
    using SinkId = int;

    static void Debug(std::string_view message) { Write(Level::Debug, message); }
    static void Info(std::string_view message) { Write(Level::Info, message); }
    static void Warning(std::string_view message) { Write(Level::Warning, message); }
    static void Error(std::string_view message) { Write(Level::Error, message); }

    // Several streamable pieces, concatenated without separators.
    template <class... Args> static void Debug(const Args&... args) { Write(Level::Debug, args...); }
    template <class... Args> static void Info(const Args&... args) { Write(Level::Info, args...); }
    template <class... Args> static void Warning(const Args&... args) { Write(Level::Warning, args...); }
    template <class... Args> static void Error(const Args&... args) { Write(Level::Error, args...); }

    template <class... Args>
    static void Write(Level level, const Args&... args)
    {
        if (!IsEnabled(level))
            return;
        if constexpr (sizeof...(Args) == 1 && (std::is_convertible_v<const Args&, std::string_view> && ...)) {
            Emit(level, std::string_view(args...));
        } else {
            std::ostringstream line;
            (line << ... << args);
            Emit(level, line.str());
        }
    }

    static bool IsEnabled(Level level)
    {
        return static_cast<int>(level) >= s_MinLevel.load(std::memory_order_relaxed);
    }
    static void SetMinLevel(Level level) { s_MinLevel.store(static_cast<int>(level), std::memory_order_relaxed); }
    static Level MinLevel() { return static_cast<Level>(s_MinLevel.load(std::memory_order_relaxed)); }

    // Appends every following line to `path` (created if missing). Returns false, and logs why,
    // when the file cannot be opened; the previous file, if any, is closed either way.
    static bool OpenFile(const std::filesystem::path& path);
    static void CloseFile();

    // Lines still go to the sinks and the file when stderr is switched off (tests keep their output quiet).
    static void SetStderrEnabled(bool enabled);

    // Sinks receive the bare message (no prefix, no timestamp), on the thread that logged it.
    static SinkId AddSink(Sink sink);
    static void RemoveSink(SinkId id);

    // "[D]", "[I]", "[W]", "[E]".
    static std::string_view Prefix(Level level);

private:
    static void Emit(Level level, std::string_view message);

    static inline std::atomic<int> s_MinLevel{static_cast<int>(Level::Info)};
};

} // namespace eng
