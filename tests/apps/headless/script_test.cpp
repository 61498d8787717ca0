/*
 * Feeds script text to the runner's parser through a string stream and checks the commands or the
 * error that come back. Good scripts are read for their kinds, arguments and line numbers. Bad
 * ones must fail with a message that opens with the number and text of the offending line. No game
 * runs here, so each test rests on the parse result alone.
 */
#include "apps/headless/script.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

runner::ScriptResult parse(const std::string& text) {
    std::istringstream in(text);
    return runner::parseScript(in);
}

TEST(Script, CommandsKeepTheirArgumentsAndLineNumbers) {
    auto result = parse(
        "# comment\n"
        "\n"
        "wait 0.5\n"
        "down 10 -20.5\n"
        "tap btn_pause\n"
        "type name_input 张三 李\n"
        "drag 2 7 -1 hold\n"
        "tray 1 34 -1\n"
        "seed 7\n"
        "dump\r\n"
        "bot 3\n"
        "monkey 200000\n"
        "key Shift+Tab\n");
    ASSERT_TRUE(result.ok) << result.error;
    const auto& c = result.commands;
    // Thirteen lines go in; the comment and the blank line yield no command, so eleven remain.
    ASSERT_EQ(c.size(), 11u);
    EXPECT_EQ(c[0].kind, runner::CommandKind::WAIT);
    EXPECT_EQ(c[0].lineNumber, 3);
    EXPECT_FLOAT_EQ(c[0].seconds, 0.5f);
    EXPECT_EQ(c[1].point, eng::Vec2(10, -20.5f));
    EXPECT_EQ(c[2].name, "btn_pause");
    EXPECT_EQ(c[3].name, "name_input");
    EXPECT_EQ(c[3].text, "张三 李");
    EXPECT_EQ(c[4].slot, 2);
    EXPECT_EQ(c[4].row, 7);
    EXPECT_EQ(c[4].column, -1);
    EXPECT_TRUE(c[4].hold);
    EXPECT_EQ(c[5].shape, 34);
    EXPECT_EQ(c[5].colour, -1);
    EXPECT_EQ(c[6].seed, 7u);
    // This line ends in \r\n, so the carriage return must not become part of the word.
    EXPECT_EQ(c[7].kind, runner::CommandKind::DUMP);
    EXPECT_EQ(c[8].kind, runner::CommandKind::BOT);
    EXPECT_EQ(c[8].count, 3);
    EXPECT_EQ(c[9].kind, runner::CommandKind::MONKEY);
    EXPECT_EQ(c[9].count, 200000);
    EXPECT_EQ(c[9].lineNumber, 12);
    EXPECT_EQ(c[10].kind, runner::CommandKind::KEY);
    EXPECT_EQ(c[10].key, eng::KEY_SHIFT_TAB);
}

// One space or tab after the name is consumed and the rest is kept, so two spaces leave one at the
// head of the text. A missing text gives an empty string, not an error.
TEST(Script, TypeKeepsTheTextAfterTheOneSeparatingSpaceExactly) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"type TextField_name 张三", "张三"},
        {"type TextField_name  张三 ", " 张三 "},
        {"type TextField_id 11010119900307001 ", "11010119900307001 "},
        {"  type\tTextField_name\t a\tb", " a\tb"},
        {"type TextField_name ", ""},
        {"type TextField_name", ""},
    };
    for (const auto& [line, text] : cases) {
        auto result = parse(line + "\n");
        ASSERT_TRUE(result.ok) << line << ": " << result.error;
        EXPECT_EQ(result.commands.at(0).text, text) << "'" << line << "'";
    }
}

TEST(Script, BoardTakesTheNextEightLines) {
    auto result = parse(
        "board\n"
        "00000000\n11111111\n22222222\n33333333\n44444444\n55555555\n66666666\n01234560\n"
        "dump\n");
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.commands.size(), 2u);
    EXPECT_EQ(result.commands[0].board[1], "11111111");
    EXPECT_EQ(result.commands[0].board[7], "01234560");
    EXPECT_EQ(result.commands[1].lineNumber, 10);
}

TEST(Script, BadLinesNameTheirNumberAndText) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"wait\n", "line 1: wait: "},
        {"wait -1\n", "line 1: wait -1: "},
        {"dump\nfly 1 2\n", "line 2: fly 1 2: "},
        {"down 1\n", "line 1: down 1: "},
        {"up 1 y\n", "line 1: up 1 y: "},
        {"drag 3 0 0\n", "line 1: drag 3 0 0: "},
        {"drag 0 0 0 keep\n", "line 1: drag 0 0 0 keep: "},
        {"tray 0 x 1\n", "line 1: tray 0 x 1: "},
        {"board\n00000000\n0000000\n", "line 3: 0000000: "},
        {"board\n00000000\n", "line 3: : "},
        {"board\n00000000\n00000007\n", "line 3: 00000007: "},
        {"dump now\n", "line 1: dump now: "},
        {"bot\n", "line 1: bot: "},
        {"bot 0\n", "line 1: bot 0: "},
        {"bot x\n", "line 1: bot x: "},
        {"bot 2 rounds\n", "line 1: bot 2 rounds: "},
        {"wait 1\nmonkey -1\n", "line 2: monkey -1: "},
        {"monkey 1.5\n", "line 1: monkey 1.5: "},
        {"key\n", "line 1: key: "},
        {"key enter\n", "line 1: key enter: "},
        {"key Enter Space\n", "line 1: key Enter Space: "},
        {"monkey 99999999999\n", "line 1: monkey 99999999999: "},
    };
    for (const auto& [text, prefix] : cases) {
        auto result = parse(text);
        EXPECT_FALSE(result.ok) << text;
        // Searching back from position 0 can match only at the start, so 0 means the message
        // begins with the prefix. The reason after it is left open.
        EXPECT_EQ(result.error.rfind(prefix, 0), 0u)
            << "expected a message starting \"" << prefix << "\", got \"" << result.error << "\"";
        // Good commands before the bad line are discarded too, as with the dump before fly.
        EXPECT_TRUE(result.commands.empty());
    }
}

}  // namespace
