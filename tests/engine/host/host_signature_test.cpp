/*
 * Checks the parser that turns a JNI-style method signature into argument types and a result type,
 * and the mapping between host types and their codes. Valid texts are compared with the expected
 * structure; malformed ones must give a reason and leave the output as it was.
 */
#include "engine/host/host_signature.h"

#include <gtest/gtest.h>

namespace {

using eng::HOST_TYPE_BOOL;
using eng::HOST_TYPE_INT;
using eng::HOST_TYPE_STRING;
using eng::HOST_TYPE_VOID;
using eng::HostSignature;

struct ValidCase {
    const char* text;
    HostSignature expected;
};

TEST(HostSignature, WellFormedSignaturesGiveArgumentAndResultTypes) {
    // The rows cover no arguments, one, and several in a row. Codes follow each other without
    // separators, so "(ILjava/lang/String;Z)V" is split only by the semicolon that ends the class
    // name.
    const ValidCase cases[] = {
        {"()V", {{}, HOST_TYPE_VOID}},
        {"()Z", {{}, HOST_TYPE_BOOL}},
        {"()Ljava/lang/String;", {{}, HOST_TYPE_STRING}},
        {"(I)V", {{HOST_TYPE_INT}, HOST_TYPE_VOID}},
        {"(ILjava/lang/String;Z)V",
         {{HOST_TYPE_INT, HOST_TYPE_STRING, HOST_TYPE_BOOL}, HOST_TYPE_VOID}},
        {"(Ljava/lang/String;Ljava/lang/String;)I",
         {{HOST_TYPE_STRING, HOST_TYPE_STRING}, HOST_TYPE_INT}},
        {"(ZZ)Z", {{HOST_TYPE_BOOL, HOST_TYPE_BOOL}, HOST_TYPE_BOOL}},
    };
    for (const ValidCase& c : cases) {
        HostSignature parsed;
        std::string problem;
        EXPECT_TRUE(eng::parseHostSignature(c.text, parsed, problem)) << c.text << ": " << problem;
        EXPECT_EQ(parsed, c.expected) << c.text;
    }
}

TEST(HostSignature, MalformedSignaturesAreRejectedWithAReasonAndLeaveTheOutputAlone) {
    // Near misses: missing parts, void as an argument, an unfinished or different class name, JNI
    // types the parser does not take, wrong case, and extra characters before or after a valid
    // signature.
    const char* cases[] = {
        "",
        "V",
        "I)V",
        "(",
        "()",
        "(I",
        "(I)",
        "(V)V",
        "(Ljava/lang/String)V",
        "(Ljava/lang/Object;)V",
        "(Ljava/lang/String;",
        "(J)V",
        "([I)V",
        "()D",
        "()VV",
        "()V ",
        " ()V",
        "(i)V",
    };
    // Neither empty nor the start of a case below, so a parser that clears or half fills its
    // output before failing is caught.
    const HostSignature untouched{{HOST_TYPE_BOOL}, HOST_TYPE_INT};
    for (const char* text : cases) {
        HostSignature parsed = untouched;
        std::string problem;
        EXPECT_FALSE(eng::parseHostSignature(text, parsed, problem)) << '"' << text << '"';
        EXPECT_FALSE(problem.empty()) << '"' << text << '"';
        EXPECT_EQ(parsed, untouched) << '"' << text << '"';
    }
}

TEST(HostSignature, ValuesCarryTheTypeOfTheirCode) {
    EXPECT_EQ(eng::hostTypeOf(eng::HostValue{std::int32_t{7}}), HOST_TYPE_INT);
    EXPECT_EQ(eng::hostTypeOf(eng::HostValue{true}), HOST_TYPE_BOOL);
    EXPECT_EQ(eng::hostTypeOf(eng::HostValue{std::string("x")}), HOST_TYPE_STRING);
    // Goes the other way round: each type's code is placed after "()" and must parse back to the
    // same type, as bool does through "()Z".
    for (auto type : {HOST_TYPE_VOID, HOST_TYPE_INT, HOST_TYPE_BOOL, HOST_TYPE_STRING}) {
        HostSignature parsed;
        std::string problem;
        std::string text = "()" + std::string(eng::hostTypeCode(type));
        ASSERT_TRUE(eng::parseHostSignature(text, parsed, problem)) << text;
        EXPECT_EQ(parsed.result, type) << text;
    }
}

}  // namespace
