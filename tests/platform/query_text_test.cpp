/*
 * Checks two text helpers against tables of inputs and expected outputs: one percent-encodes a
 * string byte by byte, the other prints a float as printf's %g does.
 */
#include "platform/query_text.h"

#include <gtest/gtest.h>

namespace {

// A two-byte character becomes two escapes, so C3 BC gives %C3%BC. The case with an embedded null
// needs its explicit length of 3, or the string would end after the "a".
TEST(PercentEncode, OnlyUnreservedCharactersPassUnchanged) {
    const struct {
        std::string value;
        std::string encoded;
    } cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a&b=c?d#e f", "a%26b%3Dc%3Fd%23e%20f"},
        {"+/%:;,@!*'()[]", "%2B%2F%25%3A%3B%2C%40%21%2A%27%28%29%5B%5D"},
        {"\xC3\xBC\xE4\xB8\xAD", "%C3%BC%E4%B8%AD"},
        {std::string("a\0b", 3), "a%00b"},
        {"\x7F\xFF\n", "%7F%FF%0A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(percentEncode(c.value), c.encoded) << c.value;
    }
}

// Exponents appear from a million up and below 0.0001.
TEST(GeneralNumber, SixSignificantDigitsWithoutTrailingZeros) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {1080.0f, "1080"},
        {1080.5f, "1080.5"},
        {1920.25f, "1920.25"},
        {0.0f, "0"},
        {0.5f, "0.5"},
        {123456.0f, "123456"},
        {1234567.0f, "1.23457e+06"},
        {1080.123456f, "1080.12"},
        {0.0001f, "0.0001"},
        {0.00001f, "1e-05"},
        {-2.5f, "-2.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(generalNumber(c.value), c.text) << c.value;
    }
}

}  // namespace
