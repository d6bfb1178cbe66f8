#include "base/init.h"

#include <string_view>
#include <vector>

#include "base/actions.h"
#include "base/input/base/actions.h"
#include "base/input/base/key_bindings.h"
#include "base/theme/theme.h"
#include "base/widgets/focus_trap.h"
#include "base/widgets/global_state.h"
#include "base/widgets/reduce_motion.h"
#include "ui/app.h"

namespace base {

namespace {

using namespace base::actions;
using base::input::state::Copy;
using base::input::state::Delete;
using base::input::state::SelectAll;

// Collects one widget's table, every binding in its context, and hands it to the key map in one batch.
class Table {
 public:
  explicit Table(std::string_view context) : context_(context) {}

  template <class A>
  Table& bind(std::string_view keys, A action) {
    bindings_.emplace_back(keys, action, context_);
    return *this;
  }
  void install(ui::App& app) { app.bind_keys(std::move(bindings_)); }

 private:
  std::string_view context_;
  std::vector<ui::KeyBinding> bindings_;
};

constexpr Confirm kConfirm{.secondary = false};
constexpr Confirm kSecondaryConfirm{.secondary = true};

}  // namespace

void init(ui::App& app) {
  // The theme and the global record an owner installed earlier stay; the focus-trap registry starts empty.
  (void)theme::Theme::global_mut(app);
  (void)app.default_global<global_state::GlobalState>();
  reduce_motion::apply_system_reduce_motion(app);
  Table("Dialog").bind("escape", Cancel{}).bind("enter", kConfirm).install(app);
  app.set_global(focus_trap::FocusTrapManager{});
  Table("Popover").bind("escape", Cancel{}).bind("enter", kConfirm).bind("space", kConfirm).install(app);
  Table("Sheet").bind("escape", Cancel{}).install(app);
  Table("Combobox")
      .bind("up", SelectUp{})
      .bind("down", SelectDown{})
      .bind("enter", kConfirm)
      .bind("secondary-enter", kSecondaryConfirm)
      .bind("escape", Cancel{})
      .install(app);
  Table("ColorPicker").bind("enter", kConfirm).bind("escape", Cancel{}).install(app);
  Table("Select")
      .bind("up", SelectUp{})
      .bind("down", SelectDown{})
      .bind("enter", kConfirm)
      .bind("secondary-enter", kSecondaryConfirm)
      .bind("escape", Cancel{})
      .install(app);
  Table("NumberInput").bind("up", number_input::Increment{}).bind("down", number_input::Decrement{}).install(app);
  time_field::init(app);
  input::state::init(app);
  tree::init(app);
  text::state::init(app);
  Table("Root").bind("tab", root::Tab{}).bind("shift-tab", root::TabPrev{}).bind("cmd-c", Copy{}).install(app);
}

}  // namespace base

namespace base::time_field {

void init(ui::App& app) {
  Table("TimeField")
      .bind("up", number_input::Increment{})
      .bind("down", number_input::Decrement{})
      .bind("left", SelectLeft{})
      .bind("right", SelectRight{})
      .bind("tab", SelectNextColumn{})
      .bind("shift-tab", SelectPrevColumn{})
      .bind("backspace", Delete{})
      .bind("delete", Delete{})
      .install(app);
}

}  // namespace base::time_field

namespace base::tree {

void init(ui::App& app) {
  Table("Tree")
      .bind("up", SelectUp{})
      .bind("down", SelectDown{})
      .bind("left", SelectLeft{})
      .bind("right", SelectRight{})
      .install(app);
}

}  // namespace base::tree

namespace base::text::state {

void init(ui::App& app) { Table("TextView").bind("cmd-c", Copy{}).bind("cmd-a", SelectAll{}).install(app); }

}  // namespace base::text::state
