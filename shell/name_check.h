// The name check's form rule. The popup asks once for a name and an identity-card number; the
// form passes when the name is not empty and the number is exactly 18 bytes of UTF-8. Nothing
// else is examined: not the digits, the check digit or the date, and surrounding spaces count.
#pragma once

#include <cstddef>
#include <string_view>

inline constexpr std::string_view NAME_CHECK_EMPTY_NAME = "姓名不能为空";
inline constexpr std::string_view NAME_CHECK_BAD_ID = "身份证错误";
// In bytes, not characters: six three-byte characters pass as well as eighteen digits.
inline constexpr std::size_t NAME_CHECK_ID_BYTES = 18;

// What each field takes, in bytes: a name of a few dozen characters, and room beyond the valid
// length of the number so that a slip of one or two characters shows as typed. Drawing a text
// costs memory by its length, so no field is without a limit.
inline constexpr int NAME_CHECK_NAME_LIMIT = 64;
inline constexpr int NAME_CHECK_ID_LIMIT = 24;

// The warning to show for the entered texts, or "" when the form passes. An empty name wins
// whatever the number holds.
std::string_view nameFormWarning(std::string_view name, std::string_view idNumber);
