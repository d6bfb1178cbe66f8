#pragma once

// The overlay scrollbar: an element over a scrollable area that draws one bar (track and thumb) per scrolled
// axis, shows and hides itself by its visibility mode, and lets the pointer drag the thumb or click the track.
// The scrolled target keeps its offset; the scrollbar reads and writes it through a ScrollbarHandle. What it
// remembers between frames lives in a ScrollbarState kept under its element id, which is the source location of
// the call that made it, so each call site keeps its own.

#include <cstdint>
#include <memory>
#include <optional>
#include <source_location>
#include <vector>

#include "base/scrollbar/geometry.h"
#include "base/scrollbar/scrollbar_handle.h"
#include "base/scrollbar/scrollbar_state.h"
#include "base/scrollbar/scrollbar_style.h"
#include "ui/element/element.h"
#include "ui/element/element_id.h"
#include "ui/element/hitbox.h"
#include "ui/layout/scroll_handle.h"
#include "ui/style/background.h"

namespace base::scrollbar {

// One shown bar as laid out in a frame.
struct AxisLayout {
  ui::Background thumb_background = ui::transparent_black();  // resolved, not yet faded
  ui::HitboxId hitbox;                                        // over the track
  ui::Bounds track;
  ui::Hsla track_color;
  ui::Hsla track_border_color;
  ui::Bounds thumb_hit;  // the thumb's extent along the axis, the whole track across it
  ui::Bounds thumb;      // as drawn, before the slide
  float radius = 0;
  AxisGeometry current;
  AxisGeometry drag;  // with the dragging style
  float track_thickness = 0;
  float opacity = 0;
  float slide = 0;
  Axis axis = Axis::Vertical;
  bool shown = false;  // the visibility target
};

class Scrollbar : public ui::Element {
 public:
  explicit Scrollbar(std::shared_ptr<ScrollbarHandle> handle,
                     std::source_location location = std::source_location::current());
  // Over a scrolling container.
  static Scrollbar over(const ui::ScrollHandle& handle,
                        std::source_location location = std::source_location::current()) {
    return Scrollbar(std::make_shared<ScrollHandleTarget>(handle), location);
  }

  Scrollbar&& axes(ScrollbarAxes value) && {
    axes_ = value;
    return std::move(*this);
  }
  Scrollbar&& show(ScrollbarShow value) && {
    show_ = value;
    return std::move(*this);
  }
  Scrollbar&& content_size(ui::Size value) && {
    content_size_ = value;
    return std::move(*this);
  }
  Scrollbar&& bounds(ui::Bounds value) && {
    bounds_ = value;
    return std::move(*this);
  }
  // Over the box that holds it rather than over the scrolled box: for a box scrolled inside one that scrolls
  // across, whose own edge may lie out of sight.
  Scrollbar&& over_holder() && {
    use_layout_bounds_ = true;
    return std::move(*this);
  }

  const ui::ElementId& id() const { return id_; }

  ui::LayoutId request_layout(ui::Frame& frame) override;
  void prepaint(ui::Bounds bounds, ui::Frame& frame) override;
  void paint(ui::Bounds bounds, ui::Frame& frame) override;

 private:
  // The visibility decision and its animation; the sampled (opacity, slide).
  VisibilitySample update_visibility(ScrollbarState& state, ScrollbarShow mode, ui::Instant now, ui::Frame& frame);
  void schedule_hide(const std::shared_ptr<ScrollbarState>& state, ui::Instant now, ui::Frame& frame);
  std::optional<AxisLayout> layout_axis(Axis axis, ScrollbarState& state, VisibilitySample visible, ui::Instant now,
                                        ui::Frame& frame);

  ScrollbarStyle style_;
  ui::ElementId id_;
  std::shared_ptr<ScrollbarHandle> handle_;
  std::uint64_t drag_notify_rate_ = 120;
  std::optional<ui::Size> content_size_;
  std::optional<ui::Bounds> bounds_;
  bool use_layout_bounds_ = false;
  ScrollbarAxes axes_ = ScrollbarAxes::Both;
  std::optional<ScrollbarShow> show_;

  // Per frame.
  ui::LayoutId layout_id_;
  ui::Bounds area_;
  ScrollbarShow mode_ = ScrollbarShow::Scrolling;
  std::shared_ptr<ScrollbarState> state_;
  std::vector<AxisLayout> bars_;
  float third_radius_ = 0;
};

}  // namespace base::scrollbar
