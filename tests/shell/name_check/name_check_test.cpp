/*
 * Runs nameFormWarning over a table of name and number pairs and compares the text it returns with
 * the expected warning. An empty name is reported ahead of a bad number, and a number passes on a
 * length of exactly 18 bytes: the rows accept digits, a letter, spaces and Chinese characters
 * alike.
 */
#include "shell/name_check.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

struct FormCase {
    // Becomes the test's name, so it must be unique in the suite and hold only letters, digits or
    // underscores.
    const char* label = "";
    std::string name;
    std::string idNumber;
    // Only a view: the text behind it must outlive the tests, as a string literal does.
    std::string_view warning;
};

class NameForm : public ::testing::TestWithParam<FormCase> {};

TEST_P(NameForm, ShowsTheWarningOfTheFirstRuleBroken) {
    const FormCase& row = GetParam();
    EXPECT_EQ(nameFormWarning(row.name, row.idNumber), row.warning)
        << "name \"" << row.name << "\", number \"" << row.idNumber << "\" (" << row.idNumber.size()
        << " bytes)";
}

// What a row expects when neither rule is broken.
constexpr std::string_view PASS = "";

// "身份证号码件" is six characters of three bytes each, 18 bytes, and passes; eighteen characters
// of which one takes three bytes are 20 bytes, and fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, NameForm,
    ::testing::Values(
        FormCase{"EighteenDigitsPass", "张三", "110105194912310021", PASS},
        FormCase{"SeventeenDigitsFail", "张三", "11010519491231002", NAME_CHECK_BAD_ID},
        FormCase{"NineteenDigitsFail", "张三", "1101051949123100210", NAME_CHECK_BAD_ID},
        FormCase{"CheckLetterIsNotExamined", "张三", "11010519491231002X", PASS},
        FormCase{"SixThreeByteCharactersPass", "张三", "身份证号码件", PASS},
        FormCase{"EighteenCharactersOfMoreBytesFail", "张三", "11010519491231002号",
                 NAME_CHECK_BAD_ID},
        FormCase{"EmptyNumberFails", "张三", "", NAME_CHECK_BAD_ID},
        FormCase{"EmptyNameWithAValidNumber", "", "110105194912310021", NAME_CHECK_EMPTY_NAME},
        FormCase{"EmptyNameWithABadNumber", "", "123", NAME_CHECK_EMPTY_NAME},
        FormCase{"ASpaceIsAName", " ", "110105194912310021", PASS},
        FormCase{"SpacesAroundTheNumberCountAsBytes", "张三", " 1101051949123100 ", PASS},
        FormCase{"SpacesAroundAFullNumberMakeItTooLong", "张三", " 110105194912310021 ",
                 NAME_CHECK_BAD_ID}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
