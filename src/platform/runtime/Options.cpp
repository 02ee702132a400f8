/*
 * Turns command-line arguments into options or an error text, and supplies the usage text.
 * ParseOptions walks the list once from left to right and returns at the first problem, so the
 * options read before it are already filled in when an error is set. A leading sub-command word
 * changes how the rest is read: arguments the parser does not know are then collected in order
 * instead of refused. The list must not begin with the program's name, which would be refused as
 * an unexpected argument.
 */
#include "platform/runtime/Options.h"

#include <charconv>

namespace eng {

namespace {
bool ParseLong(const std::string& s, long& out)
{
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be used up: "12a" stops at the "a" and fails, though out already holds
    // 12. A number too large for long fails through ec. A minus sign is accepted, so callers check
    // the range themselves.
    return ec == std::errc() && p == s.data() + s.size();
}
} // namespace

std::string UsageText()
{
    return "usage: inkfrog [options]\n"
           "       inkfrog design GAME LEVEL        open (or start) a level in the level editor\n"
           "       inkfrog design --prove GAME LEVEL  play a level with its hint; status 0 on three stars\n"
           "       inkfrog design --roundtrip FILE  read a level file and write it back to stdout\n"
           "       inkfrog autoplay [--game Main|DontDrop|\"Catch Them All\"|Flip] [--levels 1-40]\n"
           "                        [--mode draw|trace|naive] [--screenshots DIR]\n"
           "options:\n"
           "  --data-dir DIR     where saves live (also INKFROG_DATA_DIR; default ~/.local/share/inkfrog)\n"
           "  --assets DIR       the game's data: levels, pictures, sounds (also INKFROG_ASSETS)\n"
           "  --headless         no window on screen, no sound, fixed 1/60 s frames\n"
           "  --frames N         stop after N frames\n"
           "  --screenshot FILE  write the last frame as PNG before exiting\n"
           "  --input FILE       play scripted pointer input (JSON list of timed down/move/up events)\n"
           "  --window WxH       window size in pixels (default 540x960)\n"
           "  --fullscreen       fill the screen\n"
           "  --fps              show the frame rate\n"
           "  --ads MODE         advert service: available (default), none, offline\n"
           "  --crash-test       crash on purpose once crash reports are set up (to see a report)\n"
           "  --help             this text\n"
           "  --version          the game's version\n";
}

OptionsResult ParseOptions(const std::vector<std::string>& args)
{
    OptionsResult r;
    Options& o = r.options;
    bool inSubcommand = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) -> bool {
            // A following argument that starts with "--" counts as a missing value, so "--input
            // --fps" is an error. A single dash gets through: "--frames -5" is refused later, by
            // the range check.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                r.error = "option " + a + " needs a value";
                return false;
            }
            // Moves the loop's own index on, so the value is not read again as an argument.
            out = args[++i];
            return true;
        };
        std::string v;
        // Help and version only set a flag and parsing goes on, so a bad argument after them still
        // gives an error.
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--fps") o.showFps = true;
        else if (a == "--data-dir") {
            if (!value(v)) return r;
            o.dataDir = v;
        } else if (a == "--assets" && !inSubcommand) {
            // Reached only before a sub-command. After one, --assets and its value go to the
            // positional list, while the other options here are still taken: "autoplay --assets
            // DIR --headless" collects the first three and sets headless.
            if (!value(v)) return r;
            o.assets = v;
        } else if (a == "--screenshot") {
            if (!value(v)) return r;
            o.screenshot = v;
        } else if (a == "--input") {
            if (!value(v)) return r;
            o.inputScript = v;
        } else if (a == "--frames") {
            if (!value(v)) return r;
            long n = 0;
            if (!ParseLong(v, n) || n < 0) {
                r.error = "--frames needs a whole number of at least 0, not \"" + v + "\"";
                return r;
            }
            o.frames = n;
        } else if (a == "--window") {
            if (!value(v)) return r;
            // Splits at the first "x": "540x960" gives 540 and 960. "540x" leaves an empty height
            // and "1x2x3" leaves "2x3", and ParseLong refuses both. The limits are tested on the
            // long values, so the casts to int below cannot lose anything.
            auto x = v.find('x');
            long w = 0, h = 0;
            if (x == std::string::npos || !ParseLong(v.substr(0, x), w) || !ParseLong(v.substr(x + 1), h) || w < 64 || h < 64 ||
                w > 16384 || h > 16384) {
                r.error = "--window needs a size like 540x960 (64 to 16384 pixels a side), not \"" + v + "\"";
                return r;
            }
            o.windowWidth = int(w);
            o.windowHeight = int(h);
            o.windowSizeGiven = true;
        } else if (a == "--ads") {
            if (!value(v)) return r;
            if (v != "available" && v != "none" && v != "offline") {
                r.error = "--ads needs available, none or offline, not \"" + v + "\"";
                return r;
            }
            o.ads = v;
        } else if (!inSubcommand && (a == "design" || a == "autoplay") && o.positional.empty()) {
            // The sub-command's name becomes the first positional entry, with its arguments after
            // it. A second "design" or "autoplay" is then just another argument.
            inSubcommand = true;
            o.positional.push_back(a);
        } else if (inSubcommand) {
            o.positional.push_back(a); // the sub-command checks its own arguments
        } else {
            r.error = a.rfind("-", 0) == 0 ? "unknown option " + a : "unexpected argument \"" + a + "\"";
            return r;
        }
    }
    return r;
}

} // namespace eng
