/*
 * Reads a whole runner script into a list of commands, or into one error that names the line at
 * fault. parseScript splits each line into words, finds the command's kind by the first word and
 * lets readArguments check and store the rest. Most commands are one line long; a board also takes
 * the eight lines after it, which parseScript reads itself. Nothing is run here, and a script with
 * a bad line yields no commands at all.
 */
#include "apps/headless/script.h"

#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>

namespace runner {
namespace {

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) {
        words.push_back(word);
    }
    return words;
}

// from_chars also accepts "inf" and "nan", so isfinite is needed to keep them out of waits and
// coordinates. Trailing characters are refused, as in "1.5s".
bool parseFloat(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// The whole word must be a number that fits Int; an empty word fails through ec.
template <class Int>
bool parseInteger(const std::string& text, Int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// The rest of the line after the first `skip` words, as typed (inner spaces kept).
std::string restAfterWords(const std::string& line, int skip) {
    std::size_t pos = 0;
    for (int i = 0; i < skip; ++i) {
        pos = line.find_first_not_of(" \t", pos);
        pos = line.find_first_of(" \t", pos);
        if (pos == std::string::npos) {
            return "";
        }
    }
    pos = line.find_first_not_of(" \t", pos);
    if (pos == std::string::npos) {
        return "";
    }
    std::string rest = line.substr(pos);
    // Trailing blanks go, but blanks inside stay, so a board row written as "0123 4560" is still
    // refused for its length.
    while (!rest.empty() && (rest.back() == '\r' || rest.back() == ' ' || rest.back() == '\t')) {
        rest.pop_back();
    }
    return rest;
}

// What `type NAME TEXT` types: everything after the one space that follows NAME, exactly as
// written, since spaces count in a text field (the name check counts bytes).
std::string typedText(const std::string& line) {
    // Each turn skips the blanks before a word and stops at the blank after it. For "type NAME  a
    // b" the second turn stops at the first blank after NAME, and the text is " a b" with its
    // leading space. With nothing after NAME the search runs off the line and the text is empty.
    std::size_t pos = line.find_first_not_of(" \t");
    for (int word = 0; word < 2 && pos != std::string::npos; ++word) {
        pos = line.find_first_of(" \t", line.find_first_not_of(" \t", pos));
    }
    return pos == std::string::npos ? "" : line.substr(pos + 1);
}

// Built on the first call and shared afterwards. A new command needs an entry here as well as a
// case in readArguments.
const std::map<std::string, CommandKind>& commandNames() {
    static const std::map<std::string, CommandKind> names = {
        {"wait", CommandKind::WAIT},     {"down", CommandKind::DOWN},
        {"move", CommandKind::MOVE},     {"up", CommandKind::UP},
        {"cancel", CommandKind::CANCEL}, {"tap", CommandKind::TAP},
        {"type", CommandKind::TYPE},     {"drag", CommandKind::DRAG},
        {"board", CommandKind::BOARD},   {"tray", CommandKind::TRAY},
        {"seed", CommandKind::SEED},     {"dump", CommandKind::DUMP},
        {"shot", CommandKind::SHOT},     {"bot", CommandKind::BOT},
        {"monkey", CommandKind::MONKEY}, {"key", CommandKind::KEY},
    };
    return names;
}

// Fills `command` from the words of its line; returns what is wrong, or "" when it is good.
std::string readArguments(Command& command, const std::vector<std::string>& words) {
    // `words` must hold at least the command's own word, or this subtraction would wrap round;
    // parseScript skips blank lines before calling.
    const std::size_t count = words.size() - 1;
    // Both bounds are inclusive. The cases below keep the returned usage text in `problem` and go
    // on only when it is empty.
    auto wantCount = [&](std::size_t low, std::size_t high, const char* usage) -> std::string {
        if (count < low || count > high) {
            return std::string("usage: ") + usage;
        }
        return "";
    };
    std::string problem;
    switch (command.kind) {
        case CommandKind::WAIT:
            if (!(problem = wantCount(1, 1, "wait SECONDS")).empty()) {
                return problem;
            }
            if (!parseFloat(words[1], command.seconds) || command.seconds < 0) {
                return "SECONDS must be a number of 0 or more";
            }
            return "";
        case CommandKind::DOWN:
        case CommandKind::MOVE:
        case CommandKind::UP:
        case CommandKind::CANCEL:
            if (!(problem = wantCount(2, 2, "down|move|up|cancel X Y")).empty()) {
                return problem;
            }
            if (!parseFloat(words[1], command.point.x) || !parseFloat(words[2], command.point.y)) {
                return "X and Y must be numbers";
            }
            return "";
        case CommandKind::TAP:
            if (!(problem = wantCount(1, 1, "tap NAME")).empty()) {
                return problem;
            }
            command.name = words[1];
            return "";
        case CommandKind::TYPE:
            // There is no upper limit, because TEXT may hold any number of words, or none.
            if (count < 1) {
                return "usage: type NAME TEXT";
            }
            command.name = words[1];
            // The text comes from the raw line, since splitting into words has already lost the
            // spacing.
            command.text = typedText(command.line);
            return "";
        case CommandKind::DRAG:
            if (!(problem = wantCount(3, 4, "drag SLOT ROW COL [hold]")).empty()) {
                return problem;
            }
            if (!parseInteger(words[1], command.slot) || command.slot < 0 || command.slot > 2) {
                return "SLOT must be 0, 1 or 2";
            }
            // Only the form is checked: "drag 1 -1 9" parses, and whether the cell exists is left
            // to whoever runs the command.
            if (!parseInteger(words[2], command.row) || !parseInteger(words[3], command.column)) {
                return "ROW and COL must be integers";
            }
            if (count == 4) {
                if (words[4] != "hold") {
                    return "the fourth word may only be 'hold'";
                }
                command.hold = true;
            }
            return "";
        case CommandKind::TRAY:
            if (!(problem = wantCount(3, 3, "tray SLOT SHAPE COLOUR")).empty()) {
                return problem;
            }
            if (!parseInteger(words[1], command.slot) || command.slot < 0 || command.slot > 2) {
                return "SLOT must be 0, 1 or 2";
            }
            if (!parseInteger(words[2], command.shape) || !parseInteger(words[3], command.colour)) {
                return "SHAPE and COLOUR must be integers";
            }
            return "";
        case CommandKind::SEED:
            if (!(problem = wantCount(1, 1, "seed N")).empty()) {
                return problem;
            }
            if (!parseInteger(words[1], command.seed)) {
                return "N must be an unsigned 32-bit integer";
            }
            return "";
        case CommandKind::DUMP:
        case CommandKind::BOARD:
            // A board counts as having no arguments because its rows stand on the lines below,
            // where parseScript picks them up.
            return wantCount(0, 0, command.kind == CommandKind::DUMP ? "dump" : "board");
        case CommandKind::SHOT:
            if (!(problem = wantCount(1, 1, "shot FILE")).empty()) {
                return problem;
            }
            // The file name is a single word, so a path with a space in it is refused by the count
            // above.
            command.name = words[1];
            return "";
        case CommandKind::KEY: {
            if (!(problem = wantCount(1, 1, "key NAME")).empty()) {
                return problem;
            }
            const std::optional<eng::Key> key = eng::keyFromName(words[1]);
            if (!key) {
                return "'" + words[1] +
                       "' is not a key name (1, 2, 3, Tab, Shift+Tab, Left, Right, Up, Down, "
                       "Enter, Space, Escape, R, P)";
            }
            command.key = *key;
            // The key is stored already translated, so an unknown name fails while reading and not
            // in the middle of a run.
            return "";
        }
        case CommandKind::BOT:
        case CommandKind::MONKEY: {
            const bool bot = command.kind == CommandKind::BOT;
            if (!(problem = wantCount(1, 1, bot ? "bot ROUNDS" : "monkey EVENTS")).empty()) {
                return problem;
            }
            if (!parseInteger(words[1], command.count) || command.count < 1) {
                return bot ? "ROUNDS must be a whole number of 1 or more"
                           : "EVENTS must be a whole number of 1 or more";
            }
            return "";
        }
    }
    // Each kind has a case that returns, so only a value outside the enum gets here.
    return "unknown command";
}

// Exactly eight characters, each from '0' to '6'. parseScript trims the blanks around a row before
// asking.
bool isBoardRow(const std::string& text) {
    if (text.size() != 8) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '6') {
            return false;
        }
    }
    return true;
}

}  // namespace

// Reads all lines before parsing any, since a board has to look ahead. An empty script, or one of
// comments only, is good and gives no commands.
ScriptResult parseScript(std::istream& in) {
    ScriptResult result;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // Files with Windows line ends leave a carriage return here, which `type` would otherwise
        // add to its text.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    // Drops the commands already read, so a caller never gets the first part of a bad script.
    auto fail = [&](int number, const std::string& line, const std::string& problem) {
        result.ok = false;
        result.error = "line " + std::to_string(number) + ": " + line + ": " + problem;
        result.commands.clear();
        return result;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        std::vector<std::string> words = splitWords(line);
        // '#' marks a comment only at the start of a line; after a command it counts as one more
        // word.
        if (words.empty() || words[0][0] == '#') {
            continue;
        }
        const int number = int(i) + 1;
        auto kind = commandNames().find(words[0]);
        if (kind == commandNames().end()) {
            return fail(number, line, "unknown command '" + words[0] + "'");
        }
        Command command;
        command.kind = kind->second;
        command.lineNumber = number;
        command.line = line;
        std::string problem = readArguments(command, words);
        if (!problem.empty()) {
            return fail(number, line, problem);
        }
        if (command.kind == CommandKind::BOARD) {
            for (int row = 0; row < 8; ++row) {
                std::size_t at = i + 1 + std::size_t(row);
                std::string text = at < lines.size() ? restAfterWords(lines[at], 0) : "";
                if (!isBoardRow(text)) {
                    return fail(int(at) + 1, at < lines.size() ? lines[at] : "",
                                "board needs 8 lines of 8 digits 0 to 6 after it");
                }
                command.board[std::size_t(row)] = text;
            }
            // Steps over the rows, and the loop's own increment then reaches the line after them:
            // from i = 4 to 12, then 13.
            i += 8;
        }
        result.commands.push_back(std::move(command));
    }
    result.ok = true;
    return result;
}

}  // namespace runner
