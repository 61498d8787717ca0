/*
 * Compares a dump of a freshly started game with the data files it started from, and describes
 * each difference as a line of text. restoreProblems() gathers the log's complaints, parses both
 * files into the form the dump uses, then compares the store, the scores, the board and the tray.
 * An empty list means that all of them agree. Unreadable files end the comparison early, while a
 * difference found in one part does not stop the others from being checked.
 */
#include "tests/crash_safety/restored_state.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <array>

namespace crash {
namespace {

// A board row is compared as a string of this many digits, and the dump must have exactly this
// many rows.
constexpr int BOARD_SIZE = 8;
constexpr int TRAY_SLOTS = 3;

// Fragments of the lines the store and the restore write when they distrust what they read.
constexpr const char* COMPLAINTS[] = {
    "KeyValueStore:",       "GameScene: the stored",      "GameScene: no cell",
    "already holds a cell", "no tray piece was restored",
};

// Compact JSON for the messages. The returned string is a copy, so it outlives the buffer.
std::string text(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

// A missing member and one that is not an int both give the fallback, so callers pass a value that
// their next check can tell apart.
int intMember(const rapidjson::Value& object, const char* name, int fallback) {
    auto found = object.FindMember(name);
    return found != object.MemberEnd() && found->value.IsInt() ? found->value.GetInt() : fallback;
}

// The store's file as a JSON object; an absent file is an empty store.
bool parseStore(const DataFiles& files, rapidjson::Document& store,
                std::vector<std::string>& problems) {
    auto found = files.contents.find(STORE_FILE);
    if (found == files.contents.end()) {
        store.SetObject();
        return true;
    }
    // From here a file that is present must hold a JSON object; an empty or cut file is a problem,
    // unlike an absent one.
    store.Parse(found->second.c_str());
    if (store.HasParseError() || !store.IsObject()) {
        problems.push_back(std::string(STORE_FILE) + " is no JSON object: " + found->second);
        return false;
    }
    return true;
}

// The board rows and the tray's shapes (-1 for an empty slot) the round's file holds.
bool parseRound(const DataFiles& files, std::array<std::string, BOARD_SIZE>& board,
                std::array<int, TRAY_SLOTS>& tray, std::vector<std::string>& problems) {
    // The file lists only what is there, so everything starts empty: rows of "00000000" and slots
    // of -1.
    board.fill(std::string(BOARD_SIZE, '0'));
    tray.fill(-1);
    auto found = files.contents.find(ROUND_FILE);
    if (found == files.contents.end()) {
        // Unlike the store, the round has no empty form to fall back on, so its absence is a
        // problem.
        problems.push_back(std::string(ROUND_FILE) + " is absent");
        return false;
    }
    rapidjson::Document round;
    round.Parse(found->second.c_str());
    if (round.HasParseError() || !round.IsObject() || !round.HasMember("blocks") ||
        !round["blocks"].IsArray() || !round.HasMember("boards") || !round["boards"].IsArray()) {
        problems.push_back(std::string(ROUND_FILE) + " is no saved round: " + found->second);
        return false;
    }
    for (const rapidjson::Value& piece : round["blocks"].GetArray()) {
        // An entry without a slot number reads as -1 and is turned away by the range check.
        const int slot = intMember(piece, "preIndex", -1);
        if (slot < 0 || slot >= TRAY_SLOTS) {
            problems.push_back("a tray entry outside the tray: " + text(piece));
            return false;
        }
        // An entry without a shape leaves -1, the same as an empty slot. If two entries name one
        // slot, the later one counts.
        tray[std::size_t(slot)] = intMember(piece, "indexBlock", -1);
    }
    for (const rapidjson::Value& cell : round["boards"].GetArray()) {
        const int row = intMember(cell, "row", -1);
        const int column = intMember(cell, "column", -1);
        const int colour = intMember(cell, "color", -1);
        if (row < 0 || row >= BOARD_SIZE || column < 0 || column >= BOARD_SIZE || colour < 1 ||
            colour > 6) {
            problems.push_back("a cell outside the board or the colours: " + text(cell));
            return false;
        }
        // A cell at row 2, column 5 with colour 3 turns that row into "00000300". Colours 1 to 6
        // each fit one digit, and 0 stays free for an empty cell.
        board[std::size_t(row)][std::size_t(column)] = char('0' + colour);
    }
    return true;
}

}  // namespace

std::vector<std::string> restoreProblems(const rapidjson::Value& dump, const DataFiles& files,
                                         const std::string& dataDir) {
    std::vector<std::string> problems;
    for (const std::string& line : dataComplaints(dump, dataDir)) {
        problems.push_back("the log complains: " + line);
    }
    rapidjson::Document store;
    std::array<std::string, BOARD_SIZE> board;
    std::array<int, TRAY_SLOTS> tray{};
    // A store that cannot be parsed skips the round as well; the log's complaints gathered above
    // are still returned.
    if (!parseStore(files, store, problems) || !parseRound(files, board, tray, problems)) {
        return problems;
    }
    // RapidJSON compares objects member by member without regard to order, so a store written in
    // another order still matches.
    if (!dump.HasMember("store") || dump["store"] != store) {
        problems.push_back("the store holds " +
                           (dump.HasMember("store") ? text(dump["store"]) : "nothing") +
                           ", its file " + text(store));
    }
    for (const char* key : {"score", "highScore"}) {
        // A key the store lacks is expected to show as 0. A dump that lacks it reads as -1, so the
        // two do not pass as equal.
        const int expected = intMember(store, key, 0);
        if (intMember(dump, key, -1) != expected) {
            problems.push_back(std::string(key) + " is " +
                               std::to_string(intMember(dump, key, -1)) + ", stored " +
                               std::to_string(expected));
        }
    }
    const rapidjson::Value* shownBoard = dump.HasMember("board") ? &dump["board"] : nullptr;
    for (int row = 0; row < BOARD_SIZE; ++row) {
        // Each test guards the next: the row is indexed only once the board is known to be an
        // array of full size. A missing or misshapen board is reported once for each row.
        const bool same = shownBoard && shownBoard->IsArray() && shownBoard->Size() == BOARD_SIZE &&
                          (*shownBoard)[row].IsString() &&
                          board[std::size_t(row)] == (*shownBoard)[row].GetString();
        if (!same) {
            problems.push_back("board row " + std::to_string(row) + " is not " +
                               board[std::size_t(row)] + " as saved");
        }
    }
    const rapidjson::Value* shownTray = dump.HasMember("tray") ? &dump["tray"] : nullptr;
    for (int slot = 0; slot < TRAY_SLOTS; ++slot) {
        // Stands for a tray or piece that cannot be read, kept apart from -1, which is an empty
        // slot.
        int shape = -2;
        if (shownTray && shownTray->IsArray() && shownTray->Size() == TRAY_SLOTS) {
            const rapidjson::Value& piece = (*shownTray)[slot];
            // The dump shows an empty slot as null, the file by having no entry for it; both
            // become -1 here.
            shape = piece.IsNull() ? -1 : intMember(piece, "shape", -2);
        }
        if (shape != tray[std::size_t(slot)]) {
            problems.push_back("tray slot " + std::to_string(slot) + " holds shape " +
                               std::to_string(shape) + ", saved " +
                               std::to_string(tray[std::size_t(slot)]));
        }
    }
    return problems;
}

std::vector<std::string> dataComplaints(const rapidjson::Value& dump, const std::string& dataDir) {
    std::vector<std::string> complaints;
    // A dump without a log counts as a complaint, so that it cannot pass for a quiet one.
    if (!dump.HasMember("log") || !dump["log"].IsArray()) {
        complaints.push_back("(the dump has no log)");
        return complaints;
    }
    for (const rapidjson::Value& entry : dump["log"].GetArray()) {
        const std::string line = entry.IsString() ? entry.GetString() : text(entry);
        // A line that names the data directory counts as a complaint whatever else it says; the
        // fragments catch those that do not give the path.
        bool complains = line.find(dataDir) != std::string::npos;
        for (const char* fragment : COMPLAINTS) {
            complains = complains || line.find(fragment) != std::string::npos;
        }
        if (complains) {
            complaints.push_back(line);
        }
    }
    return complaints;
}

}  // namespace crash
