/*
 * Turns raw touches into began, moved, ended and cancelled events for a widget's callbacks, and
 * keeps its size either fixed or following its content. init() installs the touch listener, whose
 * handlers test the hit, update the highlight and then call fire(). Subclasses take part through
 * naturalSize(), onSizeChanged(), onTouchEnded() and onTouchMissed().
 */
#include "engine/ui/widget.h"

#include "engine/input/touch_listener.h"

namespace eng {

bool Widget::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    TouchListener* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onBegan = [this](Touch& touch) { return touchBegan(touch); };
    listener->onMoved = [this](Touch& touch) { touchMoved(touch); };
    listener->onEnded = [this](Touch& touch) { touchEnded(touch); };
    listener->onCancelled = [this](Touch& touch) { touchCancelled(touch); };
    addListener(listener);
    listener_ = listener;
    return true;
}

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    // A touch already under way goes on, but touchMoved() no longer highlights and touchEnded()
    // reports it as cancelled.
    if (!enabled) {
        highlighted_ = false;
    }
}

bool Widget::isSwallowTouches() const {
    return listener_ && listener_->isSwallowTouches();
}

void Widget::setSwallowTouches(bool swallow) {
    if (listener_) {
        listener_->setSwallowTouches(swallow);
    }
}

void Widget::addTouchEventListener(WidgetTouchCallback callback) {
    touchCallbacks_.push_back(std::move(callback));
}

bool Widget::hitTest(Vec2 world) const {
    // The point is taken into the widget's own space, so the test is against an upright box at the
    // origin however the widget is placed.
    Size size = contentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(world));
}

void Widget::setContentSize(Size size) {
    // An explicit size ends following the content until setSizeFromContent(true).
    sizeFromContent_ = false;
    Node::setContentSize(size);
    onSizeChanged();
}

void Widget::setSizeFromContent(bool follow) {
    sizeFromContent_ = follow;
    updateSizeFromContent();
}

void Widget::updateSizeFromContent() {
    if (!sizeFromContent_) {
        return;
    }
    Size natural = naturalSize();
    if (natural != contentSize()) {
        // Calls the base version, since the widget's own setContentSize() would switch off
        // following the content.
        Node::setContentSize(natural);
        onSizeChanged();
    }
}

void Widget::onExit() {
    // The dispatcher drops the touch of a widget that leaves the scene, so its end never comes.
    highlighted_ = false;
    Node::onExit();
}

void Widget::fire(TouchEventType type) {
    // A listener may remove this widget or add listeners to it.
    retain();
    // Iterates over a copy, so a callback added during the loop cannot invalidate it and first
    // runs on the next event.
    std::vector<WidgetTouchCallback> callbacks = touchCallbacks_;
    for (const WidgetTouchCallback& callback : callbacks) {
        if (callback) {
            callback(this, type);
        }
    }
    release();
}

bool Widget::touchBegan(Touch& touch) {
    if (!enabled_ || !touchEnabled_ || !hitTest(touch.location())) {
        // Reached for a disabled widget as well as for a touch outside it.
        onTouchMissed(touch);
        return false;
    }
    highlighted_ = true;
    fire(TOUCH_EVENT_BEGAN);
    return true;
}

void Widget::touchMoved(Touch& touch) {
    highlighted_ = enabled_ && hitTest(touch.location());
    fire(TOUCH_EVENT_MOVED);
}

void Widget::touchEnded(Touch& touch) {
    bool inside = enabled_ && hitTest(touch.location());
    highlighted_ = false;
    // onTouchEnded() may drop the last other reference, and fire() takes its own only once called,
    // so the widget is held across both.
    retain();
    onTouchEnded(touch, inside);
    fire(inside ? TOUCH_EVENT_ENDED : TOUCH_EVENT_CANCELED);
    release();
}

void Widget::touchCancelled(Touch& touch) {
    (void)touch;
    highlighted_ = false;
    fire(TOUCH_EVENT_CANCELED);
}

}  // namespace eng
