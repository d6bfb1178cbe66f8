#pragma once
// The application menu as data; the platform shows it (a menu bar on Qt) and dispatches a chosen row's action
// to the focused window. Each row's shortcut is the key bound to its action (Keymap::binding_for_action).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/action.h"

namespace ui {

class MenuItem {
 public:
  template <ActionType A>
  static MenuItem action(std::string name, A action) {
    return MenuItem(std::move(name), make_action(std::move(action)));
  }
  static MenuItem separator() { return MenuItem({}, nullptr); }

  MenuItem(const MenuItem& other)
      : name_(other.name_), action_(other.action_ ? other.action_->boxed_clone() : nullptr) {}
  MenuItem(MenuItem&&) noexcept = default;

  bool is_separator() const { return action_ == nullptr; }
  const std::string& name() const { return name_; }
  // Absent for a separator.
  const Action* action() const { return action_.get(); }

 private:
  MenuItem(std::string name, std::unique_ptr<Action> action) : name_(std::move(name)), action_(std::move(action)) {}
  std::string name_;
  std::unique_ptr<Action> action_;
};

struct Menu {
  std::string name;
  std::vector<MenuItem> items;
};

}  // namespace ui
