// A frame animation: sprite frames shown in turn, each for the same time.
#pragma once

#include <vector>

#include "engine/assets/sprite_frame.h"

namespace eng {

// Holds one reference to each frame from init until destruction; a frame listed twice is retained
// and released twice.
class Animation : public Ref {
  public:
    ~Animation() override {
        for (SpriteFrame* frame : frames_) {
            frame->release();
        }
    }
    bool init(std::vector<SpriteFrame*> frames, float delayPerFrame) {
        frames_ = std::move(frames);
        // Retains before the arguments are judged, so the destructor's releases balance even when
        // init returns false. Null frames are not allowed.
        for (SpriteFrame* frame : frames_) {
            frame->retain();
        }
        delayPerFrame_ = delayPerFrame;
        return !frames_.empty() && delayPerFrame > 0;
    }
    static Animation* create(std::vector<SpriteFrame*> frames, float delayPerFrame) {
        return createObject<Animation>(std::move(frames), delayPerFrame);
    }

    const std::vector<SpriteFrame*>& frames() const { return frames_; }
    float delayPerFrame() const { return delayPerFrame_; }
    // Eight frames at 0.1 each last 0.8 for one pass.
    float duration() const { return delayPerFrame_ * float(frames_.size()); }

  private:
    std::vector<SpriteFrame*> frames_;
    float delayPerFrame_ = 0;
};

}  // namespace eng
