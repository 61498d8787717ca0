/*
 * Checks that parseJson returns on extremely deep nesting and that findMember accepts a value of
 * any kind.
 */
#include "engine/files/json_document.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace eng {
namespace {

TEST(JsonDocument, DeeplyNestedInputIsRefusedWithoutExhaustingTheStack) {
    // Far deeper than a recursive parser's stack allows.
    for (const std::string& text :
         {std::string(400000, '['), std::string(400000, '[') + "1" + std::string(400000, ']')}) {
        LogCapture log;
        rapidjson::Document document;
        // Both outcomes pass, since the point is that the call returns; a refusal must be logged
        // with the file's name.
        bool parsed = parseJson(text, "deep.json", document, "ignored");
        if (!parsed) {
            EXPECT_TRUE(log.contains("deep.json: not valid JSON")) << "one line names the file";
        } else {
            EXPECT_TRUE(document.IsArray());
        }
    }
}

TEST(JsonDocument, MemberLookupIsSafeOnEveryKindOfValue) {
    rapidjson::Document document;
    ASSERT_TRUE(parseJson(R"([1, "a", {"k": 2}, null])", "kinds.json", document, ""));
    // Only the third element is an object. The others must give a null pointer, where rapidjson's
    // own FindMember would assert.
    for (const auto& value : document.GetArray()) {
        const rapidjson::Value* member = findMember(value, "k");
        EXPECT_EQ(member != nullptr, value.IsObject());
    }
}

}  // namespace
}  // namespace eng
