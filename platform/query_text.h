// The texts that go into the query strings of the usage reports.
#pragma once

#include <string>
#include <string_view>

// Every byte except letters, digits, "-", ".", "_" and "~" as "%XX" (upper-case hex), so that no
// value can add, end or split a parameter.
std::string percentEncode(std::string_view value);

// Decimal general notation with up to six significant digits and no trailing zeros: 1080 is
// "1080", 1080.5 is "1080.5", 1234567 is "1.23457e+06".
std::string generalNumber(float value);
