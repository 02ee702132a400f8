#pragma once

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// A stand-in for a desktop program (xdg-open, ...) first on PATH while the object lives: it writes
// each argument it gets on a line of its record and ends with the status the script gives.
// Nothing of the real desktop is touched.
class FakeProgram {
public:
    // `body`: shell lines run after the arguments are recorded (e.g. "exit 4").
    FakeProgram(const std::filesystem::path& folder, const std::string& name, const std::string& body = "exit 0")
        : m_Record(folder / (name + ".args"))
    {
        std::filesystem::create_directories(folder);
        const std::filesystem::path script = folder / name;
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" << m_Record.string()
                              << "'\necho end >> '" << m_Record.string() << "'\n" << body << "\n";
        ::chmod(script.c_str(), 0755);
        if (const char* path = std::getenv("PATH")) m_OldPath = path;
        setenv("PATH", (folder.string() + ":" + m_OldPath.value_or("/usr/bin:/bin")).c_str(), 1);
    }
    ~FakeProgram()
    {
        if (m_OldPath) setenv("PATH", m_OldPath->c_str(), 1);
        else unsetenv("PATH");
    }
    FakeProgram(const FakeProgram&) = delete;
    FakeProgram& operator=(const FakeProgram&) = delete;

    // The argument lists of every run so far (waits up to 5 s for `runs` of them to finish).
    std::vector<std::vector<std::string>> Calls(std::size_t runs = 0) const
    {
        for (int i = 0; i < 500; ++i) {
            auto calls = Read();
            if (calls.size() >= runs) return calls;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return Read();
    }

private:
    std::vector<std::vector<std::string>> Read() const
    {
        std::vector<std::vector<std::string>> calls(1);
        std::ifstream in(m_Record);
        for (std::string line; std::getline(in, line);) {
            if (line == "end") calls.emplace_back();
            else calls.back().push_back(line);
        }
        calls.pop_back();
        return calls;
    }

    std::filesystem::path m_Record;
    std::optional<std::string> m_OldPath;
};
