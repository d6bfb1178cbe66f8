#include "base/input/editing/deletion.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "base/input/editing/editing_commands_pairs.h"
#include "base/input/editing/text_input_client.h"
#include "base/input/movement/movement.h"
#include "base/input/state/blink_cursor_input.h"
#include "base/input/state/instantiate_modes.h"

namespace base::input::state {

namespace detail {

// Deletes every selection, carets widened to `head .. target(selection)`. Carets alone make an edit of
// `caret_kind` (which coalesces with the next one of its kind); anything selected makes an `Other` step. Character
// deletions run as typing does (the editor's completion trigger sees them), the others as a command.
template <kind::InputModeKind M, class Target>
void delete_selections(InputBaseState<M>& self, Target target, undo_manager::ChangeKind caret_kind, ui::Window& window,
                       ui::Context<InputBaseState<M>>& cx) {
  using undo_manager::ChangeKind;
  if (self.disabled || self.read_only) return;
  const std::vector<cursor::Selection> before = self.selections.all();
  const bool carets_only =
      std::all_of(before.begin(), before.end(), [](const cursor::Selection& s) { return s.is_collapsed(); });
  const ChangeKind kind = carets_only ? caret_kind : ChangeKind::Other;

  std::vector<cursor::Selection> widened = before;
  for (cursor::Selection& s : widened) {
    if (!s.is_collapsed()) continue;
    const std::size_t head = s.head();
    const std::size_t to = target(s);
    s.start = std::min(head, to);
    s.end = std::max(head, to);
  }

  // Nothing to delete (Delete at the end of the text, no word left): no edit, no event, no undo step.
  if (std::all_of(widened.begin(), widened.end(), [](const cursor::Selection& s) { return s.is_collapsed(); })) {
    pause_blink_cursor(self, cx);
    return;
  }

  self.history.begin_transaction_with(kind);
  self.history.record_selections(before, before);
  self.selections.replace_all(std::move(widened));
  self.history.set_next_change_kind(kind);
  const bool was_command = self.command_edit;
  self.command_edit = caret_kind == ChangeKind::Other;
  replace_text_in_range(self, std::nullopt, "", window, cx);
  self.command_edit = was_command;
  self.history.record_selections(before, self.selections.all());
  self.history.commit_transaction();
  pause_blink_cursor(self, cx);
}

// The affinity of a head: the input's own when the head is where the caret is drawn.
template <kind::InputModeKind M>
bool head_affinity(const InputBaseState<M>& self, std::size_t head) {
  return head == caret_position(self) && self.cursor_affinity;
}

}  // namespace detail

template <kind::InputModeKind M>
void backspace(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx) {
  if (self.selections.size() == 1 && self.selections.active().is_collapsed() && caret_position(self) == 0) {
    cx.propagate();
    return;
  }
  // An opener right before a lone caret goes with its closer right after it, in one edit.
  if (self.selections.size() == 1 && self.selections.active().is_collapsed() && !self.disabled && !self.read_only) {
    const std::size_t caret = caret_position(self);
    if (const std::optional<ByteRange> pair =
            auto_close::find_applicable_auto_close_pair(self.mode, self.text, caret)) {
      self.command_edit = true;
      replace_text_in_range(self, range_to_utf16(self, *pair), "", window, cx);
      self.command_edit = false;
      return;
    }
  }
  detail::delete_selections(
      self, [&](const cursor::Selection& s) { return previous_boundary(self, s.head()); },
      undo_manager::ChangeKind::Backspace, window, cx);
}

template <kind::InputModeKind M>
void delete_(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx) {
  detail::delete_selections(
      self, [&](const cursor::Selection& s) { return next_boundary(self, s.head()); }, undo_manager::ChangeKind::Delete,
      window, cx);
}

template <kind::InputModeKind M>
void delete_to_beginning_of_line(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx) {
  detail::delete_selections(
      self,
      [&](const cursor::Selection& s) -> std::size_t {
        if constexpr (M::EDITOR) {
          const std::size_t head = s.head();
          const std::size_t to = start_of_line_at(self, head, detail::head_affinity(self, head));
          return to == head ? previous_boundary(self, head) : to;
        }
        return 0;
      },
      undo_manager::ChangeKind::Other, window, cx);
}

template <kind::InputModeKind M>
void delete_to_end_of_line(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx) {
  detail::delete_selections(
      self,
      [&](const cursor::Selection& s) -> std::size_t {
        if constexpr (M::EDITOR) {
          const std::size_t head = s.head();
          // A line's content ends before its "\n", so a CR LF line would lose only its CR.
          const std::size_t to =
              cursor_boundary(self, end_of_line_at(self, head, detail::head_affinity(self, head)), rope::Bias::Left);
          return to == head ? next_boundary(self, head) : to;
        }
        return self.text.len();
      },
      undo_manager::ChangeKind::Other, window, cx);
}

template <kind::InputModeKind M>
void delete_to_previous_word_start(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx) {
  detail::delete_selections(
      self, [&](const cursor::Selection& s) { return previous_start_of_word_at(self, s.head()); },
      undo_manager::ChangeKind::Other, window, cx);
}

template <kind::InputModeKind M>
void delete_to_next_word_end(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx) {
  detail::delete_selections(
      self, [&](const cursor::Selection& s) { return next_end_of_word_at(self, s.head()); },
      undo_manager::ChangeKind::Other, window, cx);
}

KELDO_INSTANTIATE_FOR_INPUT_MODES(backspace)
KELDO_INSTANTIATE_FOR_INPUT_MODES(delete_)
KELDO_INSTANTIATE_FOR_INPUT_MODES(delete_to_beginning_of_line)
KELDO_INSTANTIATE_FOR_INPUT_MODES(delete_to_end_of_line)
KELDO_INSTANTIATE_FOR_INPUT_MODES(delete_to_previous_word_start)
KELDO_INSTANTIATE_FOR_INPUT_MODES(delete_to_next_word_end)

}  // namespace base::input::state
