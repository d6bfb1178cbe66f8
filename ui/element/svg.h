#pragma once
// An icon from the application's assets ("icons/play.svg"), drawn in one colour (the inherited text colour
// unless one is given) and turned about its centre. An icon missing from the assets draws nothing.

#include <optional>
#include <string>

#include "ui/element/element.h"
#include "ui/element/leaf_style.h"
#include "ui/style/color.h"

namespace ui {

class Svg : public Element, public LeafStyle<Svg> {
 public:
  Svg&& path(std::string asset_path) && {
    path_ = std::move(asset_path);
    return std::move(*this);
  }
  Svg&& text_color(Hsla color) && {
    color_ = color;
    return std::move(*this);
  }
  // Clockwise, in radians.
  Svg&& rotate(float radians) && {
    rotation_ = radians;
    return std::move(*this);
  }

  LayoutId request_layout(Frame& frame) override;
  void prepaint(Bounds, Frame&) override {}
  void paint(Bounds bounds, Frame& frame) override;

 private:
  std::string path_;
  std::optional<Hsla> color_;
  float rotation_ = 0;
};

inline Svg svg() { return Svg(); }

}  // namespace ui
