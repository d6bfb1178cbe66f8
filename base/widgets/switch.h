#pragma once

// The toggle switch: a container that owns no value. The owner renders it with `checked` and stores the value
// its click callback offers. Enter and Space toggle a focused switch as a click does. (The namespace carries an
// underscore because `switch` is a C++ keyword.)

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/shared_string.h"
#include "ui/element/div.h"
#include "ui/element/element.h"
#include "ui/element/element_id.h"
#include "ui/focus.h"
#include "ui/style/style.h"

namespace base::switch_ {

struct SwitchStyles {
  ui::StyleRefinement checked;   // laid over the base style when checked
  ui::StyleRefinement disabled;  // laid over that when disabled
  ui::StyleRefinement focused;   // laid over the rest while it holds the keyboard focus
};

// Called with the new value: the opposite of `checked`.
using SwitchClick = std::function<void(bool, const ui::ClickEvent&, ui::Window&, ui::App&)>;

class Switch {
 public:
  explicit Switch(ui::ElementId id) : id_(std::move(id)) {}

  Switch&& checked(bool value) && {
    checked_ = value;
    return std::move(*this);
  }
  Switch&& disabled(bool value) && {
    disabled_ = value;
    return std::move(*this);
  }
  Switch&& label(SharedString value) && {
    label_ = std::move(value);
    return std::move(*this);
  }
  Switch&& on_click(SwitchClick f) && {
    on_click_ = std::make_shared<SwitchClick>(std::move(f));
    return std::move(*this);
  }
  Switch&& tab_index(int value) && {
    tab_index_ = value;
    return std::move(*this);
  }
  Switch&& tab_stop(bool value) && {
    tab_stop_ = value;
    return std::move(*this);
  }
  Switch&& focus_handle(ui::FocusHandle handle) && {
    focus_handle_ = std::move(handle);
    return std::move(*this);
  }
  Switch&& style(ui::StyleRefinement value) && {
    style_ = std::move(value);
    return std::move(*this);
  }
  Switch&& styles(SwitchStyles value) && {
    styles_ = std::move(value);
    return std::move(*this);
  }
  template <ui::IntoElement C>
  Switch&& child(C c) && {
    children_.emplace_back(std::move(c));
    return std::move(*this);
  }

  bool is_checked() const { return checked_; }
  const std::optional<SharedString>& accessible_label() const { return label_; }

  // The switch as an element; it renders into its container when the frame lays it out.
  ui::AnyElement into_any_element() &&;

  // The container with everything applied; `kept_focus` is used when the owner gave no focus handle.
  ui::Div render(const ui::FocusHandle& kept_focus) &&;
  const ui::ElementId& id() const { return id_; }
  bool has_focus_handle() const { return focus_handle_.has_value(); }

 private:
  ui::ElementId id_;
  ui::StyleRefinement style_;
  SwitchStyles styles_;
  std::optional<ui::FocusHandle> focus_handle_;
  std::optional<SharedString> label_;
  std::shared_ptr<SwitchClick> on_click_;
  std::vector<ui::AnyElement> children_;
  int tab_index_ = 0;
  bool checked_ = false;
  bool disabled_ = false;
  bool tab_stop_ = true;
};

}  // namespace base::switch_
