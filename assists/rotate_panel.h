// The rotate panel with its two buttons and the ring over each tray slot: found in the main
// layout once, given their timelines, and played as rotate mode goes on and off.
#pragma once

#include <array>
#include <functional>

#include "assists/rotate_mode.h"

namespace eng {
class Node;
class Timeline;
}  // namespace eng

class RotatePanel {
  public:
    using Markers = std::array<eng::Node*, RotateMode::SLOTS>;
    using MarkerTimelines = std::array<eng::Timeline*, RotateMode::SLOTS>;

    // Finds the panel and the slot markers below `root`, starts their timelines and wires both
    // rotate buttons to `onButton`, which gets the button's name. Only the first call builds.
    void build(eng::Node* root, const std::function<void(const char* button)>& onButton);

    // The panel plays `animation` once, when it has a timeline.
    void play(const char* animation);
    // The rings show over every slot and loop.
    void showMarkers();
    void hideMarkers();

    eng::Node* panel() const { return panel_; }
    eng::Timeline* timeline() const { return timeline_; }
    const Markers& markers() const { return markers_; }
    const MarkerTimelines& markerTimelines() const { return markerTimelines_; }

  private:
    eng::Node* panel_ = nullptr;
    eng::Timeline* timeline_ = nullptr;
    Markers markers_ = {};
    MarkerTimelines markerTimelines_ = {};
    bool built_ = false;
};
