// The rotate panel with its two buttons and the ring over each tray slot.
#include "assists/rotate_panel.h"

#include <string>

#include "engine/core/log.h"
#include "engine/layout/layout_loader.h"
#include "engine/layout/timeline.h"
#include "engine/scene/find_node.h"
#include "engine/scene/node.h"
#include "engine/ui/on_release.h"

namespace {

constexpr const char* PANEL_LAYOUT = "res/csb/widget/node_rotation.csb";
constexpr const char* LOOP_LAYOUT = "res/csb/widget/ani_rotate_loop.csb";
constexpr const char* ROTATE_BUTTONS[] = {"btn_plus", "btn_rotation"};

}  // namespace

void RotatePanel::build(eng::Node* root, const std::function<void(const char*)>& onButton) {
    if (built_) {
        return;
    }
    // Set before the lookups, so a layout that lacks the panel is logged once and not searched
    // again.
    built_ = true;
    for (int slot = 0; slot < RotateMode::SLOTS; ++slot) {
        const std::string name = "ani_rotate_loop_" + std::to_string(slot);
        eng::Node* marker = eng::findNode(root, name);
        if (!marker) {
            eng::logf("GameScene: the slot marker \"%s\" is missing", name.c_str());
            // This slot's marker and timeline stay null, which showMarkers and hideMarkers skip;
            // the other slots are still set up.
            continue;
        }
        markers_[std::size_t(slot)] = marker;
        if (eng::Timeline* timeline = eng::loadTimeline(LOOP_LAYOUT)) {
            marker->runAction(timeline);
            markerTimelines_[std::size_t(slot)] = timeline;
        }
        marker->setVisible(false);
    }

    panel_ = eng::findNode(root, "node_rotation");
    // The rings set up above stay usable, but play then does nothing and no button is wired.
    if (!panel_) {
        eng::logLine("GameScene: the rotate panel \"node_rotation\" is missing");
        return;
    }
    timeline_ = eng::loadTimeline(PANEL_LAYOUT);
    if (timeline_) {
        panel_->runAction(timeline_);
    }
    for (const char* name : ROTATE_BUTTONS) {
        // The handler is copied into each callback because the reference may end with this call,
        // while `name` points at a string literal and lasts.
        if (!eng::onRelease(panel_, name, [onButton, name] { onButton(name); })) {
            eng::logf("GameScene: the rotate panel lacks the button \"%s\"", name);
        }
    }
}

void RotatePanel::play(const char* animation) {
    if (timeline_) {
        timeline_->play(animation, false);
    }
}

void RotatePanel::showMarkers() {
    for (std::size_t slot = 0; slot < markers_.size(); ++slot) {
        if (eng::Node* marker = markers_[slot]) {
            marker->setVisible(true);
        }
        if (eng::Timeline* timeline = markerTimelines_[slot]) {
            // Starting every timeline at frame 0 in the same pass keeps the rings in step,
            // whatever frame they had reached.
            timeline->playFrames(0, timeline->data().lastFrame(), true);
        }
    }
}

void RotatePanel::hideMarkers() {
    // Only visibility changes: the timelines are not stopped here, and the next showMarkers starts
    // them over.
    for (eng::Node* marker : markers_) {
        if (marker) {
            marker->setVisible(false);
        }
    }
}
