// The scene tree's node: its children, its place in space, its look and its share of the
// director's scheduler and action manager.
#include "engine/scene/node.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

#include "engine/actions/action.h"
#include "engine/core/log.h"
#include "engine/scene/director.h"
#include "engine/scene/draw_list.h"

namespace eng {

namespace {

Scheduler& scheduler() {
    return Director::shared().scheduler();
}
ActionManager& actionManager() {
    return Director::shared().actionManager();
}

// Holds a reference on every node of a list while callbacks run over it, so that a callback may
// remove any of them. A few nodes are kept in place: entering and leaving the tree take one
// snapshot per node, hundreds a drop, and most nodes have no more than a shadow or two below.
class RetainedSnapshot {
  public:
    // Copies first, then retains through nodes(), so each reference taken here is matched by one
    // release in the destructor, even if the source list has changed since.
    explicit RetainedSnapshot(const std::vector<Node*>& nodes) : size_(nodes.size()) {
        if (size_ > IN_PLACE) {
            heap_.assign(nodes.begin(), nodes.end());
        } else {
            std::copy(nodes.begin(), nodes.end(), inPlace_.begin());
        }
        for (Node* node : this->nodes()) {
            node->retain();
        }
    }
    ~RetainedSnapshot() {
        for (Node* node : nodes()) {
            node->release();
        }
    }
    // A copy would release references it never took.
    RetainedSnapshot(const RetainedSnapshot&) = delete;
    RetainedSnapshot& operator=(const RetainedSnapshot&) = delete;
    std::span<Node* const> nodes() const {
        // The size picks the storage just as the constructor did: 8 nodes sit in the array, 9 go
        // to the heap.
        return {size_ > IN_PLACE ? heap_.data() : inPlace_.data(), size_};
    }

  private:
    static constexpr std::size_t IN_PLACE = 8;
    std::size_t size_ = 0;
    std::array<Node*, IN_PLACE> inPlace_ = {};
    std::vector<Node*> heap_;
};

struct DrawItem {
    Node* node = nullptr;
    AffineTransform toWorld;
};

// Each visible node once, children with a negative local order before their parent and the
// rest after it; `collect` is called in that order with the node and its parent's item.
template <typename Item, typename Collect>
void walkInDrawingOrder(Node* node, const Item& parent, std::vector<Item>& items,
                        const Collect& collect) {
    // A hidden node cuts off its whole subtree, whatever its children's own visibility.
    if (!node->isVisible()) {
        return;
    }
    // Collected before the children behind it are walked, since they need its transform, but
    // pushed only after them. Children with orders -1, 0 and 2 give: child -1, this node, child 0,
    // child 2.
    const Item item = collect(node, parent);
    const std::vector<Node*>& children = node->children();
    std::size_t i = 0;
    // Stopping at the first order that is not negative relies on the children being sorted by
    // local order, which insertChild keeps up.
    for (; i < children.size() && children[i]->localZOrder() < 0; ++i) {
        walkInDrawingOrder(children[i], item, items, collect);
    }
    items.push_back(item);
    for (; i < children.size(); ++i) {
        walkInDrawingOrder(children[i], item, items, collect);
    }
}

// The most nodes a walk in drawing order has visited: each walk's list is allocated for that
// many once, instead of growing through a dozen sizes on each of the several walks of a drop
// (walks of a subtree are shorter, so the last walk's length would let the next whole tree
// grow again). Counting the tree first cost more than the walk itself, on every frame.
thread_local std::size_t longestWalk = 0;

Node* nodeOf(Node* node) {
    return node;
}
Node* nodeOf(const DrawItem& item) {
    return item.node;
}

// A global order above the tree's: a stable sort keeps the tree's order among equals.
template <typename Item>
void sortByGlobalOrder(std::vector<Item>& items) {
    // With every global order at 0, the tree's order already stands and the sort is skipped.
    const bool layered = std::any_of(items.begin(), items.end(), [](const Item& item) {
        return nodeOf(item)->globalZOrder() != 0;
    });
    if (layered) {
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            return nodeOf(a)->globalZOrder() < nodeOf(b)->globalZOrder();
        });
    }
}

std::vector<DrawItem> drawingOrder(Node* root, const AffineTransform& parentToWorld) {
    std::vector<DrawItem> items;
    items.reserve(longestWalk);
    walkInDrawingOrder(
        root, DrawItem{nullptr, parentToWorld}, items, [](Node* node, const DrawItem& parent) {
            // The node's own transform applies first and its parent's second, so each node costs
            // one multiplication instead of a climb to the root.
            return DrawItem{node, parent.toWorld.after(node->nodeToParentTransform())};
        });
    longestWalk = std::max(longestWalk, items.size());
    sortByGlobalOrder(items);
    return items;
}

}  // namespace

// The scheduler and the action manager know this node by its bare address, so both must forget it
// before the memory goes. A child that someone else still retains outlives this node, hence its
// parent pointer is cleared before the release.
Node::~Node() {
    scheduler().unscheduleAllForTarget(this);
    actionManager().forgetTarget(this);
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    for (Ref* listener : listeners_) {
        listener->release();
    }
}

void Node::setPosition(Vec2 position) {
    position_ = position;
    // Each setter that feeds nodeToParentTransform must mark it dirty, or the cached matrix would
    // be returned with the old values.
    toParentDirty_ = true;
}

void Node::setAnchorPoint(Vec2 anchor) {
    anchorPoint_ = anchor;
    toParentDirty_ = true;
}

void Node::setContentSize(Size size) {
    contentSize_ = size;
    toParentDirty_ = true;
}

void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    toParentDirty_ = true;
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    toParentDirty_ = true;
}

// The parent's displayed value is used, not its own, so the product runs up the tree until an
// ancestor's parent does not cascade. Integer division rounds down: 128 under a parent shown at
// 128 gives 128 * 128 / 255 = 64.
unsigned char Node::displayedOpacity() const {
    if (parent_ && parent_->cascadeOpacity_) {
        return (unsigned char)(unsigned(opacity_) * parent_->displayedOpacity() / 255);
    }
    return opacity_;
}

Color3B Node::displayedColor() const {
    if (parent_ && parent_->cascadeColor_) {
        const Color3B p = parent_->displayedColor();
        // Each channel is scaled by the parent's, rounding down: 200 under 100 gives 20000 / 255 =
        // 78.
        return {(unsigned char)(unsigned(color_.r) * p.r / 255),
                (unsigned char)(unsigned(color_.g) * p.g / 255),
                (unsigned char)(unsigned(color_.b) * p.b / 255)};
    }
    return color_;
}

void Node::setLocalZOrder(int z) {
    localZOrder_ = z;
    if (parent_) {
        auto& siblings = parent_->children_;
        // Taken out and put back to keep the siblings sorted; the parent's reference stays as it
        // is. Even an unchanged order moves the node behind its equals. A node with a parent is in
        // that parent's list, so the search finds it.
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
        parent_->insertChild(this);
    }
}

void Node::insertChild(Node* child) {
    // After every sibling of the same z-order: ties keep their insertion order.
    auto place =
        std::upper_bound(children_.begin(), children_.end(), child->localZOrder_,
                         [](int z, const Node* sibling) { return z < sibling->localZOrder_; });
    // The child's order must be set before this point. Among siblings at -1, 0, 0 and 2, a new 0
    // goes to index 3, just before the 2.
    children_.insert(place, child);
}

void Node::addChild(Node* child) {
    if (child) {
        addChild(child, child->localZOrder_);
    } else {
        logLine("node: a null child is not added");
    }
}

void Node::addChild(Node* child, int localZ) {
    if (!child) {
        logLine("node: a null child is not added");
        return;
    }
    // A node has one parent at most; moving it means removing it from the old one first.
    if (child->parent_) {
        logf("node: \"%s\" already has a parent; not added to \"%s\"", child->name_.c_str(),
             name_.c_str());
        return;
    }
    if (child == this) {
        logLine("node: a node cannot be its own child");
        return;
    }
    // The parent's own reference, given back in detachChild or in the destructor.
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZ;
    insertChild(child);
    // Entered only once it is fully linked, so its onEnter can already reach its parent and
    // siblings. Under a node that is not running, the child waits for this node's onEnter.
    if (running_) {
        child->onEnter();
    }
}

void Node::addChild(Node* child, int localZ, int tag) {
    if (child) {
        // Set before the add, so the child's onEnter already sees it; it stays set even when the
        // add is refused.
        child->setTag(tag);
    }
    addChild(child, localZ);
}

void Node::addChild(Node* child, int localZ, std::string name) {
    if (child) {
        child->setName(std::move(name));
    }
    addChild(child, localZ);
}

void Node::detachChild(Node* child, bool cleanupChild) {
    // Kept alive through its onExit, which may run game code.
    child->retain();
    // Both onExit and cleanup run while the child is still linked, so game code in them can still
    // reach the parent.
    if (child->running_) {
        child->onExit();
    }
    if (cleanupChild) {
        child->cleanup();
    }
    // Looked up only now, because onExit may have removed the child already; releasing the
    // parent's reference a second time would destroy a node still in use. The last release drops
    // the hold taken at the top and may delete the child.
    auto found = std::find(children_.begin(), children_.end(), child);
    if (found != children_.end()) {
        children_.erase(found);
        child->parent_ = nullptr;
        child->release();
    }
    child->release();
}

void Node::removeChild(Node* child, bool cleanupChild) {
    if (child && child->parent_ == this) {
        detachChild(child, cleanupChild);
    }
}

void Node::removeFromParent(bool cleanupSelf) {
    if (parent_) {
        // This may drop the last reference to the node, so nothing here touches it afterwards.
        parent_->removeChild(this, cleanupSelf);
    }
}

void Node::removeAllChildren(bool cleanupChildren) {
    RetainedSnapshot snapshot(children_);
    for (Node* child : snapshot.nodes()) {
        // An earlier child's onExit may have removed this one or moved it elsewhere. Children
        // added by such callbacks are not in the snapshot and stay.
        if (child->parent_ == this) {
            detachChild(child, cleanupChildren);
        }
    }
}

// Looks at direct children only; among namesakes the one with the lowest local order wins, then
// the one inserted first.
Node* Node::getChildByName(std::string_view name) const {
    for (Node* child : children_) {
        if (child->name_ == name) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) {
            return child;
        }
    }
    return nullptr;
}

// Built on the first request after a change and then served from the cache.
AffineTransform Node::nodeToParentTransform() const {
    if (toParentDirty_) {
        float cosine = 1;
        float sine = 0;
        // Without rotation the cosine and sine stay exactly 1 and 0, and the trigonometry is
        // saved.
        if (rotation_ != 0) {
            const double radians = double(rotation_) * std::numbers::pi / 180;
            cosine = float(std::cos(radians));
            sine = float(std::sin(radians));
        }
        // Clockwise on screen with y up: (x, y) turns to (x cos + y sin, −x sin + y cos).
        AffineTransform t;
        // (a, b) is where the x axis goes and (c, d) where the y axis goes. At 90 degrees and
        // scale 1, (1, 0) turns to (0, -1), pointing down.
        t.a = scaleX_ * cosine;
        t.b = -scaleX_ * sine;
        t.c = scaleY_ * sine;
        t.d = scaleY_ * cosine;
        const Vec2 anchor(anchorPoint_.x * contentSize_.width,
                          anchorPoint_.y * contentSize_.height);
        // Chosen so that the anchor lands on the position after scaling and turning. A 100 by 50
        // node anchored at (0.5, 0.5), placed at (200, 100) and not turned, gets tx = 150 and ty =
        // 75.
        t.tx = position_.x - (t.a * anchor.x + t.c * anchor.y);
        t.ty = position_.y - (t.b * anchor.x + t.d * anchor.y);
        toParent_ = t;
        toParentDirty_ = false;
    }
    return toParent_;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Climbs from the parent to the root, putting each ancestor's transform after what is gathered
    // so far. Only the per-node matrices are cached, so the climb is repeated on each call.
    for (const Node* p = parent_; p; p = p->parent_) {
        t = p->nodeToParentTransform().after(t);
    }
    return t;
}

AffineTransform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverse();
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpaceAR(Vec2 nodePoint) const {
    const Vec2 anchor(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height);
    // The point is relative to the anchor: in a 100 by 50 node anchored at its centre, (0, 0)
    // becomes (50, 25) in node space.
    return convertToWorldSpace(nodePoint + anchor);
}

Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const {
    const Vec2 anchor(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height);
    return convertToNodeSpace(worldPoint) - anchor;
}

Vec2 Node::worldPosition() const {
    return convertToWorldSpaceAR(Vec2());
}

// The box is in the parent's space and covers the content size only, not the children. All four
// corners are needed because rotation changes which are outermost: 100 by 50 turned 90 degrees is
// 50 wide and 100 high.
Rect Node::boundingBox() const {
    const AffineTransform t = nodeToParentTransform();
    const Vec2 corners[4] = {t.apply({0, 0}), t.apply({contentSize_.width, 0}),
                             t.apply({contentSize_.width, contentSize_.height}),
                             t.apply({0, contentSize_.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void Node::onEnter() {
    // Set before the children enter, so a child that a callback adds here is entered by addChild;
    // the test on the child's running_ below keeps it from entering twice.
    running_ = true;
    scheduler().resumeTarget(this);
    actionManager().resumeTarget(this);
    RetainedSnapshot snapshot(children_);
    for (Node* child : snapshot.nodes()) {
        // Any onEnter may remove a sibling or take this node itself off the tree; then the
        // remaining children must not enter.
        if (child->parent_ == this && !child->running_ && running_) {
            child->onEnter();
        }
    }
}

void Node::onExit() {
    // Cleared first, so a child added by a callback during the exit is not entered.
    running_ = false;
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
    RetainedSnapshot snapshot(children_);
    for (Node* child : snapshot.nodes()) {
        if (child->parent_ == this && child->running_) {
            child->onExit();
        }
    }
}

// Affects this node only: children keep running, and running_ does not change.
void Node::pause() {
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
}

void Node::resume() {
    scheduler().resumeTarget(this);
    actionManager().resumeTarget(this);
}

// onExit only pauses; this drops the actions and callbacks of the whole subtree for good. A node
// removed without it keeps them and resumes them on its next onEnter.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (Node* child : children_) {
        child->cleanup();
    }
}

void Node::pauseUnlessRunning() {
    // Done before the new work is handed over, so that work given to a node outside the tree waits
    // for the resume in onEnter.
    if (!running_) {
        scheduler().pauseTarget(this);
        actionManager().pauseTarget(this);
    }
}

SchedulerCallback Node::keptAlive(SchedulerCallback callback) {
    // The reference is held only while the callback runs, so a callback may remove its own node.
    // Between runs the closure has a bare pointer; a lasting reference would let a schedule keep
    // its node alive. The release may delete the node, so it comes last.
    return [this, callback = std::move(callback)](float dt) {
        retain();
        callback(dt);
        release();
    };
}

void Node::scheduleOnce(SchedulerCallback callback, float delay, std::string key) {
    pauseUnlessRunning();
    scheduler().scheduleOnce(keptAlive(std::move(callback)), this, delay, std::move(key));
}

void Node::schedule(SchedulerCallback callback, float interval, std::string key) {
    schedule(std::move(callback), interval, SCHEDULE_REPEAT_FOREVER, 0, std::move(key));
}

void Node::schedule(SchedulerCallback callback, float interval, unsigned repeat, float delay,
                    std::string key) {
    pauseUnlessRunning();
    scheduler().schedule(keptAlive(std::move(callback)), this, interval, repeat, delay,
                         std::move(key));
}

void Node::unschedule(std::string_view key) {
    scheduler().unschedule(key, this);
}

bool Node::isScheduled(std::string_view key) const {
    return scheduler().isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    scheduler().unscheduleAllForTarget(this);
}

void Node::scheduleUpdate() {
    pauseUnlessRunning();
    scheduler().scheduleUpdate(
        [this](float dt) {
            // The same hold as in keptAlive: update may remove this node from the tree.
            retain();
            update(dt);
            release();
        },
        this);
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

Action* Node::runAction(Action* action) {
    if (!action) {
        logf("node \"%s\": no action to run", name_.c_str());
        return nullptr;
    }
    pauseUnlessRunning();
    actionManager().addAction(action, this);
    return action;
}

void Node::stopAllActions() {
    actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // An action that runs on another node is left alone.
    if (action && action->target() == this) {
        actionManager().removeAction(action);
    }
}

void Node::stopActionByTag(int tag) {
    actionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actionManager().getActionByTag(tag, this);
}

std::size_t Node::numberOfRunningActions() const {
    return actionManager().numberOfRunningActions(this);
}

void Node::addListener(Ref* listener) {
    if (!listener) {
        logLine("node: a null listener is not added");
        return;
    }
    // Held once however often it is added, so a single removeListener lets it go.
    if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) {
        return;
    }
    listener->retain();
    listeners_.push_back(listener);
}

void Node::removeListener(Ref* listener) {
    auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found != listeners_.end()) {
        // Out of the list before the release, which may destroy the listener.
        listeners_.erase(found);
        listener->release();
    }
}

void Node::draw(DrawList&, const AffineTransform&) {}

void Node::visit(DrawList& list, const AffineTransform& parentToWorld) {
    // The list is complete before the first draw, so a global order can place a node among those
    // of another subtree. The items hold bare pointers, so draw must not remove nodes.
    for (const DrawItem& item : drawingOrder(this, parentToWorld)) {
        item.node->draw(list, item.toWorld);
    }
}

std::vector<Node*> nodesInDrawingOrder(Node* root) {
    std::vector<Node*> nodes;
    if (!root) {
        return nodes;
    }
    // The order needs no transforms: touch dispatch asks for it on every touch.
    nodes.reserve(longestWalk);
    // No parent item is needed here, so the walk starts from null and each node is its own item.
    walkInDrawingOrder(root, static_cast<Node*>(nullptr), nodes,
                       [](Node* node, Node*) { return node; });
    longestWalk = std::max(longestWalk, nodes.size());
    sortByGlobalOrder(nodes);
    return nodes;
}

}  // namespace eng
