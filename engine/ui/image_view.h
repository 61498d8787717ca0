// A still picture: a sprite frame or an image file, at the picture's size unless a size is set.
#pragma once

#include <string>

#include "engine/ui/widget.h"
#include "engine/ui/widget_image.h"

namespace eng {

class ImageView : public Widget {
  public:
    static ImageView* create() { return createObject<ImageView>(); }
    static ImageView* create(const std::string& name) { return createObject<ImageView>(name); }
    bool init() override;
    bool init(const std::string& name);

    // A sprite frame name or an image file; "" shows nothing.
    void loadTexture(const std::string& name);
    const WidgetImage& image() const { return image_; }

    void draw(DrawList& list, const AffineTransform& toWorld) override;

  protected:
    Size naturalSize() const override { return image_.size(); }

  private:
    WidgetImage image_;
};

}  // namespace eng
