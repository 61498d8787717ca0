// A progress bar: a picture shown from its left edge up to a percentage of its width.
#pragma once

#include <string>

#include "engine/ui/widget.h"
#include "engine/ui/widget_image.h"

namespace eng {

class LoadingBar : public Widget {
  public:
    static LoadingBar* create() { return createObject<LoadingBar>(); }
    static LoadingBar* create(const std::string& name, float percent = 0) {
        return createObject<LoadingBar>(name, percent);
    }
    bool init() override;
    bool init(const std::string& name, float percent);

    // A sprite frame name or an image file.
    void loadTexture(const std::string& name);
    const WidgetImage& image() const { return image_; }

    // Clamped to 0..100; a value that is not a number counts as 0.
    void setPercent(float percent);
    float percent() const { return percent_; }

    void draw(DrawList& list, const AffineTransform& toWorld) override;

  protected:
    Size naturalSize() const override { return image_.size(); }

  private:
    WidgetImage image_;
    float percent_ = 0;
};

}  // namespace eng
