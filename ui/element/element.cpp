/*
 * Passes each phase on to the owned element and carries the engine, layout id and bounds from one
 * phase to the next, so request_layout must come before prepaint, and prepaint before paint.
 */
#include "ui/element/element.h"

#include "ui/element/frame.h"

namespace ui {

LayoutId AnyElement::request_layout(Frame& frame) {
  engine_ = &frame.layout_engine();
  layout_id_ = element_->request_layout(frame);
  return layout_id_;
}

void AnyElement::prepaint(Frame& frame) {
  bounds_ = translated(engine_->layout_bounds(layout_id_), frame.element_origin());
  element_->prepaint(bounds_, frame);
}

void AnyElement::paint(Frame& frame) { element_->paint(bounds_, frame); }

Size AnyElement::layout_as_root(AvailableSize available, Frame& frame) {
  frame.push_layout_engine();
  request_layout(frame);
  Size size = engine_->compute_layout(layout_id_, available);
  // The frame still owns the popped engine, so engine_ stays valid for prepaint_at.
  frame.pop_layout_engine();
  return size;
}

void AnyElement::prepaint_at(Point origin, Frame& frame) {
  frame.push_element_origin(origin);
  prepaint(frame);
  frame.pop_element_origin();
}

}  // namespace ui
