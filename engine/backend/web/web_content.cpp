#include "engine/backend/web/web_content.h"

#include <emscripten/emscripten.h>

#include <memory>
#include <utility>

// web_content.js
extern "C" {
int tavolinContentArrived();
int tavolinContentReadyStep();
int tavolinContentFailure(char* out, int capacity);
}

namespace eng {

namespace {

// How often a wait for the content looks again, in milliseconds.
constexpr int CONTENT_POLL_MS = 20;

using Then = std::function<void(std::optional<std::string> failure)>;

}  // namespace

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

void WebContent::whenArrived(Then then) {
    if (std::optional<std::string> why = failure()) {
        then(std::move(why));
        return;
    }
    if (arrived()) {
        then(std::nullopt);
        return;
    }
    emscripten_async_call(
        [](void* waiting) {
            std::unique_ptr<Then> next(static_cast<Then*>(waiting));
            whenArrived(std::move(*next));
        },
        new Then(std::move(then)), CONTENT_POLL_MS);
}

}  // namespace eng
