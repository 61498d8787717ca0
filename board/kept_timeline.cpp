/*
 * Looks the timeline up by tag instead of using the kept pointer, which may dangle once its action
 * has been stopped.
 */
#include "board/kept_timeline.h"

#include "engine/layout/layout_loader.h"
#include "engine/layout/timeline.h"
#include "engine/scene/node.h"

eng::Timeline* keepTimeline(eng::Node* node, eng::Timeline* kept, int tag, const char* file) {
    if (!node || !kept) {
        return kept;
    }
    if (auto* live = dynamic_cast<eng::Timeline*>(node->getActionByTag(tag))) {
        return live;
    }
    eng::Timeline* fresh = eng::loadTimeline(file);
    if (fresh) {
        fresh->setTag(tag);
        node->runAction(fresh);
    }
    // Null after a failed load; a caller keeping it gets null from then on.
    return fresh;
}
