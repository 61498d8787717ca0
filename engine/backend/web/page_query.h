// The query of the page's address ("index.html?demo"), for choices a page is opened with, and
// whether another address is on the page's own origin.
#pragma once

#include <string>

namespace eng {

// Whether the query names `name`, with or without a value.
bool pageQueryHas(const std::string& name);
// The value of `name` in the query, "" when it has none or is absent.
std::string pageQueryValue(const std::string& name);
// Whether `address` is an absolute http(s) address on the page's own scheme, host and port.
bool pageOwnsAddress(const std::string& address);

}  // namespace eng
