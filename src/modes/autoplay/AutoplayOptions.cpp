/*
 * Turns the words after "autoplay" into an AutoplayOptions value or an error text fit to print.
 * ParseAutoplayArguments walks the words once from left to right and hands the --levels value to
 * ParseLevelList, which checks both ends of each comma-separated part with ParseLevelNumber. The
 * first problem ends the parse, and options read before it keep their new values, so the error has
 * to be looked at before the options are used.
 */
#include "modes/autoplay/AutoplayOptions.h"

#include <charconv>

const char* const AUTOPLAY_USAGE =
    "usage: inkfrog autoplay [--game NAME] [--levels 1-30] [--mode draw|trace|naive] [--screenshots DIR] [--assets DIR]\n"
    "                        [--seed N] [--fingerprint]\n";

namespace {

// A whole positive decimal number, nothing else.
std::optional<int> ParseLevelNumber(const std::string& text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, value);
    // from_chars skips no spaces and reports a number too big for int as an error instead of
    // wrapping it. The `at != end` test refuses leftovers: "12x" stops at the x.
    if (text.empty() || ec != std::errc() || at != end || value < 1 || value > MAX_LEVEL_NUMBER) return std::nullopt;
    return value;
}

} // namespace

std::optional<std::vector<int>> ParseLevelList(const std::string& text, std::string& error)
{
    std::vector<int> levels;
    std::vector<bool> named; // by level number
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        // Empty parts are not skipped: "1,,3" or a trailing comma gives an empty text here, which
        // is no level number, so the whole list is refused.
        std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        size_t dash = part.find('-');
        std::optional<int> first = ParseLevelNumber(part.substr(0, dash));
        // Only the first dash splits, so "3-5-9" becomes "3" and "5-9" and the second half is
        // refused. A part without a dash is a range of one level.
        std::optional<int> last = dash == std::string::npos ? first : ParseLevelNumber(part.substr(dash + 1));
        if (!first || !last) {
            error = "\"" + part + "\" is not a level number or range (levels count from 1 to at most " +
                    std::to_string(MAX_LEVEL_NUMBER) + ")";
            return std::nullopt;
        }
        if (*last < *first) {
            error = "the range \"" + part + "\" runs backwards";
            return std::nullopt;
        }
        // Each level is played once, in the order first named.
        for (int level = *first; level <= *last; ++level) {
            // The table grows just far enough to hold this level's own index. With "5,1-6" the
            // result is 5, 1, 2, 3, 4, 6: the 5 inside the range is already marked.
            if (named.size() <= size_t(level)) named.resize(size_t(level) + 1, false);
            if (named[size_t(level)]) continue;
            named[size_t(level)] = true;
            levels.push_back(level);
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return levels;
}

AutoplayParse ParseAutoplayArguments(const std::vector<std::string>& args)
{
    AutoplayParse result;
    AutoplayOptions& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word as the option's value and moves `i` past it, so that the loop does
        // not read it as an option. An empty word counts as missing.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                result.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--game") {
            if (!value(v)) return result;
            o.game = v;
        } else if (a == "--levels") {
            if (!value(v)) return result;
            std::optional<std::vector<int>> levels = ParseLevelList(v, result.error);
            if (!levels) return result;
            o.levels = std::move(*levels);
        } else if (a == "--mode") {
            if (!value(v)) return result;
            if (v == "draw") o.mode = AutoplayMode::Draw;
            else if (v == "trace") o.mode = AutoplayMode::Trace;
            else if (v == "naive") o.mode = AutoplayMode::Naive;
            else {
                result.error = "--mode is draw, trace or naive, not \"" + v + "\"";
                return result;
            }
        } else if (a == "--screenshots") {
            if (!value(v)) return result;
            o.screenshots = v;
        } else if (a == "--seed") {
            if (!value(v)) return result;
            uint32_t seed = 0;
            // Reading into an unsigned 32-bit number makes "-1" and 4294967296 errors, while 0 is
            // accepted.
            auto [at, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
            if (ec != std::errc() || at != v.data() + v.size()) {
                result.error = "--seed is a whole number, not \"" + v + "\"";
                return result;
            }
            o.seed = seed;
        } else if (a == "--fingerprint") {
            o.fingerprint = true;
        } else if (a == "--assets") {
            if (!value(v)) return result;
            o.assets = v;
        } else {
            result.error = "unknown argument \"" + a + "\"";
            return result;
        }
    }
    return result;
}
