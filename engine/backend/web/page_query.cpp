/*
 * Passes names and addresses to the page's JavaScript as C strings and turns its answers into C++
 * values, any nonzero int meaning true.
 */
#include "engine/backend/web/page_query.h"

// web_app.js
extern "C" {
int tavolinPageQueryHas(const char* name);
int tavolinPageQueryValue(const char* name, char* out, int capacity);
int tavolinPageOwnsAddress(const char* address);
}

namespace eng {

bool pageQueryHas(const std::string& name) {
    return tavolinPageQueryHas(name.c_str()) != 0;
}

std::string pageQueryValue(const std::string& name) {
    // Room for an address; a longer value is cut.
    char value[1024] = {};
    // The zeroed buffer reads as an empty string if the script writes nothing.
    tavolinPageQueryValue(name.c_str(), value, int(sizeof value));
    return value;
}

bool pageOwnsAddress(const std::string& address) {
    return tavolinPageOwnsAddress(address.c_str()) != 0;
}

}  // namespace eng
