/*
 * Turns the runner's argument list into a RunnerOptions and stops at the first argument it cannot
 * accept. parseRunnerOptions walks the list once from left to right, passing numbers and settings
 * to the two helpers. Conflicts between options are judged only after the walk, so the order in
 * which they were given does not matter. A caller must look at `ok` first, since a failed result
 * still carries the options read before the failure.
 */
#include "apps/headless/runner_options.h"

#include <charconv>

namespace runner {
namespace {

// from_chars stops at the first character it cannot use, so comparing ptr with end refuses "12x".
// A number outside Int's range sets ec, and an unsigned Int takes no minus sign: "-1" fails as a
// seed but passes as a setting.
template <class Int>
bool parseInteger(const std::string& text, Int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Splits at the first '=', so "a=b=1" has the value "b=1" and is refused, as is an empty key.
// `out` is written only on success.
bool parseSetting(const std::string& text, std::pair<std::string, StoreValue>& out) {
    auto equals = text.find('=');
    if (equals == std::string::npos || equals == 0) {
        return false;
    }
    std::string key = text.substr(0, equals);
    std::string value = text.substr(equals + 1);
    // Only these two words make a bool; "coin=1" stores the integer 1.
    if (value == "true" || value == "false") {
        out = {key, value == "true"};
        return true;
    }
    std::int32_t number = 0;
    if (!parseInteger(value, number)) {
        return false;
    }
    out = {key, number};
    return true;
}

}  // namespace

OptionsResult parseRunnerOptions(const std::vector<std::string>& args) {
    OptionsResult result;
    RunnerOptions& options = result.options;
    auto fail = [&](std::string message) {
        result.ok = false;
        result.error = std::move(message);
        return result;
    };
    bool haveScript = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves `i` onto the value so that the loop does not read it again as an argument. The
        // next argument is taken whatever it looks like: "--data-dir --seed" names a directory
        // "--seed".
        auto needValue = [&]() -> const std::string* {
            return i + 1 < args.size() ? &args[++i] : nullptr;
        };
        if (arg == "--data-dir" || arg == "--seed" || arg == "--start" || arg == "--set" ||
            arg == "--stats-base" || arg == "--replay") {
            const std::string* value = needValue();
            if (!value) {
                return fail(arg + " needs a value");
            }
            if (arg == "--data-dir") {
                options.dataDir = *value;
            } else if (arg == "--replay") {
                options.replayPath = *value;
            } else if (arg == "--seed") {
                std::uint32_t seed = 0;
                if (!parseInteger(*value, seed)) {
                    return fail("--seed needs an unsigned 32-bit integer, not '" + *value + "'");
                }
                options.seed = seed;
            } else if (arg == "--start") {
                if (*value == "loading") {
                    options.start = StartMode::LOADING;
                } else if (*value == "game") {
                    options.start = StartMode::GAME;
                } else {
                    return fail("--start takes 'loading' or 'game', not '" + *value + "'");
                }
            } else if (arg == "--set") {
                std::pair<std::string, StoreValue> setting;
                if (!parseSetting(*value, setting)) {
                    return fail("--set takes KEY=true, KEY=false or KEY=INTEGER, not '" + *value +
                                "'");
                }
                // A repeated key is kept twice, in the order given.
                options.settings.push_back(std::move(setting));
            } else {
                options.statsBase = *value;
            }
        } else if (arg == "--check-invariants") {
            // A lone "-" is let through to the branches below and becomes the script path, which
            // stands for standard input.
            options.checkInvariants = true;
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
            return fail("unknown option '" + arg + "'");
        } else if (haveScript) {
            return fail("only one script may be given, not also '" + arg + "'");
        } else {
            options.scriptPath = arg;
            haveScript = true;
        }
    }
    // A recording holds its own seed, start and store, and its own input.
    if (!options.replayPath.empty()) {
        // The start is compared with its default, so an explicit "--start loading" passes beside
        // --replay.
        if (options.seed || !options.settings.empty() || options.start != StartMode::LOADING) {
            return fail(
                "--replay takes the seed, the start and the store from the recording: "
                "--seed, --start and --set cannot go with it");
        }
        if (haveScript) {
            return fail("--replay plays the recording, not also the script '" + options.scriptPath +
                        "'");
        }
    }
    result.ok = true;
    return result;
}

}  // namespace runner
