#pragma once

// Error reporting for the drawing layer. Kept in one place so the module can switch to
// the engine log with a one-line change.

#include <iostream>
#include <sstream>
#include <utility>

namespace eng::gfxlog {

template <typename... Args>
void Write(const char* level, Args&&... args)
{
    std::ostringstream line;
    line << "[gfx] " << level << ": ";
    (line << ... << std::forward<Args>(args));
    std::cerr << line.str() << '\n';
}

template <typename... Args> void Info(Args&&... args) { Write("info", std::forward<Args>(args)...); }
template <typename... Args> void Warning(Args&&... args) { Write("warning", std::forward<Args>(args)...); }
template <typename... Args> void Error(Args&&... args) { Write("error", std::forward<Args>(args)...); }

} // namespace eng::gfxlog
