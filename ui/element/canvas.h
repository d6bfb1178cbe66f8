#pragma once
// An element drawn by closures, for small custom drawings (an icon made of paths, say): its size comes from its
// style, and `prepaint(bounds, frame)` and `paint(bounds, frame)` run in those phases with its bounds.

#include <functional>
#include <utility>

#include "ui/element/element.h"
#include "ui/element/leaf_style.h"

namespace ui {

class Canvas : public Element, public LeafStyle<Canvas> {
 public:
  using Phase = std::function<void(Bounds, Frame&)>;
  Canvas(Phase prepaint, Phase paint) : prepaint_(std::move(prepaint)), paint_(std::move(paint)) {}

  LayoutId request_layout(Frame& frame) override;
  void prepaint(Bounds bounds, Frame& frame) override {
    if (prepaint_) prepaint_(bounds, frame);
  }
  void paint(Bounds bounds, Frame& frame) override {
    if (paint_) paint_(bounds, frame);
  }

 private:
  Phase prepaint_;
  Phase paint_;
};

inline Canvas canvas(Canvas::Phase prepaint, Canvas::Phase paint) {
  return Canvas(std::move(prepaint), std::move(paint));
}

}  // namespace ui
