#pragma once
// The element protocol. Every frame the root view builds a fresh tree of elements; the frame then asks each for
// its layout (request_layout, parents after their children), lays the tree out, and walks it twice more:
// prepaint (hitboxes and anything paint needs to know about the whole tree) and paint (the scene, listeners,
// the dispatch tree). Elements own their children; `AnyElement` is how a parent holds one of any kind.

#include <concepts>
#include <memory>
#include <utility>

#include "ui/geometry.h"
#include "ui/layout/available_space.h"
#include "ui/layout/layout_engine.h"

namespace ui {

class Frame;

class Element {
 public:
  virtual ~Element() = default;
  // Adds the element's box (and its children's) to the frame's current layout engine.
  virtual LayoutId request_layout(Frame& frame) = 0;
  // `bounds` is the element's border box in window coordinates.
  virtual void prepaint(Bounds bounds, Frame& frame) = 0;
  virtual void paint(Bounds bounds, Frame& frame) = 0;
};

class AnyElement {
 public:
  template <std::derived_from<Element> E>
  AnyElement(E element) : element_(std::make_unique<E>(std::move(element))) {}
  explicit AnyElement(std::unique_ptr<Element> element) : element_(std::move(element)) {}

  LayoutId request_layout(Frame& frame);
  // Places the element where the layout put it, relative to the frame's current element origin.
  void prepaint(Frame& frame);
  void paint(Frame& frame);

  // Manual layout: lays the element out on its own in the given space (min-content, max-content or definite)
  // and returns its size; then `prepaint_at` places it and `paint` draws it.
  Size layout_as_root(AvailableSize available, Frame& frame);
  void prepaint_at(Point origin, Frame& frame);

  // Where the element was placed by its last prepaint.
  Bounds bounds() const { return bounds_; }
  Element& element() { return *element_; }

 private:
  std::unique_ptr<Element> element_;
  LayoutEngine* engine_ = nullptr;
  LayoutId layout_id_;
  Bounds bounds_;
};

// Anything that can be placed as a child: an element, a view, a string.
template <class T>
concept IntoElement = std::constructible_from<AnyElement, T>;

}  // namespace ui
