// A layout file's timeline at play: an action run on the root of the tree built from the same
// file, which moves the tree's named nodes through the keyframes. It never finishes on its own,
// so the game can keep a plain pointer to it and play animation after animation; the node that
// runs it owns it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/actions/action.h"
#include "engine/layout/timeline_data.h"
#include "engine/layout/timeline_playhead.h"

namespace eng {

class Node;

class Timeline : public Action {
  public:
    ~Timeline() override;
    bool init(TimelineData data);
    static Timeline* create(TimelineData data) { return createObject<Timeline>(std::move(data)); }

    // Plays a named animation's frames. An unknown name is logged and changes nothing (false).
    bool play(const std::string& name, bool loop);
    // Plays an inclusive range of frames, clamped (with a log line) to the timeline's frames.
    void playFrames(int start, int end, bool loop);
    // Shows exactly frame `frame` and stays there; calls no end callback.
    void showFrame(int frame);

    int currentFrame() const { return playhead_.currentFrame(); }
    bool isPlaying() const { return playhead_.isPlaying(); }
    // The animation being played or last played; empty for a frame range or a shown frame.
    const std::string& animationName() const { return animation_; }
    bool hasAnimation(std::string_view name) const;
    const TimelineData& data() const { return data_; }

    // Called when a play that does not loop reaches its end frame (once per play), and at every
    // wrap of a looping play, with the animation's name (empty for a frame range). A callback
    // may start another play, remove the node or the timeline.
    using EndCallback = std::function<void(const std::string& name)>;
    void setAnimationEndCallback(EndCallback callback);
    // The same for one animation only; an empty callback removes it.
    void setAnimationEndCallback(const std::string& name, std::function<void()> callback);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    float excessTime() const override { return 0; }
    float duration() const override;

  private:
    void findTargets(Node* root);
    void forgetTargets();
    void showCurrentFrame();
    void begin(int start, int end, bool loop, std::string name);

    TimelineData data_;
    TimelinePlayhead playhead_;
    std::string animation_;
    // One per track, null where the track's node was not found; every target but the root is
    // retained, so that a node removed meanwhile is not touched after it died.
    std::vector<Node*> targets_;
    Node* root_ = nullptr;
    EndCallback endCallback_;
    std::map<std::string, std::function<void()>, std::less<>> namedEndCallbacks_;
    // Counts the plays, so that the end of a play whose callback started another stops there.
    unsigned plays_ = 0;
};

}  // namespace eng
