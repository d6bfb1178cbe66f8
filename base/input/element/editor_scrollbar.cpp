/*
 * Lays a scrollbar over the editor from metrics stored in the editor's state. Layout reserves only
 * an absolute box; prepaint reads the metrics, builds the bar and places it, and paint draws what
 * prepaint left. The bar therefore lasts from one prepaint to the next.
 */
#include "base/input/element/editor_scrollbar.h"

#include <memory>
#include <utility>

#include "base/input/state/instantiate_modes.h"
#include "base/scrollbar/scrollbar.h"
#include "ui/element/frame.h"

namespace base::input::element {

namespace {

const ui::ElementId SCROLLBAR_ID("editor-scrollbar");

}  // namespace

ui::LayoutId EditorScrollbar::request_layout(ui::Frame& frame) {
  ui::Style style;
  style.position = ui::Position::Absolute;
  style.width = ui::percent(100);
  style.height = ui::percent(100);
  return frame.layout_engine().request_layout(style, {});
}

void EditorScrollbar::prepaint(ui::Bounds, ui::Frame& frame) {
  // Dropped first, so that a frame without metrics paints no bar left over from an earlier one.
  bar_.reset();
  const state::Editor& input = input_.read(frame.app());
  if (!input.scrollbar_metrics) return;
  const ScrollbarMetrics metrics = *input.scrollbar_metrics;
  ui::ScrollHandle handle = input.scroll_handle;
  // The bar's target wraps this handle, so the handle has to hold the measured offset before the
  // bar is laid out.
  if (handle.offset() != metrics.scroll_offset) handle.set_offset(metrics.scroll_offset);
  auto target = std::make_shared<scrollbar::ScrollHandleTarget>(handle);
  // Two call sites, so wrapped and unwrapped text keep separate bar states.
  if (metrics.soft_wrap) {
    bar_.emplace(scrollbar::Scrollbar(target)
                     .axes(scrollbar::ScrollbarAxes::Vertical)
                     .bounds(metrics.area)
                     .content_size(metrics.content_size));
  } else {
    bar_.emplace(scrollbar::Scrollbar(target).bounds(metrics.area).content_size(metrics.content_size));
  }
  // Paint pushes the same id, so the bar is prepared and painted under one id path; each push
  // needs its pop.
  frame.push_id(SCROLLBAR_ID);
  bar_->layout_as_root(
      {ui::AvailableSpace::definite(metrics.area.size.width), ui::AvailableSpace::definite(metrics.area.size.height)},
      frame);
  bar_->prepaint_at(metrics.area.origin, frame);
  frame.pop_id();
}

void EditorScrollbar::paint(ui::Bounds, ui::Frame& frame) {
  if (!bar_) return;
  frame.push_id(SCROLLBAR_ID);
  bar_->paint(frame);
  frame.pop_id();
}

template <kind::InputModeKind M>
ui::Div&& with_editor_scrollbar(ui::Div&& root, const ui::Entity<state::InputBaseState<M>>& input) {
  // Decided at compile time: for other modes the child, which takes an editor entity, is not even
  // instantiated.
  if constexpr (M::EDITOR) return std::move(root).child(EditorScrollbar(input));
  return std::move(root);
}

KELDO_INSTANTIATE_FOR_INPUT_MODES(with_editor_scrollbar)

}  // namespace base::input::element
