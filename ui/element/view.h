#pragma once
// Views as elements: an entity whose state can render itself, placed as a child, renders at layout time. The
// window notes the views it drew, so a notify of any of them asks for a new frame.

#include <concepts>
#include <functional>
#include <optional>

#include "ui/context.h"
#include "ui/element/element.h"
#include "ui/element/frame.h"
#include "ui/entity.h"
#include "ui/window.h"

namespace ui {

// T::render(Window&, Context<T>&) builds the view's element tree afresh each frame.
template <class T>
concept Render = requires(T& state, Window& window, Context<T>& cx) {
  { state.render(window, cx) } -> std::convertible_to<AnyElement>;
};

class ViewElement : public Element {
 public:
  using RenderFn = std::function<AnyElement(Window&, App&)>;
  ViewElement(EntityId entity, RenderFn render) : entity_(entity), render_(std::move(render)) {}

  LayoutId request_layout(Frame& frame) override {
    frame.window().mark_view_rendered(entity_);
    element_.emplace(render_(frame.window(), frame.app()));
    return element_->request_layout(frame);
  }
  void prepaint(Bounds, Frame& frame) override { element_->prepaint(frame); }
  void paint(Bounds, Frame& frame) override { element_->paint(frame); }

 private:
  EntityId entity_;
  RenderFn render_;
  std::optional<AnyElement> element_;
};

// A view of any type, held by a strong handle; `element()` places it as a child for one frame.
class AnyView {
 public:
  template <Render T>
  AnyView(const Entity<T>& entity)
      : entity_(entity.entity_id()), render_([entity](Window& window, App& app) {
          return entity.update(app, [&](T& state, Context<T>& cx) { return AnyElement(state.render(window, cx)); });
        }) {}

  EntityId entity_id() const { return entity_; }
  ViewElement element() const { return ViewElement(entity_, render_); }

 private:
  EntityId entity_;
  ViewElement::RenderFn render_;
};

template <Render T>
ViewElement view(const Entity<T>& entity) {
  return AnyView(entity).element();
}

}  // namespace ui
