// The platform's operation that opens a web address outside the game, in the system's browser.
// The game has no platform code of its own, so the app hands its platform's opener in before
// start-up; until it does, a request is only logged.
#pragma once

#include <functional>
#include <string>

// Opens `address`; false when it could not.
using AddressOpener = std::function<bool(const std::string& address)>;

// An empty opener goes back to logging only.
void setAddressOpener(AddressOpener opener);
// False, with a log line, when no opener is installed or the opener could not open the address.
bool openAddress(const std::string& address);
