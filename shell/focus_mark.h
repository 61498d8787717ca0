// The frame that shows what a key acts on: a dark band with a light band inside it around a
// rectangle, so that it stands out on the dark board and on the paper popups alike. It is a
// child of the node it marks and moves, scales and fades with it.
#pragma once

#include "engine/core/geometry.h"
#include "engine/scene/node.h"

class FocusMark : public eng::Node {
  public:
    static FocusMark* create() { return eng::createObject<FocusMark>(); }
    bool init() override;

    // Frames `rect`, given in the space of `owner`, from outside; `band` is the width of the
    // whole frame in that space. Moves the mark from a node it framed before.
    void frame(eng::Node* owner, eng::Rect rect, float band);
    // Takes the mark off the node it frames.
    void hide();

  private:
    static constexpr int BARS = 4;
    eng::Node* outer_[BARS] = {};
    eng::Node* inner_[BARS] = {};
};
