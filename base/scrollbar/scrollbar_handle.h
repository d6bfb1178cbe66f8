#pragma once

// What a scrollbar scrolls: the target keeps its offset; the scrollbar reads and writes it through this handle.

#include <memory>

#include "ui/geometry.h"
#include "ui/layout/scroll_handle.h"

namespace base::scrollbar {

class ScrollbarHandle {
 public:
  virtual ~ScrollbarHandle() = default;
  // The visible area of the target in window coordinates.
  virtual ui::Bounds viewport_bounds() const = 0;
  // Zero or negative on both axes.
  virtual ui::Point offset() const = 0;
  virtual void set_offset(ui::Point offset) = 0;
  virtual ui::Size content_size() const = 0;
  // Called once when a thumb drag begins, and once when it ends.
  virtual void start_drag() {}
  virtual void end_drag() {}
};

// A scrolling container's handle as a scrollbar target.
class ScrollHandleTarget : public ScrollbarHandle {
 public:
  explicit ScrollHandleTarget(ui::ScrollHandle handle) : handle_(std::move(handle)) {}

  ui::Bounds viewport_bounds() const override { return handle_.bounds(); }
  ui::Point offset() const override { return handle_.offset(); }
  void set_offset(ui::Point offset) override { handle_.set_offset(offset); }
  ui::Size content_size() const override {
    const ui::Size max = handle_.max_offset();
    const ui::Size size = handle_.bounds().size;
    return {max.width + size.width, max.height + size.height};
  }

 private:
  ui::ScrollHandle handle_;
};

}  // namespace base::scrollbar
