/*
 * Joins the layout cache to the builder and to timelines: both entry points fetch the shared
 * description and make a new object from it on each call.
 */
#include "engine/layout/layout_loader.h"

#include "engine/core/log.h"
#include "engine/layout/layout_builder.h"
#include "engine/layout/layout_cache.h"
#include "engine/layout/timeline.h"

namespace eng {

Node* loadLayout(const std::string& path) {
    const LayoutDescription* description = LayoutCache::shared().find(path);
    if (!description) {
        return nullptr;
    }
    return buildLayout(*description, path);
}

Timeline* loadTimeline(const std::string& path) {
    const LayoutDescription* description = LayoutCache::shared().find(path);
    // No log line here, because the cache reports a missing file; a file that failed earlier gives
    // null silently on later requests.
    if (!description) {
        return nullptr;
    }
    if (!description->timeline) {
        logf("layout %s: has no timeline", path.c_str());
        return nullptr;
    }
    return Timeline::create(*description->timeline);
}

}  // namespace eng
