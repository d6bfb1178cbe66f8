/*
 * Builds key bindings from written tables and looks them up by keystroke or by action. A binding
 * parses its key string and predicate once, on construction, so lookups compare parsed values
 * only. Keymap keeps the bindings in the order they were added, and that order settles ties. The
 * lookups return pointers into the map's own vector, so adding bindings can leave earlier results
 * dangling.
 */
#include "ui/keymap.h"

#include <algorithm>

#include "ui/panic.h"

namespace ui {

KeyBinding::KeyBinding(std::string_view keystroke, std::unique_ptr<Action> action,
                       std::optional<std::string_view> context)
    : action_(std::move(action)) {
  auto parsed = parse_keystroke(keystroke);
  if (!parsed) panic("invalid key binding: " + parsed.error());
  keystroke_ = std::move(*parsed);
  if (context) {
    auto predicate = KeyContext::parse(*context);
    if (!predicate) panic("invalid key binding: " + predicate.error());
    predicate_ = std::move(*predicate);
  }
}

// The action is held by unique_ptr, so a copy needs its own clone of it.
KeyBinding::KeyBinding(const KeyBinding& other)
    : keystroke_(other.keystroke_), action_(other.action_->boxed_clone()), predicate_(other.predicate_) {}

namespace {

std::vector<KeyBinding> bindings_of(std::optional<std::string_view> context, std::initializer_list<KeyRow> rows) {
  std::vector<KeyBinding> bindings;
  bindings.reserve(rows.size());
  // The rows of a braced list are const, so each binding gets its own copy of the row's action.
  for (const KeyRow& row : rows) {
    // A row's own context replaces the table's; the two are not combined.
    bindings.emplace_back(row.keystroke, row.action->boxed_clone(), row.context ? row.context : context);
  }
  return bindings;
}

}  // namespace

std::vector<KeyBinding> key_table(std::initializer_list<KeyRow> rows) { return bindings_of(std::nullopt, rows); }

std::vector<KeyBinding> key_table(std::string_view context, std::initializer_list<KeyRow> rows) {
  return bindings_of(context, rows);
}

void Keymap::add_bindings(std::vector<KeyBinding> bindings) {
  for (auto& binding : bindings) bindings_.push_back(std::move(binding));
}

std::vector<const KeyBinding*> Keymap::bindings_for_input(const Keystroke& keystroke,
                                                          const std::vector<KeyContext>& context_stack) const {
  struct Candidate {
    int depth;
    std::size_t order;
    const KeyBinding* binding;
  };
  std::vector<Candidate> candidates;
  for (std::size_t order = 0; order < bindings_.size(); ++order) {
    const KeyBinding& binding = bindings_[order];
    if (!binding.keystroke().matches(keystroke)) continue;
    // A depth of -1 stands for a binding without a predicate and sorts below the root context at
    // 0, while -2 means that no context matched. With the contexts "Workspace" and "Input", the
    // predicate "Input" gets depth 1.
    int depth = -1;
    if (const auto& predicate = binding.predicate()) {
      depth = -2;
      // The search starts at the deepest context, so the first match is the one that counts for
      // precedence.
      for (int i = static_cast<int>(context_stack.size()) - 1; i >= 0; --i) {
        if (context_stack[static_cast<std::size_t>(i)].satisfies(*predicate)) {
          depth = i;
          break;
        }
      }
      if (depth == -2) continue;
    }
    candidates.push_back({depth, order, &binding});
  }
  // No two candidates share an order, so the result is fully determined although the sort is not
  // stable.
  std::ranges::sort(candidates, [](const Candidate& a, const Candidate& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.order > b.order;
  });
  std::vector<const KeyBinding*> out;
  for (const auto& candidate : candidates) out.push_back(candidate.binding);
  return out;
}

std::vector<const KeyBinding*> Keymap::bindings_for_action(const Action& action) const {
  std::vector<const KeyBinding*> out;
  for (const auto& binding : bindings_) {
    if (binding.action().partial_eq(action)) out.push_back(&binding);
  }
  return out;
}

const KeyBinding* Keymap::binding_for_action(const Action& action) const {
  auto all = bindings_for_action(action);
  return all.empty() ? nullptr : all.back();
}

}  // namespace ui
