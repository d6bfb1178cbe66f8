/*
 * Brings the component library up on an application: global state first, then one key table per
 * widget context. The main entry point also runs the time field, text input, tree and text view
 * set-ups, so a caller needs only that one. The action names and Confirm values near the top sit
 * in an unnamed namespace inside base, which is why the nested namespaces further down can use
 * them unqualified.
 */
#include "base/init.h"

#include "base/actions.h"
#include "base/input/dispatch/key_bindings.h"
#include "base/input/state/actions.h"
#include "base/theme/theme.h"
#include "base/widgets/focus_trap.h"
#include "base/widgets/global_state.h"
#include "base/widgets/reduce_motion.h"
#include "ui/app.h"
#include "ui/keymap.h"

namespace base {

namespace {

using namespace base::actions;
using base::input::state::Copy;
using base::input::state::Delete;
using base::input::state::SelectAll;

// Plain and platform-modified Enter arrive as the same action type, so a listener that treats them
// differently must read the secondary flag.
constexpr Confirm CONFIRM{.secondary = false};
constexpr Confirm SECONDARY_CONFIRM{.secondary = true};

}  // namespace

void init(ui::App& app) {
  // The theme and the global record an owner installed earlier stay; the focus-trap registry starts empty.
  (void)theme::Theme::global_mut(app);
  (void)app.default_global<global_state::GlobalState>();
  reduce_motion::apply_system_reduce_motion(app);
  // Each widget's table goes to the key map in one batch, every binding in the widget's context.
  app.bind_keys(ui::key_table("Dialog", {{"escape", Cancel{}}, {"enter", CONFIRM}}));
  // Unlike default_global above, this keeps no earlier registry, so running init a second time
  // would drop whatever the first one had gathered.
  app.set_global(focus_trap::FocusTrapManager{});
  app.bind_keys(ui::key_table("Popover", {{"escape", Cancel{}}, {"enter", CONFIRM}, {"space", CONFIRM}}));
  app.bind_keys(ui::key_table("Sheet", {{"escape", Cancel{}}}));
  app.bind_keys(ui::key_table("Combobox", {
                                              {"up", SelectUp{}},
                                              {"down", SelectDown{}},
                                              {"enter", CONFIRM},
                                              {"secondary-enter", SECONDARY_CONFIRM},
                                              {"escape", Cancel{}},
                                          }));
  app.bind_keys(ui::key_table("ColorPicker", {{"enter", CONFIRM}, {"escape", Cancel{}}}));
  app.bind_keys(ui::key_table("Select", {
                                            {"up", SelectUp{}},
                                            {"down", SelectDown{}},
                                            {"enter", CONFIRM},
                                            {"secondary-enter", SECONDARY_CONFIRM},
                                            {"escape", Cancel{}},
                                        }));
  app.bind_keys(ui::key_table("NumberInput", {{"up", number_input::Increment{}}, {"down", number_input::Decrement{}}}));
  time_field::init(app);
  input::state::init(app);
  tree::init(app);
  text::state::init(app);
  // The same key yields a different action by context: Tab is root::Tab here, IndentInline in the
  // text input's table and SelectNextColumn in TimeField's.
  app.bind_keys(ui::key_table("Root", {{"tab", root::Tab{}}, {"shift-tab", root::TabPrev{}}, {"cmd-c", Copy{}}}));
}

}  // namespace base

namespace base::time_field {

void init(ui::App& app) {
  // Up and Down reuse the number input's actions. Backspace and Delete both produce the one Delete
  // action, which has no fields, so a listener cannot tell the two keys apart.
  app.bind_keys(ui::key_table("TimeField", {
                                               {"up", number_input::Increment{}},
                                               {"down", number_input::Decrement{}},
                                               {"left", SelectLeft{}},
                                               {"right", SelectRight{}},
                                               {"tab", SelectNextColumn{}},
                                               {"shift-tab", SelectPrevColumn{}},
                                               {"backspace", Delete{}},
                                               {"delete", Delete{}},
                                           }));
}

}  // namespace base::time_field

namespace base::tree {

void init(ui::App& app) {
  app.bind_keys(ui::key_table("Tree", {
                                          {"up", SelectUp{}},
                                          {"down", SelectDown{}},
                                          {"left", SelectLeft{}},
                                          {"right", SelectRight{}},
                                      }));
}

}  // namespace base::tree

namespace base::text::state {

// Copy and SelectAll are the text input's own action types, not separate ones for this view.
void init(ui::App& app) { app.bind_keys(ui::key_table("TextView", {{"cmd-c", Copy{}}, {"cmd-a", SelectAll{}}})); }

}  // namespace base::text::state
