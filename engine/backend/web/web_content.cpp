#include "engine/backend/web/web_content.h"

// web_content.js
extern "C" {
int tavolinContentArrived();
int tavolinContentReadyStep();
int tavolinContentFailure(char* out, int capacity);
}

namespace eng {

bool WebContent::arrived() {
    return tavolinContentArrived() != 0;
}

int WebContent::readyThroughStep() {
    return tavolinContentReadyStep();
}

std::optional<std::string> WebContent::failure() {
    // One line on the page: a longer text would not be read anyway.
    char text[512] = {};
    if (!tavolinContentFailure(text, int(sizeof text))) {
        return std::nullopt;
    }
    return std::string(text);
}

}  // namespace eng
