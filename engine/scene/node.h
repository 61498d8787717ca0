// A node of the scene tree: a place, a size, a look and children. The tree owns its nodes
// through reference counting: a parent retains its children, and a node nobody retained is
// released at the end of the frame.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"
#include "engine/schedule/scheduler.h"

namespace eng {

class Action;
class DrawList;

inline constexpr int NODE_TAG_NONE = -1;

// Coordinates: y grows upwards. A node's own space has its origin at the bottom-left corner of
// its content; the point anchorPoint × contentSize of it lies at `position` in the parent's
// space. Rotation is in degrees, positive turning clockwise on screen; scale and rotation turn
// about the anchor.
//
// Drawing order: children with a negative local z-order draw before their parent, the others
// after it; equal z-orders keep their insertion order (changing a z-order counts as a new
// insertion). Over a whole tree, a node with a higher global z-order draws after every node with
// a lower one, and nodes of equal global z-order keep the tree's order. Invisible nodes and their
// subtrees draw nothing and receive no touches.
class Node : public Ref {
  public:
    static Node* create() { return createObject<Node>(); }
    virtual bool init() { return true; }
    ~Node() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    Vec2 position() const { return position_; }
    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    // In fractions of the content size.
    Vec2 anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(Vec2 anchor);
    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size size);
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // The x scale; meaningful when both are equal.
    float scale() const { return scaleX_; }
    void setScale(float scale) { setScale(scale, scale); }
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX) { setScale(scaleX, scaleY_); }
    void setScaleY(float scaleY) { setScale(scaleX_, scaleY); }
    float rotation() const { return rotation_; }
    void setRotation(float degrees);
    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }

    // The node's own opacity and colour; what it shows is the displayed value, which multiplies
    // in the parent's displayed value when the parent cascades (value × parent / 255, truncated).
    unsigned char opacity() const { return opacity_; }
    virtual void setOpacity(unsigned char opacity) { opacity_ = opacity; }
    unsigned char displayedOpacity() const;
    Color3B color() const { return color_; }
    virtual void setColor(Color3B color) { color_ = color; }
    Color3B displayedColor() const;
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }

    int localZOrder() const { return localZOrder_; }
    void setLocalZOrder(int z);
    float globalZOrder() const { return globalZOrder_; }
    void setGlobalZOrder(float z) { globalZOrder_ = z; }

    // A child that already has a parent, or null, is logged and not added.
    void addChild(Node* child);
    void addChild(Node* child, int localZ);
    void addChild(Node* child, int localZ, int tag);
    void addChild(Node* child, int localZ, std::string name);
    // `cleanup` also stops the child's (and its subtree's) actions and callbacks. The child is
    // released: it dies unless someone else retained it.
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    // In drawing order.
    const std::vector<Node*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Node* parent() const { return parent_; }
    // Direct children only; the first in drawing order, or null.
    Node* getChildByName(std::string_view name) const;
    Node* getChildByTag(int tag) const;

    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    // Relative to the anchor instead of the bottom-left corner.
    Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
    // Where the anchor is in the world.
    Vec2 worldPosition() const;
    // The content's bounding rectangle in the parent's space.
    Rect boundingBox() const;

    // Run when the node joins or leaves a running scene, parents before children. Overrides must
    // call the base. A node that is not running has its callbacks and actions paused.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Pause and resume this node's callbacks and actions (not its children's). onEnter and onExit
    // do their own pausing and do not call these, so an override may give pause() another
    // meaning without changing how nodes enter and leave the scene.
    virtual void pause();
    virtual void resume();
    // Stops the actions and callbacks of the node and its whole subtree.
    void cleanup();

    // Callbacks under a key; scheduling a key that is pending replaces it. The node is kept alive
    // while its callback runs, so a callback may remove the node.
    void scheduleOnce(SchedulerCallback callback, float delay, std::string key);
    // Every `interval` (0: every frame) until unscheduled; the first call after `interval`.
    void schedule(SchedulerCallback callback, float interval, std::string key);
    // The first call after `delay` (after `interval` when 0), then `repeat` more
    // (SCHEDULE_REPEAT_FOREVER: without end).
    void schedule(SchedulerCallback callback, float interval, unsigned repeat, float delay,
                  std::string key);
    void unschedule(std::string_view key);
    bool isScheduled(std::string_view key) const;
    // Cancels the node's keyed callbacks and its per-frame update.
    void unscheduleAllCallbacks();
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }

    // Starts the action on this node and returns it (null stays null, with a log line).
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t numberOfRunningActions() const;

    // Event listeners attached to the node by the input module, retained while attached and
    // released when the node dies. The node does not interpret them.
    void addListener(Ref* listener);
    void removeListener(Ref* listener);
    const std::vector<Ref*>& listeners() const { return listeners_; }

    // Emits the node's own content (a plain node has none).
    virtual void draw(DrawList& list, const AffineTransform& toWorld);
    // Draws the node and its subtree in drawing order. `parentToWorld` maps the parent's space.
    void visit(DrawList& list, const AffineTransform& parentToWorld);

  private:
    friend class Director;

    void insertChild(Node* child);
    void detachChild(Node* child, bool cleanup);
    // What is scheduled or run on a node outside a running scene waits for its onEnter.
    void pauseUnlessRunning();
    SchedulerCallback keptAlive(SchedulerCallback callback);

    std::string name_;
    int tag_ = NODE_TAG_NONE;
    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    unsigned char opacity_ = 255;
    Color3B color_ = Color3B::white();
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    int localZOrder_ = 0;
    float globalZOrder_ = 0;

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    std::vector<Ref*> listeners_;
    bool running_ = false;

    mutable AffineTransform toParent_;
    mutable bool toParentDirty_ = true;
};

// The visible nodes under `root` (itself included) in drawing order, back first: the order in
// which touches must be offered, front first, by walking it backwards.
std::vector<Node*> nodesInDrawingOrder(Node* root);

}  // namespace eng
