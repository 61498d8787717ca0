#include "engine/backend/web/page_query.h"

// web_app.js
extern "C" int tavolinPageQueryHas(const char* name);

namespace eng {

bool pageQueryHas(const std::string& name) {
    return tavolinPageQueryHas(name.c_str()) != 0;
}

}  // namespace eng
