// The saved round's parser on any bytes: what it keeps lies within the file's limits, with no
// slot or cell twice; everything it leaves out is logged; and the text of what it kept reads
// back as the same round without a complaint.
#include <rapidjson/document.h>

#include <cstdint>
#include <set>
#include <string_view>
#include <utility>

#include "engine/core/log.h"
#include "engine/files/json_document.h"
#include "fuzz/fuzz_check.h"
#include "persistence/saved_round.h"
#include "pieces/shape_table.h"

namespace {

using fuzz::require;

// How many entries the text offers in the array `name`: 0 when it is absent or not an array.
std::size_t offered(const rapidjson::Value& root, const char* name) {
    const rapidjson::Value* array = eng::findMember(root, name);
    return array && array->IsArray() ? array->Size() : 0;
}

void checkLimits(const SavedRound& round) {
    std::set<int> slots;
    for (const SavedTrayPiece& piece : round.blocks) {
        require(piece.shape >= 0 && piece.shape < shapes::SHAPE_COUNT, "shape in the table");
        require(piece.slot >= 0 && piece.slot <= 2, "slot 0 to 2");
        require(slots.insert(piece.slot).second, "each slot once");
    }
    std::set<std::pair<int, int>> cells;
    for (const SavedCell& cell : round.boards) {
        require(cell.color >= 1 && cell.color <= 6, "colour 1 to 6");
        require(cell.row >= 0 && cell.row <= 7 && cell.column >= 0 && cell.column <= 7,
                "cell on the board");
        require(cells.insert({cell.row, cell.column}).second, "each cell once");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogToStandardError(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    SavedRound round;
    bool logged = false;
    {
        eng::LogCapture log;
        round = parseSavedRound(text, "fuzz input");
        logged = !log.lines().empty();
    }
    checkLimits(round);

    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError() || !document.IsObject()) {
        require(round == SavedRound{}, "nothing kept from a text that is no JSON object");
        require(logged, "a text that is no JSON object is logged");
    } else if (round.blocks.size() < offered(document, "blocks") ||
               round.boards.size() < offered(document, "boards")) {
        require(logged, "every entry left out is logged");
    }

    eng::LogCapture log;
    require(parseSavedRound(serialiseSavedRound(round), "fuzz round trip") == round,
            "the kept round reads back the same");
    require(log.lines().empty(), "the kept round reads back without a log line");
    return 0;
}
