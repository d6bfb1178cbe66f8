#pragma once
// The scroll state of a scrolling box, shared by its owner (a view) and the frame that lays the box out. Copies
// share one state. Offsets are zero or negative: how far the content is moved up and left.

#include <memory>

#include "ui/geometry.h"

namespace ui {

class ScrollHandle {
 public:
  ScrollHandle() : state_(std::make_shared<State>()) {}

  Point offset() const { return state_->offset; }
  // Kept within [−max_offset, 0] on each axis.
  void set_offset(Point offset);
  // The scrolled box as last laid out, and how far its content reaches beyond it (never negative).
  Bounds bounds() const { return state_->bounds; }
  Size content_size() const { return state_->content_size; }
  Size max_offset() const;

  void scroll_to_top() { set_offset({state_->offset.x, 0}); }
  // To the end of the content as it is now, and again after the next layout, for content still growing.
  void scroll_to_bottom();

  // Called by the frame after layout; the offset is clamped to the new extent.
  void update(Bounds bounds, Size content_size);

  bool operator==(const ScrollHandle& other) const { return state_ == other.state_; }

 private:
  struct State {
    Point offset;
    Bounds bounds;
    Size content_size;
    bool to_bottom = false;
  };
  std::shared_ptr<State> state_;
};

}  // namespace ui
