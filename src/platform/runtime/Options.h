#pragma once

#include <optional>
#include <string>
#include <vector>

namespace eng {

// Command-line options of the game executable.
struct Options {
    std::optional<std::string> dataDir; // --data-dir DIR (else INKFROG_DATA_DIR, else the XDG folder)
    std::optional<std::string> assets;  // --assets DIR: the game's data (else INKFROG_ASSETS, else found)
    bool headless = false;              // --headless: offscreen video, no audio, fixed 1/60 s frames
    long frames = -1;                   // --frames N: stop after N frames (-1: run until closed)
    std::optional<std::string> screenshot; // --screenshot FILE: last frame as PNG
    std::optional<std::string> inputScript; // --input FILE: scripted pointer events
    int windowWidth = 540;              // --window WxH
    int windowHeight = 960;
    bool windowSizeGiven = false;       // --window was on the command line (wins over the saved size)
    bool fullscreen = false;            // --fullscreen
    bool showFps = false;               // --fps
    std::string ads = "available";      // --ads available|none|offline
    bool help = false;                  // --help
    bool version = false;               // --version
    std::vector<std::string> positional; // sub-command and its arguments (design, autoplay)
};

struct OptionsResult {
    Options options;
    std::string error; // empty when the command line was understood
};

// Parses argv (without the program name). Options of sub-commands (after "design" or "autoplay")
// that the game does not know are left in `positional` for the sub-command.
OptionsResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

} // namespace eng
