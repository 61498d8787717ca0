// Frame animation: the sprite shows each frame of an animation in turn for the same time.
#include <algorithm>
#include <cmath>

#include "engine/actions/action_factories.h"
#include "engine/core/log.h"
#include "engine/scene/sprite.h"

namespace eng {

namespace {

// Sums of frame times land a hair below a frame boundary; this much of a frame counts as
// reaching it.
constexpr double FRAME_TOLERANCE = 1e-4;

class Animate : public IntervalAction {
  public:
    ~Animate() override { animation_->release(); }
    bool init(Animation* animation) {
        animation_ = animation;
        animation_->retain();
        return initWithDuration(animation->duration());
    }
    void startWithTarget(Node* target) override {
        IntervalAction::startWithTarget(target);
        sprite_ = dynamic_cast<Sprite*>(target);
        shown_ = -1;
        if (!sprite_) {
            logLine("animate: the node is not a sprite; the animation does nothing");
        }
    }
    void update(float t) override {
        if (!sprite_ || !target_) {
            return;
        }
        const int count = int(animation_->frames().size());
        const double frames = elapsed() / double(animation_->delayPerFrame());
        const int index = t >= 1
                              ? count - 1
                              : std::clamp(int(std::floor(frames + FRAME_TOLERANCE)), 0, count - 1);
        if (index != shown_) {
            shown_ = index;
            sprite_->setSpriteFrame(animation_->frames()[std::size_t(index)]);
        }
    }

  private:
    Animation* animation_ = nullptr;
    Sprite* sprite_ = nullptr;
    int shown_ = -1;
};

}  // namespace

Action* animate(Animation* animation) {
    if (!animation) {
        logLine("animate: no animation; nothing to play");
        return delay(0);
    }
    return createObject<Animate>(animation);
}

}  // namespace eng
