// A replay's end held against the recorded one: members compared as JSON values (objects in
// any order), the first that differs named with both values, and no recorded state, however
// deep or long, able to crash the comparison or flood the message.
#include "engine/session/final_state_comparison.h"

#include <gtest/gtest.h>

#include <string>

namespace eng {
namespace {

const std::string PLAYED =
    R"({"time":3.5,"scene":"game","state":1,"score":40,"highScore":90,"combo":0,"coins":7,)"
    R"("board":["00000000","00000001"],"tray":[null,{"shape":3,"color":2}],)"
    R"("popups":{"consent":false,"result":false},"store":{"coin":7,"isAgree":true},"log":[]})";

TEST(FinalStateComparison, NamesTheFirstReplayedMemberThatDiffers) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        // The same end, written otherwise: members reordered, what is not replayed differs.
        {R"({"store":{"isAgree":true,"coin":7},"coins":7,"combo":0,"highScore":90,"score":40,)"
         R"("state":1,"board":["00000000","00000001"],"tray":[null,{"color":2,"shape":3}],)"
         R"("popups":{"result":false,"consent":false},"time":99,"log":["other"]})",
         ""},
        {R"({"state":1,"score":41})",
         R"(the replay ends with another "score" than the recording: recorded 41, replayed 40)"},
        {R"({"state":2})",
         R"(the replay ends with another "state" than the recording: recorded 2, replayed 1)"},
        {R"({"state":1,"score":40,"highScore":90,"combo":0,"coins":7,)"
         R"("board":["00000000","00000001"],"tray":[null,{"shape":3,"color":2,"gray":false}]})",
         R"(the replay ends with another "tray" than the recording: recorded )"
         R"([null,{"shape":3,"color":2,"gray":false}], replayed [null,{"shape":3,"color":2}])"},
        // A member the recording lacks is null there.
        {R"({})", R"(the replay ends with another "state" than the recording: recorded null)"},
        {R"([1])", "the recorded final state is not a JSON object"},
    };
    for (const auto& [recorded, message] : cases) {
        const std::string found = finalStateDifference(recorded, PLAYED);
        EXPECT_EQ(found.substr(0, message.empty() ? std::string::npos : message.size()), message)
            << recorded;
    }
}

TEST(FinalStateComparison, DeepOrLongValuesAreComparedAndShownShortened) {
    const std::string deep(100000, '[');
    const std::string deepState = R"({"state":)" + deep + std::string(100000, ']') + "}";
    const std::string found = finalStateDifference(deepState, PLAYED);
    EXPECT_EQ(found, R"(the replay ends with another "state" than the recording: recorded )" +
                         std::string(SHOWN_VALUE_BYTES, '[') + "..., replayed 1");
    // Equal deep values compare equal without recursion.
    EXPECT_EQ(finalStateDifference(deepState, deepState), "");

    // A long text is cut before a whole character, never inside one.
    const std::string chinese = [] {
        std::string text;
        for (int i = 0; i < 1000; ++i) {
            text += "李";
        }
        return text;
    }();
    const std::string named = finalStateDifference(R"({"state":")" + chinese + "\"}", PLAYED);
    const std::size_t from = named.find("recorded \"") + 10;
    const std::size_t to = named.find("...");
    ASSERT_NE(to, std::string::npos) << named.substr(0, 200);
    EXPECT_EQ((to - from) % 3, 0u) << "a character cut in two";
    EXPECT_LE(to - from, SHOWN_VALUE_BYTES);
}

}  // namespace
}  // namespace eng
