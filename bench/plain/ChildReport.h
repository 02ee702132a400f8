#pragma once
// What a start-up child tells its parent on its standard output: "first-frame" once its first
// frame is drawn, then "hwm KB", its memory high-water mark. Shared by the engine's child and the
// plain program, which links nothing but SDL2.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace startupchild {

inline long PeakRssKb()
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

inline void Say(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

} // namespace startupchild
