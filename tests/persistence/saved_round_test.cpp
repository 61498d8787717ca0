/*
 * Checks the text form of a saved round in both directions, on strings held in memory. A round
 * built by hand must serialise to an exact text and read back equal; a table of faulty texts then
 * fixes which entries parseSavedRound drops and what it logs for each. The later tests cut, nest,
 * damage and flood the text to show that the limits on shape, slot, colour, row and column still
 * hold. FULL_TEXT is the common base for the exact, cut and damaged texts. A fresh LogCapture is
 * made before each parse, so a line count belongs to that parse alone.
 */
#include "persistence/saved_round.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace {

// Handed to parseSavedRound along with the text; the table test requires this path in each line
// logged, so that a complaint can be traced to its file.
const std::string SOURCE = "/data/blockgame.json";

// A round with every limit reached somewhere: the last shape, the last slot, both colour ends,
// both board corners.
SavedRound fullRound() {
    // Pieces are {shape, slot} and cells {colour, row, column}. The order matters, because
    // FULL_TEXT lists the same entries in the same order.
    return {{{36, 0}, {0, 1}, {17, 2}},
            {{1, 0, 0}, {6, 0, 7}, {3, 4, 2}, {2, 4, 3}, {5, 7, 0}, {4, 7, 7}}};
}

// The adjacent literals join into one string without spaces or line breaks. It must stay in step
// with fullRound(): the cut test looks for surviving entries in that round.
const char* const FULL_TEXT =
    R"({"blocks":[{"indexBlock":36,"preIndex":0},{"indexBlock":0,"preIndex":1},)"
    R"({"indexBlock":17,"preIndex":2}],"boards":[{"color":1,"row":0,"column":0},)"
    R"({"color":6,"row":0,"column":7},{"color":3,"row":4,"column":2},)"
    R"({"color":2,"row":4,"column":3},{"color":5,"row":7,"column":0},)"
    R"({"color":4,"row":7,"column":7}]})";

struct SerialiseCase {
    const char* name = "";
    SavedRound round;
    std::string expected;
};

// Compares whole strings, so the order of the members, the absence of spaces and the presence of
// both arrays even when empty are all part of the format.
TEST(SavedRoundText, IsTheCompactDocumentByteForByte) {
    const SerialiseCase cases[] = {
        {"empty tray and board", {}, R"({"blocks":[],"boards":[]})"},
        {"slots 0 and 2 only",
         {{{5, 0}, {34, 2}}, {}},
         R"({"blocks":[{"indexBlock":5,"preIndex":0},{"indexBlock":34,"preIndex":2}],"boards":[]})"},
        {"board without tray",
         {{}, {{3, 2, 5}}},
         R"({"blocks":[],"boards":[{"color":3,"row":2,"column":5}]})"},
        {"full round", fullRound(), FULL_TEXT},
    };
    for (const SerialiseCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(serialiseSavedRound(c.round), c.expected);
    }
}

TEST(SavedRoundText, ReadsBackWhatWasWrittenWithoutALogLine) {
    SavedRound wholeBoard;
    // Fills all 64 cells, the colour running through 1..6 in turn: row 0, column 0 gets 1 + 0 % 6
    // = 1, and row 7, column 7 gets 1 + 63 % 6 = 4.
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            wholeBoard.boards.push_back({1 + (row * 8 + column) % 6, row, column});
        }
    }
    wholeBoard.blocks = {{1, 1}};
    for (const SavedRound& round : {SavedRound{}, fullRound(), wholeBoard}) {
        eng::LogCapture log;
        EXPECT_EQ(parseSavedRound(serialiseSavedRound(round), SOURCE), round);
        EXPECT_EQ(log.lines(), std::vector<std::string>{});
    }
}

// One faulty or unusual text, the round that must still come out of it, and a piece of each log
// line it must cause. An empty logFragments means that the text is read without complaint.
struct ParseCase {
    const char* name = "";
    std::string text;
    SavedRound expected;
    // One per expected log line, in order.
    std::vector<std::string> logFragments;
};

// A valid cell and a valid piece to sit beside the entry under test, showing that one bad entry
// costs only itself.
const std::string GOOD_PIECE = R"({"indexBlock":4,"preIndex":1})";
// Its position, row 3, column 3, is kept clear of the faulty cells in the table, except in the
// case that tests two cells on one position.
const std::string GOOD_CELL = R"({"color":2,"row":3,"column":3})";

// Takes the inside of the "blocks" array, entries separated by commas, and always adds the good
// cell; a case built with it therefore expects {2, 3, 3} on the board whatever becomes of the
// pieces.
std::string withPieces(const std::string& pieces) {
    return R"({"blocks":[)" + pieces + R"(],"boards":[)" + GOOD_CELL + "]}";
}

std::string withCells(const std::string& cells) {
    return R"({"blocks":[)" + GOOD_PIECE + R"(],"boards":[)" + cells + "]}";
}

// Puts the entry under test first, so that it is logged as entry 0, and the good piece after it,
// so that a parser which gave up at the first bad entry would lose the good piece and fail.
std::string pieceWith(const std::string& members) {
    return withPieces("{" + members + "}," + GOOD_PIECE);
}

std::string cellWith(const std::string& members) {
    return withCells("{" + members + "}," + GOOD_CELL);
}

// What is left when the entry under test is dropped: shape 4 in slot 1, and colour 2 at row 3,
// column 3.
const SavedRound ONLY_GOOD = {{{4, 1}}, {{2, 3, 3}}};

// Broken JSON or a root of another type costs the whole round, a missing or mistyped array costs
// that array, and a bad entry costs itself. The first entry to take a slot or a position keeps it.
// Indexes in the log count every entry, good ones too: with bad entries at 0, 1 and 3 around a
// good one at 2, the last is logged as "boards"[3].
std::vector<ParseCase> parseCases() {
    // The 32-bit cases catch silent wrapping: 4294967296 is 2 to the power 32 and would be cut
    // down to 0, a valid column. A slot of 0.0 is refused as well, although its value is whole.
    return {
        {"not JSON", "saved round", {}, {"not valid JSON"}},
        {"empty file", "", {}, {"not valid JSON"}},
        {"trailing text", std::string(FULL_TEXT) + "x", {}, {"not valid JSON"}},
        {"root is an array", "[" + GOOD_PIECE + "]", {}, {"root is not a JSON object"}},
        {"root is a number", "7", {}, {"root is not a JSON object"}},
        {"root is a string", R"("blocks")", {}, {"root is not a JSON object"}},
        {"only blocks", R"({"blocks":[)" + GOOD_PIECE + "]}", {{{4, 1}}, {}}, {R"(no "boards")"}},
        {"only boards", R"({"boards":[)" + GOOD_CELL + "]}", {{}, {{2, 3, 3}}}, {R"(no "blocks")"}},
        {"blocks not an array",
         R"({"blocks":{"indexBlock":4,"preIndex":1},"boards":[)" + GOOD_CELL + "]}",
         {{}, {{2, 3, 3}}},
         {R"("blocks" is not an array)"}},
        {"boards not an array",
         R"({"blocks":[)" + GOOD_PIECE + R"(],"boards":null})",
         {{{4, 1}}, {}},
         {R"("boards" is not an array)"}},
        {"piece not an object",
         withPieces("4," + GOOD_PIECE),
         ONLY_GOOD,
         {R"("blocks"[0] ignored: not an object)"}},
        {"cell not an object",
         withCells("[2,3,3]," + GOOD_CELL),
         ONLY_GOOD,
         {R"("boards"[0] ignored: not an object)"}},
        {"shape as text",
         pieceWith(R"("indexBlock":"4","preIndex":0)"),
         ONLY_GOOD,
         {R"("blocks"[0] ignored: "indexBlock" is not a 32-bit integer)"}},
        {"slot as fraction",
         pieceWith(R"("indexBlock":4,"preIndex":0.0)"),
         ONLY_GOOD,
         {R"("preIndex" is not a 32-bit integer)"}},
        {"colour as boolean",
         cellWith(R"("color":true,"row":0,"column":0)"),
         ONLY_GOOD,
         {R"("boards"[0] ignored: "color" is not a 32-bit integer)"}},
        {"row as null",
         cellWith(R"("color":1,"row":null,"column":0)"),
         ONLY_GOOD,
         {R"("row" is not a 32-bit integer)"}},
        {"column past 32 bits",
         cellWith(R"("color":1,"row":0,"column":4294967296)"),
         ONLY_GOOD,
         {R"("column" is not a 32-bit integer)"}},
        {"row below 32 bits",
         cellWith(R"("color":1,"row":-2147483649,"column":0)"),
         ONLY_GOOD,
         {R"("row" is not a 32-bit integer)"}},
        {"row 8",
         cellWith(R"("color":1,"row":8,"column":0)"),
         ONLY_GOOD,
         {R"("boards"[0] ignored: "row" is 8, outside 0..7)"}},
        {"row -1",
         cellWith(R"("color":1,"row":-1,"column":0)"),
         ONLY_GOOD,
         {R"("row" is -1, outside 0..7)"}},
        {"column 8",
         cellWith(R"("color":1,"row":0,"column":8)"),
         ONLY_GOOD,
         {R"("column" is 8, outside 0..7)"}},
        {"column -1",
         cellWith(R"("color":1,"row":0,"column":-1)"),
         ONLY_GOOD,
         {R"("column" is -1, outside 0..7)"}},
        {"colour 0",
         cellWith(R"("color":0,"row":0,"column":0)"),
         ONLY_GOOD,
         {R"("color" is 0, outside 1..6)"}},
        {"colour 7",
         cellWith(R"("color":7,"row":0,"column":0)"),
         ONLY_GOOD,
         {R"("color" is 7, outside 1..6)"}},
        {"slot 3",
         pieceWith(R"("indexBlock":4,"preIndex":3)"),
         ONLY_GOOD,
         {R"("blocks"[0] ignored: "preIndex" is 3, outside 0..2)"}},
        {"slot -1",
         pieceWith(R"("indexBlock":4,"preIndex":-1)"),
         ONLY_GOOD,
         {R"("preIndex" is -1, outside 0..2)"}},
        {"shape 37",
         pieceWith(R"("indexBlock":37,"preIndex":0)"),
         ONLY_GOOD,
         {R"("indexBlock" is 37, outside 0..36)"}},
        {"shape -1",
         pieceWith(R"("indexBlock":-1,"preIndex":0)"),
         ONLY_GOOD,
         {R"("indexBlock" is -1, outside 0..36)"}},
        {"colour missing",
         cellWith(R"("row":0,"column":0)"),
         ONLY_GOOD,
         {R"("color" is absent, read as 0, outside 1..6)"}},
        // A missing member reads as 0, which is a fine row, column, shape or slot.
        {"row and column missing", withCells(R"({"color":5})"), {{{4, 1}}, {{5, 0, 0}}}, {}},
        {"slot missing", withPieces(R"({"indexBlock":9})"), {{{9, 0}}, {{2, 3, 3}}}, {}},
        {"empty piece", withPieces("{}"), {{{0, 0}}, {{2, 3, 3}}}, {}},
        {"members in another order and unknown ones",
         R"({"version":2,"boards":[{"column":6,"row":5,"color":4,"glow":1}],)"
         R"("blocks":[{"preIndex":2,"indexBlock":3}]})",
         {{{3, 2}}, {{4, 5, 6}}},
         {}},
        {"two cells on one position",
         withCells(GOOD_CELL + R"(,{"color":6,"row":3,"column":3},{"color":6,"row":3,"column":4})"),
         {{{4, 1}}, {{2, 3, 3}, {6, 3, 4}}},
         {R"("boards"[1] ignored: row 3, column 3 is taken by an earlier entry)"}},
        {"two pieces in one slot",
         withPieces(GOOD_PIECE + R"(,{"indexBlock":8,"preIndex":1},{"indexBlock":8,"preIndex":2})"),
         {{{4, 1}, {8, 2}}, {{2, 3, 3}}},
         {R"("blocks"[1] ignored: slot 1 is taken by an earlier entry)"}},
        {"four pieces",
         withPieces(R"({"indexBlock":1,"preIndex":0},{"indexBlock":2,"preIndex":1},)"
                    R"({"indexBlock":3,"preIndex":2},{"indexBlock":4,"preIndex":0})"),
         {{{1, 0}, {2, 1}, {3, 2}}, {{2, 3, 3}}},
         {R"("blocks"[3] ignored: slot 0 is taken)"}},
        {"several bad entries each logged",
         withCells(R"({"color":9},"x",)" + GOOD_CELL + R"(,{"color":1,"row":99,"column":0})"),
         {{{4, 1}}, {{2, 3, 3}}},
         {R"("boards"[0] ignored: "color" is 9)", R"("boards"[1] ignored: not an object)",
          R"("boards"[3] ignored: "row" is 99)"}},
    };
}

TEST(SavedRoundText, EntriesOutsideTheLimitsAreLeftOutWithALogLineEach) {
    for (const ParseCase& c : parseCases()) {
        SCOPED_TRACE(c.name);
        eng::LogCapture log;
        EXPECT_EQ(parseSavedRound(c.text, SOURCE), c.expected);
        // An assertion rather than an expectation, because the loop below indexes the log lines by
        // fragment number and would read past the end if there were fewer.
        ASSERT_EQ(log.lines().size(), c.logFragments.size());
        for (std::size_t i = 0; i < c.logFragments.size(); ++i) {
            EXPECT_NE(log.lines()[i].find(SOURCE), std::string::npos) << log.lines()[i];
            // Matches a fragment anywhere in the line, so a case may name only the part it is
            // about; fragment i must be in line i, which also fixes the order of the complaints.
            EXPECT_NE(log.lines()[i].find(c.logFragments[i]), std::string::npos) << log.lines()[i];
        }
    }
}

// True when each entry of part equals some entry of whole. Order and repeats are not compared, and
// an empty part passes.
bool isSubsetOf(const SavedRound& part, const SavedRound& whole) {
    auto within = [](const auto& entries, const auto& all) {
        return std::all_of(entries.begin(), entries.end(), [&](const auto& entry) {
            return std::find(all.begin(), all.end(), entry) != all.end();
        });
    };
    return within(part.blocks, whole.blocks) && within(part.boards, whole.boards);
}

TEST(SavedRoundText, ACutShortFileGivesPartOfTheRoundAndOneLogLine) {
    const std::string text = FULL_TEXT;
    // Runs from the empty text up to one byte short of the whole, so each text is incomplete. A
    // cut just after the 3 of "indexBlock":36 shows the danger: restored as shape 3 in slot 0, it
    // would be a piece the round never had, and the subset check would fail.
    for (std::size_t length = 0; length < text.size(); ++length) {
        SCOPED_TRACE("cut at " + std::to_string(length));
        eng::LogCapture log;
        SavedRound round = parseSavedRound(text.substr(0, length), SOURCE);
        EXPECT_TRUE(isSubsetOf(round, fullRound()));
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

TEST(SavedRoundText, DeepNestingNeitherOverflowsTheStackNorRestoresAnything) {
    // Deep enough that a parser calling itself once for each bracket would be likely to exhaust
    // the stack.
    const int depth = 1000000;
    const std::string open = R"({"blocks":)" + std::string(depth, '[');
    // The first text ends inside the brackets and is not valid JSON. The second closes them all
    // and goes on to a good cell, so its only fault is that the one entry of "blocks" is an array,
    // not an object.
    const std::string closed = open + std::string(depth, ']') + R"(,"boards":[)" + GOOD_CELL + "]}";
    for (const std::string& text : {open, closed}) {
        eng::LogCapture log;
        SavedRound round = parseSavedRound(text, SOURCE);
        EXPECT_EQ(round.blocks, std::vector<SavedTrayPiece>{});
        EXPECT_EQ(log.lines().size(), 1u);
        // The good cell after the nesting must survive in the closed text, while the unclosed one
        // gives no cells. The texts are compared by value because the loop runs over copies.
        EXPECT_EQ(round.boards.size(), text == closed ? 1u : 0u);
    }
}

// Whatever a damaged byte makes of the file, what comes out keeps every limit, so the board and
// the tray can take it without a check of their own.
TEST(SavedRoundText, ADamagedByteNeverYieldsAnEntryOutsideTheLimits) {
    const std::string text = FULL_TEXT;
    int accepted = 0;
    for (std::size_t offset = 0; offset < text.size(); ++offset) {
        // Digits and the minus sign alter values, the rest mostly alter structure. In
        // "indexBlock":36, a 9 for the 6 gives 39, which is out of range, but a space for the 3
        // gives a valid shape 6. Damage can thus yield entries that were never saved, so the
        // checks below test the limits and not membership of fullRound().
        for (char replacement : std::string("09-}],:\"x ")) {
            std::string damaged = text;
            damaged[offset] = replacement;
            eng::LogCapture log;
            SavedRound round = parseSavedRound(damaged, SOURCE);
            // insert() reports false in second when the value is already there, so a second piece
            // in one slot fails the check.
            std::set<int> slots;
            for (const SavedTrayPiece& piece : round.blocks) {
                EXPECT_TRUE(piece.shape >= 0 && piece.shape <= 36) << damaged;
                EXPECT_TRUE(piece.slot >= 0 && piece.slot <= 2) << damaged;
                EXPECT_TRUE(slots.insert(piece.slot).second) << damaged;
            }
            // Keyed by position alone: two cells on one square fail even if their colours differ.
            std::set<std::pair<int, int>> cells;
            for (const SavedCell& cell : round.boards) {
                EXPECT_TRUE(cell.color >= 1 && cell.color <= 6) << damaged;
                EXPECT_TRUE(cell.row >= 0 && cell.row <= 7) << damaged;
                EXPECT_TRUE(cell.column >= 0 && cell.column <= 7) << damaged;
                EXPECT_TRUE(cells.insert({cell.row, cell.column}).second) << damaged;
            }
            // Counted because the loops above check nothing when a parse gives an empty round;
            // without the total, a parser that rejected every text would pass.
            accepted += int(round.blocks.size() + round.boards.size());
        }
    }
    EXPECT_GT(accepted, 0) << "some damage leaves valid entries behind";
}

}  // namespace

namespace {

// A file of many bad entries once wrote a log line for each: millions for a large file. The
// first eight of an array are named, the rest counted in one line.
TEST(SavedRoundText, ManyBadEntriesGiveAFewLogLines) {
    std::string cells;
    for (int i = 0; i < 10000; ++i) {
        // Each cell ends in a comma, so the array needs one more entry to be valid JSON. The good
        // cell added below closes it and also shows that parsing goes on to the last entry after
        // the logging has stopped.
        cells += R"({"color":9,"row":0,"column":0},)";
    }
    const std::string text = R"({"blocks":[1,2,3,4,5,6,7,8,9,10],"boards":[)" + cells +
                             R"({"color":1,"row":7,"column":7}]})";
    eng::LogCapture log;
    const SavedRound round = parseSavedRound(text, "blockgame.json");
    // The parentheses keep the commas inside the braces from being taken as separators of macro
    // arguments.
    EXPECT_EQ(round, (SavedRound{{}, {{1, 7, 7}}}));
    ASSERT_EQ(log.lines().size(), 18u);
    EXPECT_NE(log.lines()[8].find("2 more entries of \"blocks\" ignored"), std::string::npos)
        << log.lines()[8];
    EXPECT_NE(log.lines()[17].find("9992 more entries of \"boards\" ignored"), std::string::npos)
        << log.lines()[17];
}

}  // namespace
