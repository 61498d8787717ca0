/*
 * Turns the playhead's position into property values on scene nodes. Starting the action resolves
 * each track's path to a node, in track order, so targets_ and data_.tracks share their indices.
 * Every change of frame then goes through showCurrentFrame, which samples the tracks and applies
 * the values. A play may begin before the action has a target; its frame appears once
 * startWithTarget has found the nodes. While playing, step advances the playhead, shows the frame
 * and only then runs the end callbacks, since these may start another play.
 */
#include "engine/layout/timeline.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

#include "engine/core/log.h"
#include "engine/scene/node.h"

namespace eng {

namespace {

// The shallowest node of that name below `root` (root itself excluded).
Node* findBelow(Node* root, std::string_view name) {
    // The queue holds whole levels in order, so of two equally deep matches the one reached first
    // in child order wins.
    std::deque<Node*> queue(root->children().begin(), root->children().end());
    while (!queue.empty()) {
        Node* node = queue.front();
        queue.pop_front();
        if (node->name() == name) {
            return node;
        }
        queue.insert(queue.end(), node->children().begin(), node->children().end());
    }
    return nullptr;
}

// A track's node: names joined by "/", each found below the one before; "" is the root.
Node* findTarget(Node* root, std::string_view path) {
    Node* node = root;
    while (node && !path.empty()) {
        std::size_t slash = path.find('/');
        // For "panel/icon" this finds "panel" below the root, then "icon" below that node. There
        // is no backtracking: if the first "panel" has no "icon", the result is null even when
        // another "panel" has one.
        node = findBelow(node, path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return node;
}

unsigned char toByte(float value) {
    // Clamping comes before the narrowing cast, so 300 gives 255 instead of wrapping to 44.
    return static_cast<unsigned char>(std::clamp(std::lround(value), 0L, 255L));
}

void applyValue(Node* node, TrackProperty property, const TrackValue& value) {
    switch (property) {
        case TRACK_POSITION:
            node->setPosition(Vec2(value[0], value[1]));
            break;
        case TRACK_SCALE:
            node->setScaleX(value[0]);
            node->setScaleY(value[1]);
            break;
        case TRACK_ROTATION:
            node->setRotation(value[0]);
            break;
        case TRACK_OPACITY:
            node->setOpacity(toByte(value[0]));
            break;
        case TRACK_VISIBLE:
            node->setVisible(value[0] >= 0.5f);
            break;
        case TRACK_COLOR:
            node->setColor(Color3B{toByte(value[0]), toByte(value[1]), toByte(value[2])});
            break;
    }
}

}  // namespace

Timeline::~Timeline() {
    forgetTargets();
}

bool Timeline::init(TimelineData data) {
    data_ = std::move(data);
    return true;
}

bool Timeline::play(const std::string& name, bool loop) {
    auto found = data_.animations.find(name);
    if (found == data_.animations.end()) {
        logf("timeline: no animation named \"%s\"", name.c_str());
        return false;
    }
    begin(found->second.start, found->second.end, loop, name);
    return true;
}

void Timeline::playFrames(int start, int end, bool loop) {
    int last = data_.lastFrame();
    int clampedStart = std::clamp(start, 0, last);
    // The clamped start is the lower bound, so a reversed range shrinks to one frame: with a last
    // frame of 60, 40 to 10 plays 40 to 40.
    int clampedEnd = std::clamp(end, clampedStart, last);
    if (clampedStart != start || clampedEnd != end) {
        logf("timeline: frames %d to %d are outside 0 to %d; playing %d to %d", start, end, last,
             clampedStart, clampedEnd);
    }
    begin(clampedStart, clampedEnd, loop, "");
}

void Timeline::showFrame(int frame) {
    int shown = std::clamp(frame, 0, data_.lastFrame());
    if (shown != frame) {
        logf("timeline: frame %d is outside 0 to %d; showing %d", frame, data_.lastFrame(), shown);
    }
    // Counted like a play, so a callback that calls this also ends the callback loop in step.
    ++plays_;
    animation_.clear();
    playhead_.hold(shown);
    showCurrentFrame();
}

// The name is taken by value because play may be handed animationName(), a reference to the very
// string overwritten here.
void Timeline::begin(int start, int end, bool loop, std::string name) {
    ++plays_;
    animation_ = std::move(name);
    playhead_.play(start, end, loop);
    showCurrentFrame();
}

float Timeline::duration() const {
    return std::numeric_limits<float>::infinity();
}

bool Timeline::hasAnimation(std::string_view name) const {
    return data_.animations.find(std::string(name)) != data_.animations.end();
}

void Timeline::setAnimationEndCallback(EndCallback callback) {
    endCallback_ = std::move(callback);
}

void Timeline::setAnimationEndCallback(const std::string& name, std::function<void()> callback) {
    if (callback) {
        namedEndCallbacks_[name] = std::move(callback);
    } else {
        namedEndCallbacks_.erase(name);
    }
}

void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Targets must be found first, as showCurrentFrame does nothing while the list is empty.
    findTargets(target);
    showCurrentFrame();
}

void Timeline::stop() {
    Action::stop();
    forgetTargets();
}

void Timeline::step(float dt) {
    // A held frame was shown once; showing it again would undo what the game changed since.
    if (!playhead_.isPlaying()) {
        return;
    }
    // A long dt can carry a looping play past its end several times; the count drives the
    // callbacks, while only the final position is shown.
    int ends = playhead_.advance(double(dt) * TIMELINE_FRAMES_PER_SECOND);
    showCurrentFrame();
    if (ends == 0) {
        return;
    }
    // A callback may remove the node, which drops this timeline; both stay alive until the
    // frame ends.
    retain();
    autorelease();
    if (root_) {
        root_->retain();
        root_->autorelease();
    }
    // Copies, because a callback that starts another play changes both members. With three ends to
    // report, a new play begun in the first callback drops the other two.
    unsigned play = plays_;
    std::string name = animation_;
    for (int i = 0; i < ends && plays_ == play; ++i) {
        // Calling a copy lets the callback replace itself through the setter without destroying
        // the function that is running.
        if (EndCallback callback = endCallback_) {
            callback(name);
        }
        if (plays_ != play) {
            break;
        }
        auto named = namedEndCallbacks_.find(name);
        // A frame range has an empty name, so it reaches only the general callback.
        if (!name.empty() && named != namedEndCallbacks_.end()) {
            std::function<void()> callback = named->second;
            callback();
        }
    }
}

void Timeline::findTargets(Node* root) {
    forgetTargets();
    root_ = root;
    if (!root) {
        return;
    }
    for (const Track& track : data_.tracks) {
        Node* node = findTarget(root, track.target);
        if (!node) {
            logf("timeline: no node \"%s\" below \"%s\" for its %s track", track.target.c_str(),
                 root->name().c_str(), trackPropertyName(track.property));
        } else if (node != root) {
            // Retained once per track, so a node with two tracks holds two references. The root is
            // left out because it owns this timeline, and a reference back would form a cycle.
            node->retain();
        }
        // Nulls are stored too, to keep the indices in step with the tracks.
        targets_.push_back(node);
    }
}

void Timeline::forgetTargets() {
    std::vector<Node*> targets;
    // Emptying the member first makes a repeated call harmless: after stop, the destructor finds
    // nothing left to drop.
    targets.swap(targets_);
    Node* root = root_;
    root_ = nullptr;
    // Dropped at the end of the frame: a target that dies here would take its actions, this
    // timeline among them, down while the action manager is still stopping it.
    for (Node* node : targets) {
        if (node && node != root) {
            node->autorelease();
        }
    }
}

void Timeline::showCurrentFrame() {
    if (targets_.empty()) {
        return;
    }
    double frame = playhead_.position();
    for (std::size_t i = 0; i < data_.tracks.size(); ++i) {
        if (Node* node = targets_[i]) {
            const Track& track = data_.tracks[i];
            applyValue(node, track.property, track.valueAt(frame));
        }
    }
}

}  // namespace eng
