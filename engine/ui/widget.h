// The base of every ui widget: a node that can be enabled or disabled, can take touches on its
// content rectangle and reports them to its listeners as BEGAN, MOVED, ENDED or CANCELED. A touch
// that lifts outside the widget reports CANCELED, so acting on ENDED means "the finger was
// lifted on the widget". Widgets are anchored at their centre and cascade their colour and opacity
// to their children unless set otherwise.
#pragma once

#include <functional>
#include <vector>

#include "engine/input/touch.h"
#include "engine/scene/node.h"

namespace eng {

class TouchListener;

enum TouchEventType {
    TOUCH_EVENT_BEGAN,
    TOUCH_EVENT_MOVED,
    TOUCH_EVENT_ENDED,
    TOUCH_EVENT_CANCELED,
};

class Widget;
using WidgetTouchCallback = std::function<void(Widget*, TouchEventType)>;

class Widget : public Node {
  public:
    static Widget* create() { return createObject<Widget>(); }
    bool init() override;

    // A disabled widget takes no touches (and a button shows its disabled image).
    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    // Off by default; buttons and text inputs turn it on.
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    // On by default: a touch the widget takes is hidden from the nodes behind it.
    bool isSwallowTouches() const;
    void setSwallowTouches(bool swallow);
    // True between a touch taken on the widget and its end, while the finger is over it.
    bool isHighlighted() const { return highlighted_; }

    // Listeners are called in the order added.
    void addTouchEventListener(WidgetTouchCallback callback);
    // Whether a world point lies on the content rectangle (edges included).
    bool hitTest(Vec2 world) const;

    // Widgets showing an image or a text take their size from it until a size is set here;
    // setSizeFromContent(true) hands the size back to the content.
    void setContentSize(Size size) override;
    bool isSizeFromContent() const { return sizeFromContent_; }
    void setSizeFromContent(bool follow);

    void onExit() override;

  protected:
    // The size the content would like, for widgets whose size follows it.
    virtual Size naturalSize() const { return contentSize(); }
    // Call when the natural size may have changed.
    void updateSizeFromContent();
    // After every change of the content size, from either side.
    virtual void onSizeChanged() {}
    // Runs before the listeners hear how the touch ended.
    virtual void onTouchEnded(Touch& touch, bool inside) {
        (void)touch;
        (void)inside;
    }
    // Lets a widget see touches that miss it (a focused text input loses focus).
    virtual void onTouchMissed(Touch& touch) { (void)touch; }

  private:
    void fire(TouchEventType type);
    bool touchBegan(Touch& touch);
    void touchMoved(Touch& touch);
    void touchEnded(Touch& touch);
    void touchCancelled(Touch& touch);

    bool enabled_ = true;
    bool touchEnabled_ = false;
    bool highlighted_ = false;
    bool sizeFromContent_ = true;
    // Owned by the node's listener list; kept here to reach its settings.
    TouchListener* listener_ = nullptr;
    std::vector<WidgetTouchCallback> touchCallbacks_;
};

}  // namespace eng
