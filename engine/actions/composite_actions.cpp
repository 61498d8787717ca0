// Actions made of actions: one after another, together, and repeated. They step their children
// with the frame's time and hand on the time a finished child did not use.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/actions/action_factories.h"
#include "engine/core/log.h"

namespace eng {

namespace {

// Sequence, Spawn and Repeat turn one step of frame time into steps of their children, which
// CompositeAction keeps in a retained list. Starting one goes through begin, which resets the
// shared state; step then drives the children until one is unfinished or the composite calls
// finish with the time left over, which an enclosing composite reads through excessTime. A child's
// step can run callbacks that stop or restart the composite, so step notes generation_ first and
// returns at once when interrupted reports a change.
constexpr float FOREVER = std::numeric_limits<float>::infinity();
// A child that lasts no longer than this is replayed at most once a step by repeatForever,
// which could otherwise spin without using up the step's time.
constexpr float SHORTEST_LOOP = 1e-6f;

// Owns its children; remembers each start so that a step notices when a child's callback
// stopped or restarted the composite under it.
class CompositeAction : public Action {
  public:
    ~CompositeAction() override {
        for (Action* child : children_) {
            // Balances the retain in initChildren; a child lives on if someone else still holds
            // it.
            child->release();
        }
    }
    bool isDone() const override { return done_; }
    float excessTime() const override { return done_ ? excess_ : 0; }
    float duration() const override { return duration_; }

  protected:
    // Dropping nulls here lets the rest of the class use children_ without checks, but the list
    // may end up empty.
    bool initChildren(std::vector<Action*> actions, const char* what) {
        for (Action* action : actions) {
            if (!action) {
                logf("%s: a null action is skipped", what);
                continue;
            }
            action->retain();
            children_.push_back(action);
        }
        return true;
    }
    void begin(Node* target) {
        Action::startWithTarget(target);
        // A restart inside a child's callback leaves target_ set and done_ false, just like a
        // normal run; only the new number tells the outer step that its position is out of date.
        ++generation_;
        done_ = false;
        excess_ = 0;
    }
    void finish(float excess) {
        done_ = true;
        excess_ = excess;
    }
    // True when the composite was stopped or restarted since `generation`.
    bool interrupted(unsigned generation) const {
        // A plain stop does not change the number, so the cleared target is checked as well.
        return generation != generation_ || target_ == nullptr;
    }

    std::vector<Action*> children_;
    float duration_ = 0;
    unsigned generation_ = 0;

  private:
    bool done_ = false;
    float excess_ = 0;
};

class Sequence : public CompositeAction {
  public:
    bool init(std::vector<Action*> actions) {
        initChildren(std::move(actions), "sequence");
        for (Action* child : children_) {
            // One endless child makes the sum infinite, and the sequence then counts as endless
            // too.
            duration_ += child->duration();
        }
        return true;
    }
    void startWithTarget(Node* target) override {
        begin(target);
        current_ = 0;
        if (!children_.empty()) {
            children_[0]->startWithTarget(target);
        }
    }
    void step(float dt) override {
        if (isDone() || !target_) {
            return;
        }
        const unsigned generation = generation_;
        float remaining = dt;
        while (current_ < children_.size()) {
            Action* child = children_[current_];
            child->step(remaining);
            // After an interruption current_ may already belong to a new run, so nothing more is
            // touched.
            if (interrupted(generation) || !child->isDone()) {
                return;
            }
            // With dt 0.05 and a child that had 0.02 left, the next child is stepped by 0.03 in
            // the same frame.
            remaining = child->excessTime();
            if (++current_ < children_.size()) {
                // A child starts only when its turn comes, so it finds the node as the previous
                // children left it.
                children_[current_]->startWithTarget(target_);
            }
        }
        // An empty sequence gets here on its first step and passes on the whole dt.
        finish(remaining);
    }
    void stop() override {
        // Only the current child is under way: earlier ones are done and later ones have not been
        // started in this run.
        if (current_ < children_.size() && !isDone()) {
            children_[current_]->stop();
        }
        Action::stop();
    }

  private:
    std::size_t current_ = 0;
};

class Spawn : public CompositeAction {
  public:
    bool init(std::vector<Action*> actions) {
        initChildren(std::move(actions), "spawn");
        for (Action* child : children_) {
            duration_ = std::max(duration_, child->duration());
        }
        return true;
    }
    void startWithTarget(Node* target) override {
        begin(target);
        elapsed_ = 0;
        for (Action* child : children_) {
            child->startWithTarget(target);
        }
    }
    void step(float dt) override {
        if (isDone() || !target_) {
            return;
        }
        const unsigned generation = generation_;
        elapsed_ += std::max(0.0f, dt);
        bool allDone = true;
        for (Action* child : children_) {
            // A shorter child that has finished is left alone while the longer ones go on.
            if (!child->isDone()) {
                child->step(dt);
                if (interrupted(generation)) {
                    return;
                }
            }
            allDone = allDone && child->isDone();
        }
        if (allDone) {
            // The excess comes from the spawn's own clock, since children end at different times:
            // with children of 0.2 and 0.5 and 0.53 elapsed, 0.03 is left. The lower clamp covers
            // a child that finished a hair early within its time tolerance.
            finish(std::clamp(float(elapsed_ - duration_), 0.0f, std::max(0.0f, dt)));
        }
    }
    void stop() override {
        for (Action* child : children_) {
            if (!child->isDone()) {
                child->stop();
            }
        }
        Action::stop();
    }

  private:
    double elapsed_ = 0;
};

// Replays its one child `times` times, or without end when `times` is 0 and `forever` is set.
class Repeat : public CompositeAction {
  public:
    bool init(Action* action, unsigned times, bool forever) {
        initChildren({action}, forever ? "repeatForever" : "repeat");
        times_ = times;
        forever_ = forever;
        // A null action leaves no child. Clearing both fields sends step down its zero-times path,
        // so it never reads children_[0].
        if (children_.empty()) {
            forever_ = false;
            times_ = 0;
        }
        duration_ = forever_ ? FOREVER : children_.empty() ? 0 : children_[0]->duration() * times;
        return true;
    }
    void startWithTarget(Node* target) override {
        begin(target);
        played_ = 0;
        if (!children_.empty()) {
            children_[0]->startWithTarget(target);
        }
    }
    void step(float dt) override {
        if (isDone() || !target_) {
            return;
        }
        if (!forever_ && times_ == 0) {
            // Playing nothing takes no time, so all of dt is left for whatever follows.
            finish(std::max(0.0f, dt));
            return;
        }
        const unsigned generation = generation_;
        Action* child = children_[0];
        float remaining = dt;
        for (;;) {
            // One step can hold several plays: a child of 0.1 with dt 0.25 finishes twice, with
            // 0.15 and then 0.05 left, and the third play begins with that 0.05.
            child->step(remaining);
            if (interrupted(generation) || !child->isDone()) {
                return;
            }
            remaining = child->excessTime();
            ++played_;
            if (!forever_ && played_ >= times_) {
                finish(remaining);
                return;
            }
            child->startWithTarget(target_);
            // The child is already restarted and plays again on the next step; what remains of
            // this one is dropped.
            if (forever_ && child->duration() <= SHORTEST_LOOP) {
                return;
            }
        }
    }
    void stop() override {
        if (!children_.empty() && !isDone()) {
            children_[0]->stop();
        }
        Action::stop();
    }

  private:
    unsigned times_ = 0;
    bool forever_ = false;
    unsigned played_ = 0;
};

}  // namespace

Action* sequence(std::vector<Action*> actions) {
    return createObject<Sequence>(std::move(actions));
}

Action* spawn(std::vector<Action*> actions) {
    return createObject<Spawn>(std::move(actions));
}

Action* repeat(Action* action, unsigned times) {
    if (action && std::isinf(action->duration())) {
        // Such a child never reports done, so played_ does not advance and the repeat does not
        // finish by itself.
        logLine("repeat: the action never ends; it plays once");
    }
    return createObject<Repeat>(action, times, false);
}

Action* repeatForever(Action* action) {
    // The 0 is not read as "no plays" because step tests forever_ first.
    return createObject<Repeat>(action, 0, true);
}

}  // namespace eng
