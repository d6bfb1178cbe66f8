#pragma once
// Key bindings and the application's key map.
//
// Resolution for one keystroke, given the key contexts along the focus path (root first): a binding applies
// when its keystroke matches and its predicate is satisfied by some context on the path; a binding without a
// predicate applies everywhere. Among the applicable bindings, the one whose predicate matched the deepest
// context comes first (bindings without a predicate count as shallower than the root); on a tie the binding
// added later comes first. The dispatcher offers the actions in that order until one is handled.

#include <concepts>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/action.h"
#include "ui/key_context.h"
#include "ui/keystroke.h"

namespace ui {

class KeyBinding {
 public:
  // Aborts on a key string or predicate that does not parse: the tables are fixed in code.
  KeyBinding(std::string_view keystroke, std::unique_ptr<Action> action,
             std::optional<std::string_view> context = std::nullopt);

  template <ActionType A>
  KeyBinding(std::string_view keystroke, A action) : KeyBinding(keystroke, make_action(std::move(action))) {}
  template <ActionType A>
  KeyBinding(std::string_view keystroke, A action, std::string_view context)
      : KeyBinding(keystroke, make_action(std::move(action)), std::optional<std::string_view>(context)) {}

  KeyBinding(const KeyBinding& other);
  KeyBinding(KeyBinding&&) noexcept = default;

  const Keystroke& keystroke() const { return keystroke_; }
  const Action& action() const { return *action_; }
  const std::optional<KeyContext>& predicate() const { return predicate_; }

 private:
  Keystroke keystroke_;
  std::unique_ptr<Action> action_;
  std::optional<KeyContext> predicate_;
};

// One row of a key table as the tables in code write it: `{"cmd-c", Copy{}}`, or `{"escape", Close{}, "Dialog"}`
// for a row with a context of its own.
struct KeyRow {
  template <ActionType A>
  KeyRow(std::string_view keystroke, A action, std::optional<std::string_view> context = std::nullopt)
      : keystroke(keystroke), action(make_action(std::move(action))), context(context) {}

  std::string_view keystroke;
  std::unique_ptr<Action> action;
  std::optional<std::string_view> context;
};

// The bindings of `rows`, in order. A row without a context of its own takes the table's `context`; with neither,
// the binding applies everywhere.
std::vector<KeyBinding> key_table(std::initializer_list<KeyRow> rows);
std::vector<KeyBinding> key_table(std::string_view context, std::initializer_list<KeyRow> rows);

class Keymap {
 public:
  // Appends in order; duplicates are kept.
  void add_bindings(std::vector<KeyBinding> bindings);

  const std::vector<KeyBinding>& bindings() const { return bindings_; }

  // The applicable bindings for `keystroke` under `context_stack` (root first), highest precedence first.
  std::vector<const KeyBinding*> bindings_for_input(const Keystroke& keystroke,
                                                    const std::vector<KeyContext>& context_stack) const;

  // Every binding of an action equal to `action`, in the order they were added.
  std::vector<const KeyBinding*> bindings_for_action(const Action& action) const;
  // The binding a menu shows for `action`: the last one added.
  const KeyBinding* binding_for_action(const Action& action) const;

 private:
  std::vector<KeyBinding> bindings_;
};

}  // namespace ui
