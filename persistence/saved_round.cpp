/*
 * Turns a round into JSON text and back. Reading goes from parseSavedRound() to readArray() for
 * each half and readEntry() for each entry, which checks the members against a table of limits.
 * The position of a field in its table is also its position in the returned values, so the tables,
 * the place functions and the building of the round must agree on that order. The two halves are
 * read independently: a useless "blocks" does not cost the player the "boards".
 */
#include "persistence/saved_round.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <array>
#include <cstdio>
#include <optional>
#include <set>

#include "engine/core/log.h"
#include "engine/files/json_document.h"
#include "pieces/shape_table.h"

namespace {

constexpr std::int32_t BOARD_SIZE = 8;
constexpr std::int32_t TRAY_SLOTS = 3;
constexpr std::int32_t FIRST_COLOR = 1;
constexpr std::int32_t LAST_COLOR = 6;
// A file of many bad entries names only the first ones, and counts the others.
constexpr std::size_t MAX_LOGGED_ENTRIES = 8;

// One integer member of an entry; both limits are inclusive.
struct FieldLimit {
    const char* name = "";
    std::int32_t low = 0;
    std::int32_t high = 0;
};

// Value 0 is the shape and value 1 the slot; parseSavedRound() relies on these indices.
constexpr std::array<FieldLimit, 2> TRAY_FIELDS = {{
    {"indexBlock", 0, shapes::SHAPE_COUNT - 1},
    {"preIndex", 0, TRAY_SLOTS - 1},
}};

// An entry without "color" is refused, since the 0 read for it is below the lowest colour, while
// one without "row" or "column" passes as row 0 or column 0.
constexpr std::array<FieldLimit, 3> CELL_FIELDS = {{
    {"color", FIRST_COLOR, LAST_COLOR},
    {"row", 0, BOARD_SIZE - 1},
    {"column", 0, BOARD_SIZE - 1},
}};

template <std::size_t N>
using Values = std::array<std::int32_t, N>;

// The fields of one entry, in the order of `fields`, or nothing with the reason in `problem`.
template <std::size_t N>
std::optional<Values<N>> readEntry(const rapidjson::Value& entry,
                                   const std::array<FieldLimit, N>& fields, std::string& problem) {
    // Checked before any member is looked up, since an array may hold numbers, strings or nulls.
    if (!entry.IsObject()) {
        problem = "not an object";
        return std::nullopt;
    }
    Values<N> values{};
    for (std::size_t i = 0; i < N; ++i) {
        const FieldLimit& field = fields[i];
        const rapidjson::Value* member = eng::findMember(entry, field.name);
        // IsInt() also refuses 3.0, which the parser stores as a double, and 3000000000, which
        // does not fit 32 bits; GetInt() below is therefore reached only with a value it can
        // return.
        if (member && !member->IsInt()) {
            problem = std::string("\"") + field.name + "\" is not a 32-bit integer";
            return std::nullopt;
        }
        std::int32_t value = member ? member->GetInt() : 0;
        if (value < field.low || value > field.high) {
            char reason[128];
            // An entry without a colour gives: "color" is absent, read as 0, outside 1..6.
            std::snprintf(reason, sizeof reason, "\"%s\" is %s%d, outside %d..%d", field.name,
                          member ? "" : "absent, read as ", int(value), int(field.low),
                          int(field.high));
            problem = reason;
            return std::nullopt;
        }
        values[i] = value;
    }
    return values;
}

// The entries of the array `arrayName` that keep every limit of `fields`. `place` names what an
// entry takes ("slot 1", "row 2, column 3"), so that a later entry taking the same place is left
// out.
template <std::size_t N, typename Place>
std::vector<Values<N>> readArray(const rapidjson::Value& root, const char* arrayName,
                                 const std::array<FieldLimit, N>& fields, Place place,
                                 const std::string& source) {
    std::vector<Values<N>> accepted;
    const rapidjson::Value* array = eng::findMember(root, arrayName);
    if (!array) {
        eng::logf("%s: no \"%s\"; nothing of it is restored", source.c_str(), arrayName);
        return accepted;
    }
    if (!array->IsArray()) {
        eng::logf("%s: \"%s\" is not an array; nothing of it is restored", source.c_str(),
                  arrayName);
        return accepted;
    }
    // Holds the places of accepted entries only: an entry that breaks a limit never gets here, so
    // it does not block a later good entry for the same slot or cell.
    std::set<std::string> taken;
    std::size_t ignored = 0;
    for (rapidjson::SizeType index = 0; index < array->Size(); ++index) {
        std::string problem;
        std::optional<Values<N>> values = readEntry((*array)[index], fields, problem);
        if (values) {
            std::string where = place(*values);
            // insert() reports false for a place already present, so the first entry wins and the
            // later one becomes an ignored entry like any other.
            if (!taken.insert(where).second) {
                problem = where + " is taken by an earlier entry";
                values.reset();
            }
        }
        if (!values) {
            // Counted before the comparison: the eighth bad entry is still named, the ninth only
            // raises the count. Eleven bad entries give eight lines, then "3 more entries".
            if (++ignored <= MAX_LOGGED_ENTRIES) {
                eng::logf("%s: \"%s\"[%u] ignored: %s", source.c_str(), arrayName, unsigned(index),
                          problem.c_str());
            }
            continue;
        }
        accepted.push_back(*values);
    }
    if (ignored > MAX_LOGGED_ENTRIES) {
        eng::logf("%s: %zu more entries of \"%s\" ignored", source.c_str(),
                  ignored - MAX_LOGGED_ENTRIES, arrayName);
    }
    return accepted;
}

}  // namespace

// The member names written here have to match those in the field tables and the array names
// parseSavedRound() asks for, or a saved round would not read back. No limit is checked on the way
// out.
std::string serialiseSavedRound(const SavedRound& round) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("blocks");
    writer.StartArray();
    for (const SavedTrayPiece& piece : round.blocks) {
        writer.StartObject();
        writer.Key("indexBlock");
        writer.Int(piece.shape);
        writer.Key("preIndex");
        writer.Int(piece.slot);
        writer.EndObject();
    }
    writer.EndArray();
    writer.Key("boards");
    writer.StartArray();
    for (const SavedCell& cell : round.boards) {
        writer.StartObject();
        writer.Key("color");
        writer.Int(cell.color);
        writer.Key("row");
        writer.Int(cell.row);
        writer.Key("column");
        writer.Int(cell.column);
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

SavedRound parseSavedRound(std::string_view text, const std::string& source) {
    // The iterative parser keeps its nesting on the heap: the default one recurses, and a file
    // of a hundred thousand open brackets would overflow the stack.
    rapidjson::Document document;
    // The length is passed on because a string_view need not end in a null character.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        eng::logf("%s: not valid JSON at offset %zu: %s; nothing is restored", source.c_str(),
                  document.GetErrorOffset(), rapidjson::GetParseError_En(document.GetParseError()));
        return {};
    }
    if (!document.IsObject()) {
        eng::logf("%s: the root is not a JSON object; nothing is restored", source.c_str());
        return {};
    }

    // Index 1 is the slot. The shape plays no part, so two entries with different shapes in one
    // slot still clash.
    auto slotOf = [](const Values<2>& piece) { return "slot " + std::to_string(piece[1]); };
    // Indices 1 and 2 are the row and the column; the colour is left out for the same reason. The
    // text doubles as the wording of the log line.
    auto cellOf = [](const Values<3>& cell) {
        return "row " + std::to_string(cell[1]) + ", column " + std::to_string(cell[2]);
    };
    SavedRound round;
    for (const Values<2>& piece : readArray(document, "blocks", TRAY_FIELDS, slotOf, source)) {
        // The braces fill the members in declaration order, so reordering the struct or its field
        // table would silently swap the numbers.
        round.blocks.push_back({piece[0], piece[1]});
    }
    for (const Values<3>& cell : readArray(document, "boards", CELL_FIELDS, cellOf, source)) {
        round.boards.push_back({cell[0], cell[1], cell[2]});
    }
    return round;
}
