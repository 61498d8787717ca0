#include "results/score_scroller.h"

#include <string>

#include "engine/ui/bitmap_label.h"

namespace {

constexpr float COUNT_UP_SECONDS = 0.5f;

}  // namespace

void ScoreScroller::countUp(eng::Node* popup, eng::Node* label, int to) {
    ScoreScroller* scroller = create();
    scroller->setTarget(dynamic_cast<eng::BitmapLabel*>(label), 0, to, COUNT_UP_SECONDS);
    popup->addChild(scroller);
}

bool ScoreScroller::init() {
    return Node::init();
}

ScoreScroller::~ScoreScroller() {
    if (targetLabel) {
        targetLabel->release();
    }
}

void ScoreScroller::setTarget(eng::BitmapLabel* label, int from, int to, float seconds) {
    if (label) {
        label->retain();
    }
    if (targetLabel) {
        targetLabel->release();
    }
    targetLabel = label;
    startValue = from;
    endValue = to;
    duration = seconds;
}

void ScoreScroller::onEnter() {
    Node::onEnter();
    if (targetLabel) {
        scheduleUpdate();
    } else {
        removeFromParent();
    }
}

void ScoreScroller::update(float dt) {
    elapsed += dt;
    int value = endValue;
    // A duration of 0 or NaN fails this test and ends the count at once, without dividing by it.
    if (elapsed < duration) {
        // Double keeps every score up to the cap exact; the cast truncates towards zero.
        const double span = double(endValue) - double(startValue);
        value = int(double(startValue) + span * double(elapsed) / double(duration));
    } else {
        unscheduleUpdate();
    }
    targetLabel->setString(std::to_string(value));
    if (value >= endValue) {
        removeFromParent();
    }
}
