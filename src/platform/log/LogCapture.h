#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log/Log.h"

namespace eng {

// Collects the log lines written while it exists (those that pass the minimum level).
// Meant for tests that check what a module reports.
class LogCapture {
public:
    struct Line {
        Log::Level level;
        std::string message;
    };

    LogCapture()
    {
        m_Id = Log::AddSink([this](Log::Level level, std::string_view message) {
            std::lock_guard lock(m_Mutex);
            m_Lines.push_back({level, std::string(message)});
        });
    }
    ~LogCapture() { Log::RemoveSink(m_Id); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const
    {
        std::lock_guard lock(m_Mutex);
        return m_Lines;
    }

    // A line of exactly this level whose message contains `text`.
    bool Contains(Log::Level level, std::string_view text) const
    {
        std::lock_guard lock(m_Mutex);
        for (const Line& line : m_Lines)
            if (line.level == level && line.message.find(text) != std::string::npos)
                return true;
        return false;
    }

    std::size_t Count(Log::Level level) const
    {
        std::lock_guard lock(m_Mutex);
        std::size_t n = 0;
        for (const Line& line : m_Lines)
            n += line.level == level;
        return n;
    }

private:
    mutable std::mutex m_Mutex;
    std::vector<Line> m_Lines;
    Log::SinkId m_Id = 0;
};

} // namespace eng
