// A button: a picture for each of its normal, pressed and disabled states and an optional title.
// It acts when a touch that began on it is lifted on it (ENDED); lifting elsewhere reports
// CANCELED. While the finger is over it, it shows its pressed picture.
#pragma once

#include <string>

#include "engine/ui/widget.h"
#include "engine/ui/widget_image.h"

namespace eng {

class TextLabel;

class Button : public Widget {
  public:
    static Button* create() { return createObject<Button>(); }
    // Each picture is a sprite frame name or an image file; "" leaves that state without one.
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "") {
        return createObject<Button>(normal, pressed, disabled);
    }
    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled);
    ~Button() override;

    // A state without a picture shows the normal one.
    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled);
    void loadTextureNormal(const std::string& name);
    void loadTexturePressed(const std::string& name);
    void loadTextureDisabled(const std::string& name);
    const WidgetImage& normalImage() const { return normal_; }
    const WidgetImage& pressedImage() const { return pressed_; }
    const WidgetImage& disabledImage() const { return disabled_; }
    // The picture the current state shows (may be empty).
    const WidgetImage& currentImage() const;

    // Runs on ENDED only.
    void addClickListener(std::function<void(Button*)> callback);

    // While held, the picture grows by this share of its size (0.1: 10 % bigger); 0, the
    // default, keeps it still.
    float pressedZoom() const { return pressedZoom_; }
    void setPressedZoom(float zoom) { pressedZoom_ = zoom; }

    // The title is a centred text label child, made when a title is first set.
    void setTitleText(const std::string& text);
    std::string titleText() const;
    void setTitleFontName(const std::string& fontName);
    void setTitleFontSize(float size);
    void setTitleColor(Color3B color);
    TextLabel* titleLabel() const { return title_; }

    void draw(DrawList& list, const AffineTransform& toWorld) override;

  protected:
    Size naturalSize() const override { return normal_.size(); }
    void onSizeChanged() override;

  private:
    TextLabel* ensureTitle();

    WidgetImage normal_;
    WidgetImage pressed_;
    WidgetImage disabled_;
    float pressedZoom_ = 0;
    TextLabel* title_ = nullptr;
};

}  // namespace eng
