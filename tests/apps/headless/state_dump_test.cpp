// The lines kept between two dumps are the latest, up to the limit, and the dump says how many
// were let go, only when some were.
#include "apps/headless/state_dump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using runner::BoundedLines;

// The least that stateDump can be given: an empty scene name and no members of its own to write.
class NoGame : public runner::GameDriver {
  public:
    bool start(const runner::RunnerOptions&) override { return true; }
    bool runGameCommand(const runner::Command&, runner::RunnerControls&, std::string&) override {
        return false;
    }
    std::string sceneName() const override { return ""; }
    void writeGameMembers(runner::JsonWriter&) const override {}
};

TEST(SinceDump, TheLatestLinesAreKeptAndTheRestCounted) {
    BoundedLines lines(3);
    lines.add("a");
    // Six lines meet a limit of three: a and b go, while c, d and e stay.
    lines.add(std::vector<std::string>{"b", "c", "d", "e"});
    BoundedLines::Taken taken = lines.take();
    EXPECT_EQ(taken.lines, (std::vector<std::string>{"c", "d", "e"}));
    EXPECT_EQ(taken.dropped, 2u);
    // The count must restart along with the lines; carried over, it would still read 2 after this
    // take.
    lines.add("f");
    taken = lines.take();
    EXPECT_EQ(taken.lines, (std::vector<std::string>{"f"})) << "a take starts afresh";
    EXPECT_EQ(taken.dropped, 0u);
}

TEST(SinceDump, TheDumpSaysWhatWasDroppedOnlyWhenSomethingWas) {
    NoGame game;
    // Each part pairs the kept lines with the number dropped, in the order log, sounds, requests.
    runner::SinceDump whole{{{"line"}, 0}, {{"click.mp3"}, 0}, {{}, 0}};
    const std::string plain = runner::stateDump(1.5, game, whole);
    // The brace right after the requests shows that nothing follows the three lists when no line
    // was lost.
    EXPECT_NE(plain.find("\"log\":[\"line\"],\"sounds\":[\"click.mp3\"],\"requests\":[]}"),
              std::string::npos)
        << plain;
    EXPECT_EQ(plain.find("dropped"), std::string::npos) << plain;

    // One list that lost lines is enough to bring in the whole object, with zeros for the other
    // two.
    runner::SinceDump cut{{{"line"}, 0}, {{"click.mp3"}, 476561}, {{}, 0}};
    const std::string dropped = runner::stateDump(1.5, game, cut);
    EXPECT_NE(dropped.find("\"dropped\":{\"log\":0,\"sounds\":476561,\"requests\":0}}"),
              std::string::npos)
        << dropped;
}

}  // namespace
