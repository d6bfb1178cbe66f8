#pragma once
// An image file from the disk, scaled into its box. Given a width alone (or a height alone) the box keeps the
// image's proportions; given neither, it is the image's natural size.

#include <string>

#include "ui/element/element.h"
#include "ui/element/leaf_style.h"

namespace ui {

class Img : public Element, public LeafStyle<Img> {
 public:
  // `natural_size`: the image's size in pixels, which the owner read from the file.
  Img(std::string path, Size natural_size) : path_(std::move(path)), natural_(natural_size) {}

  LayoutId request_layout(Frame& frame) override;
  void prepaint(Bounds, Frame&) override {}
  void paint(Bounds bounds, Frame& frame) override;

 private:
  std::string path_;
  Size natural_;
};

inline Img img(std::string path, Size natural_size) { return Img(std::move(path), natural_size); }

}  // namespace ui
