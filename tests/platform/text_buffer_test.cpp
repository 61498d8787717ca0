/*
 * Checks that copying text into a fixed buffer cuts between whole UTF-8 characters, stays inside
 * the buffer and tells by its result whether the whole text fitted.
 */
#include "platform/text_buffer.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// Eight bytes of room (seven of text) followed by guard bytes that must survive every copy.
TEST(CopyTextCut, CutsAtTheLastWholeCharacterAndNeverWritesPastTheBuffer) {
    const struct {
        const char* name;
        std::string text;
        std::string kept;
    } cases[] = {
        {"short", "abc", "abc"},
        {"exactly full", "abcdefg", "abcdefg"},
        {"one byte over", "abcdefgh", "abcdefg"},
        {"three-byte character across the end", "abcdef\xE4\xB8\xAD", "abcdef"},
        {"three-byte character ending at the last byte", "abcd\xE4\xB8\xAD", "abcd\xE4\xB8\xAD"},
        {"three-byte character one byte short", "abcde\xE4\xB8\xAD", "abcde"},
        {"four-byte characters", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"two-byte characters", "\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC", "\xC3\xBC\xC3\xBC\xC3\xBC"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        std::array<char, 12> memory;
        memory.fill('#');
        // The span offers only the first 8 of the 12 bytes, so the last four stay '#' unless the
        // copy runs over.
        bool whole = copyTextCut(c.text, std::span<char>(memory.data(), 8));
        EXPECT_EQ(std::string(memory.data()), c.kept) << c.name;
        // For "abcdef" and a three-byte character, 9 bytes meet room for 7; the cut falls back to
        // 6 and the result must be false.
        EXPECT_EQ(whole, c.kept.size() == c.text.size()) << c.name;
        EXPECT_EQ(std::string(memory.data() + 8, 4), "####") << c.name;
    }
}

TEST(CopyTextCut, EmptyBufferIsLeftAlone) {
    char untouched = '#';
    // With no room even for the terminator, nothing may be written.
    EXPECT_FALSE(copyTextCut("abc", std::span<char>(&untouched, 0)));
    EXPECT_EQ(untouched, '#');
}

}  // namespace
