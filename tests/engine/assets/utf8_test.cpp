/*
 * Checks the UTF-8 codec first against byte strings written out by hand, then against itself. The
 * decoding table fixes how many replacement characters a malformed sequence yields. The round trip
 * shows that encoder and decoder agree, and two fixed byte strings keep them from being wrong in
 * the same way.
 */
#include "engine/assets/utf8.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

constexpr char32_t R = REPLACEMENT_CHARACTER;

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u32string expected;
};

TEST(Utf8, DecodesEachWellFormedLengthAndReplacesEachBrokenPart) {
    // A valid prefix that is cut short counts as one broken part, so E9 87 gives one R. Where the
    // second byte cannot follow the lead, the bytes are replaced one by one, so E0 80 AF gives
    // three.
    const DecodeCase cases[] = {
        {"ascii", "score 42", U"score 42"},
        {"two bytes", "\xC3\xA9", U"\u00E9"},
        {"three bytes", "\xE9\x87\x91\xE5\xB8\x81", U"\u91D1\u5E01"},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"edges of the ranges", "\x7F\xC2\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF",
         U"\u007F\u0080\uFFFF\U0010FFFF"},
        {"nul kept", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
        {"stray continuation", "a\x80z", {U'a', R, U'z'}},
        {"truncated at the end", "\xE9\x87", {R}},
        {"truncated before ascii", "\xE9\x87z", {R, U'z'}},
        {"truncated before a lead", "\xE9\xE9\x87\x91", {R, U'\u91D1'}},
        {"overlong two bytes", "\xC0\xAF", {R, R}},
        {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"above the last code point", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"invalid lead", "\xF5\xFF", {R, R}},
    };
    for (const DecodeCase& c : cases) {
        EXPECT_EQ(decodeUtf8(c.bytes), c.expected) << c.name;
    }
}

TEST(Utf8, EncodesWhatDecodingReadsBack) {
    const std::u32string texts[] = {U"", U"0123", U"\u91D1\u5E01\u4E0D\u8DB3", U"\U0001F600x",
                                    U"\u007F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF"};
    for (const std::u32string& text : texts) {
        EXPECT_EQ(decodeUtf8(encodeUtf8(text)), text);
    }
    EXPECT_EQ(encodeUtf8(U"\u91D1"), "\xE9\x87\x91");
    // Neither a surrogate nor a value past U+10FFFF has a UTF-8 form, so both come out as EF BF
    // BD.
    EXPECT_EQ(encodeUtf8(std::u32string{char32_t(0xD800), char32_t(0x110000)}),
              "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace eng
