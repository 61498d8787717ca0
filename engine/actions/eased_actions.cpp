// Easing: the wrapped action's progress follows a curve of the real progress. The child is
// stepped by the growth of its eased time, so any action of finite duration can be eased.
#include <cmath>

#include "engine/actions/action_factories.h"
#include "engine/core/log.h"

namespace eng {

namespace {

class EaseOutCubic : public IntervalAction {
  public:
    ~EaseOutCubic() override { inner_->release(); }
    bool init(Action* inner) {
        inner_ = inner;
        inner_->retain();
        return initWithDuration(inner->duration());
    }
    void startWithTarget(Node* target) override {
        IntervalAction::startWithTarget(target);
        innerTime_ = 0;
        inner_->startWithTarget(target);
    }
    void update(float t) override {
        if (!target_) {
            return;
        }
        const double remaining = 1.0 - double(t);
        const double eased = 1.0 - remaining * remaining * remaining;
        const double innerTime = eased * double(duration());
        const double growth = innerTime - innerTime_;
        innerTime_ = innerTime;
        inner_->step(float(growth));
    }
    void stop() override {
        inner_->stop();
        IntervalAction::stop();
    }

  private:
    Action* inner_ = nullptr;
    double innerTime_ = 0;
};

}  // namespace

Action* easeOutCubic(Action* action) {
    if (!action) {
        logLine("easeOutCubic: no action to ease");
        return nullptr;
    }
    if (!std::isfinite(action->duration())) {
        logLine("easeOutCubic: an action that never ends is not eased");
        return action;
    }
    return createObject<EaseOutCubic>(action);
}

}  // namespace eng
