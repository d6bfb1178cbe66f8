#include "base/widgets/switch.h"

#include <optional>
#include <utility>

#include "ui/app.h"
#include "ui/element/frame.h"

namespace base::switch_ {

namespace {

// The focus handle a switch without the owner's handle keeps for as long as its id renders.
struct KeptFocus {
  std::optional<ui::FocusHandle> handle;
};

// Renders the switch when the frame asks for its layout, where the kept focus handle is reachable.
class SwitchElement : public ui::Element {
 public:
  explicit SwitchElement(Switch s) : switch_(std::move(s)) {}

  ui::LayoutId request_layout(ui::Frame& frame) override {
    ui::GlobalElementId id = frame.current_global_id();
    id.push_back(switch_->id());
    id.push_back("focus");  // the container keeps its pointer state under the switch's id itself
    std::shared_ptr<KeptFocus> kept = frame.element_state<KeptFocus>(id);
    if (!kept->handle) kept->handle = frame.app().new_focus_handle();
    container_.emplace(std::move(*switch_).render(*kept->handle));
    switch_.reset();
    return container_->request_layout(frame);
  }
  void prepaint(ui::Bounds, ui::Frame& frame) override { container_->prepaint(frame); }
  void paint(ui::Bounds, ui::Frame& frame) override { container_->paint(frame); }

 private:
  std::optional<Switch> switch_;
  std::optional<ui::AnyElement> container_;
};

}  // namespace

ui::Div Switch::render(const ui::FocusHandle& kept_focus) && {
  ui::StyleRefinement refined;
  refined.refine(style_);
  if (checked_) refined.refine(styles_.checked);
  if (disabled_) refined.refine(styles_.disabled);

  // The accessibility client sees a switch with its label and state, and can flip it as a click does.
  ui::Div container = ui::div().id(id_).a11y_role(ui::A11yRole::Switch).a11y_toggled(checked_);
  if (label_) std::move(container).a11y_name(std::string(label_->view()));
  if (!disabled_ && on_click_) {
    std::move(container).on_a11y_click(
        [f = on_click_, value = !checked_](ui::Window& w, ui::App& a) { (*f)(value, ui::ClickEvent{}, w, a); });
  }
  if (!disabled_) {
    ui::FocusHandle focus = focus_handle_.value_or(kept_focus);
    focus.tab_index(tab_index_);
    focus.tab_stop(tab_stop_);
    std::move(container).track_focus(focus).focusable().focus(
        [focused = styles_.focused](ui::StyleRefinement& s) { s.refine(focused); });
    if (on_click_) {
      std::move(container).on_click([f = on_click_, value = !checked_](const ui::ClickEvent& e, ui::Window& w,
                                                                       ui::App& a) { (*f)(value, e, w, a); });
    }
  } else {
    // A disabled switch still covers what lies behind it.
    std::move(container).on_mouse_down(
        ui::MouseButton::Left, [](const ui::MouseDownEvent&, ui::Window&, ui::App& app) { app.stop_propagation(); });
  }
  return std::move(container).children(std::move(children_)).style([&](ui::Style& s) { s.refine(refined); });
}

ui::AnyElement Switch::into_any_element() && { return ui::AnyElement(SwitchElement(std::move(*this))); }

}  // namespace base::switch_
