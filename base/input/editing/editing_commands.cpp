/*
 * Carries out Enter, Escape, indenting, undo and redo on the input's text and selections.
 * M::EDITOR splits the handlers at compile time: the editor first offers Enter and Escape to its
 * context menu and deals with a ghost completion, steps a one-line field does not have. Edits at
 * one selection go through replace_selection_as_command, which marks them as commands, and edits
 * at several go to the state as one batch of ranges. A key that a handler does not use up is
 * propagated to the owner.
 */
#include "base/input/editing/editing_commands.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/input/editing/editing_commands_indent.h"
#include "base/input/editing/editing_commands_pairs.h"
#include "base/input/editing/text_input_client.h"
#include "base/input/movement/movement.h"
#include "base/input/state/actions.h"
#include "base/input/state/blink_cursor_input.h"
#include "base/input/state/instantiate_modes.h"
#include "base/input/state/layout_mode_input.h"

namespace base::input::state {

namespace {

// `parts` one after the other. Built by appending: GCC 12 at -O3 reads `"\n" + text` as copies that may overlap.
std::string joined(std::initializer_list<std::string_view> parts) {
  // The sizes are summed first so that the string allocates at most once: "\n", four spaces, "\n"
  // and two spaces reserve 1 + 4 + 1 + 2 = 8 bytes.
  std::size_t size = 0;
  for (const std::string_view part : parts) size += part.size();
  std::string out;
  out.reserve(size);
  for (const std::string_view part : parts) out.append(part);
  return out;
}

}  // namespace

namespace detail {

// Whether the caret at `offset` stands between the opener and the closer of one of the language's brackets
// (two different, non-empty strings), where the language rules apply.
template <kind::InputModeKind M>
bool between_brackets(const InputBaseState<M>& self, std::size_t offset) {
  const auto config = self.mode.language_config();
  const mode::CodeEditor* editor = self.mode.code_editor();
  // With automatic indenting off or no language configured the answer is no, and Enter inserts a
  // single line break.
  if (!config || editor == nullptr || !editor->auto_indent || self.mode.syntax_context_at(self.text, offset) != 0) {
    return false;
  }
  for (const language_config::BracketPair& pair : config->brackets) {
    // A pair with equal ends, such as a quote, cannot show which side is the opener, and an empty
    // string has nothing to match.
    if (pair.open.empty() || pair.close.empty() || pair.open == pair.close) continue;
    // Both sides must match the same pair: "(" before the caret and "]" after it do not count.
    if (auto_close::text_before_matches(self.text, offset, pair.open.view()) &&
        auto_close::text_after_matches(self.text, offset, pair.close.view())) {
      return true;
    }
  }
  return false;
}

// Replaces the composition, else the selection, as a command rather than as typing.
template <kind::InputModeKind M>
void replace_selection_as_command(InputBaseState<M>& self, std::optional<Utf16Range> range, std::string_view text,
                                  ui::Window& window, ui::Context<InputBaseState<M>>& cx) {
  // The flag is false afterwards whatever it was before, so a caller that needs it set for longer
  // must set it again.
  self.command_edit = true;
  replace_text_in_range(self, range, text, window, cx);
  self.command_edit = false;
}

template <kind::InputModeKind M>
void emit_press_enter(ui::Context<InputBaseState<M>>& cx, bool secondary, bool shift) {
  cx.template emit<InputEvent>(InputEvent{InputEvent::PressEnter{secondary, shift}});
}

// The editor sends PressEnter after its edit, so the owner finds the new line already in the text.
// An Enter taken by the context menu sends no event. A one-line field inserts nothing: it ends the
// current run of typing as an undo step, passes the key on and sends the event.
template <kind::InputModeKind M>
void enter(InputBaseState<M>& self, bool secondary, bool shift, ui::Window& window,
           ui::Context<InputBaseState<M>>& cx) {
  if constexpr (!M::EDITOR) {
    self.history.break_transaction_coalescing();
    cx.propagate();
    emit_press_enter(cx, secondary, shift);
  } else {
    if (M::handle_action_for_context_menu(self, *ui::make_action(Enter{.secondary = secondary, .shift = shift}), window,
                                          cx)) {
      return;
    }
    M::clear_inline_completion(self, cx);
    // Shift+Enter still breaks the line in an editor that submits on Enter; the secondary chord
    // submits, as its `shift` is false.
    if (self.enter_submits && !shift) {
      self.history.break_transaction_coalescing();
      cx.propagate();
      emit_press_enter(cx, secondary, shift);
      return;
    }
    if (self.selections.size() == 1) {
      // A copy, because the replacement changes the selections and the history needs the caret
      // from before it.
      const cursor::Selection before = self.selections.active();
      const std::size_t at = caret_position(self);
      if (before.is_collapsed() && between_brackets(self, at)) {
        // Puts the closer on its own line and the caret on a deeper line between. For "  {}" with
        // the caret at 3 and a two-space tab, `indent` is 2 spaces and `inner` 4, so "\n", 4
        // spaces, "\n" and 2 spaces go in.
        const std::string indent = indent_run_at(self.text, start_of_line_at(self, at, self.cursor_affinity));
        const std::string inner = indent + std::string(self.mode.tab_size().to_string().view());
        replace_selection_as_command(self, std::nullopt, joined({"\n", inner, "\n", indent}), window, cx);
        cursor::Selection& caret = self.selections.active_mut();
        // Past the first "\n" and the inner indent: 3 + 1 + 4 = 8 in that example, the end of the
        // middle line. This must follow the replacement, since the offset counts in the new text.
        caret.start = caret.end = at + 1 + inner.size();
        caret.reversed = false;
        update_preferred_column(self);
        // Records the moved caret as the state after the edit, so that redo brings it back between
        // the brackets.
        self.history.record_selections({before}, self.selections.all());
      } else {
        replace_selection_as_command(self, std::nullopt, joined({"\n", indent_of_next_line_at(self, at)}), window, cx);
      }
    } else {
      // Merged first so that no two edits cover the same bytes. Every range and indent below is
      // then taken from the text before any of the edits.
      self.selections.merge_overlapping();
      std::vector<RangeEdit> edits;
      for (const cursor::Selection& s : self.selections.all()) {
        edits.push_back({ByteRange{s.start, s.end}, joined({"\n", indent_of_next_line_at(self, s.head())})});
      }
      // The selections need not be stored in text order.
      std::stable_sort(edits.begin(), edits.end(),
                       [](const RangeEdit& a, const RangeEdit& b) { return a.range.start < b.range.start; });
      self.replace_text_in_ranges(std::move(edits), window, cx);
    }
    pause_blink_cursor(self, cx);
    emit_press_enter(cx, secondary, shift);
  }
}

}  // namespace detail

// One press takes one step, the first that applies: the menu, extra selections, a ghost
// completion, the touch selection, and last the text itself or the owner.
template <kind::InputModeKind M>
void escape(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx) {
  if constexpr (M::EDITOR) {
    if (M::handle_action_for_context_menu(self, *ui::make_action(Escape{}), window, cx)) return;
    M::hide_context_menu(self.extras, cx);
    cx.notify();
  }
  if (self.selections.size() > 1) {
    self.selections.replace_all({self.selections.active()});
    self.history.break_transaction_coalescing();
    cx.notify();
    return;
  }
  if constexpr (M::EDITOR) {
    // Escape that dismisses a ghost completion does nothing more.
    const bool shown = self.extras.inline_completion_state.item.has_value();
    // `shown` is read before this call, which removes the item it tests.
    M::clear_inline_completion(self, cx);
    if (shown) return;
  }
  if (self.touch_selection) {
    self.touch_selection.reset();
    cx.notify();
    return;
  }
  self.end_composition();
  if (!self.clear_on_escape) {
    cx.propagate();
    return;
  }
  // Clearing works even in a disabled or read-only input: both flags are lowered for the edit and
  // put back after it.
  const bool was_disabled = std::exchange(self.disabled, false);
  const bool was_read_only = std::exchange(self.read_only, false);
  self.history.set_next_change_kind(undo_manager::ChangeKind::Other);
  // The range counts UTF-16 units, not bytes: "é" is one unit but two bytes in UTF-8, so len()
  // would reach too far.
  detail::replace_selection_as_command(self, Utf16Range{0, self.text.len_utf16()}, "", window, cx);
  reset_highlighter(self, cx);
  self.disabled = was_disabled;
  self.read_only = was_read_only;
  self.selections.replace_all({self.selections.active()});
  self.set_cursor_to(0);
  scroll_to_with_padding(self, 0, ScrollDirection::Either, false, cx);
}

template <kind::InputModeKind M>
void indent(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx) {
  // The first flag chooses outdent; the second is true for Indent and Outdent and false for the
  // inline pair that Tab and Shift+Tab run.
  apply_indent(self, false, true, window, cx);
}

template <kind::InputModeKind M>
void outdent(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx) {
  apply_indent(self, true, true, window, cx);
}

template <kind::InputModeKind M>
void indent_inline(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx) {
  // Tab takes a shown ghost completion before it indents.
  if constexpr (M::EDITOR) {
    if (M::accept_inline_completion(self, window, cx)) return;
  }
  apply_indent(self, false, false, window, cx);
}

template <kind::InputModeKind M>
void outdent_inline(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx) {
  apply_indent(self, true, false, window, cx);
}

namespace detail {

// Undo or redo, and the caret they put back brought into view with the room keys keep round it.
template <kind::InputModeKind M>
void replay_and_show_caret(InputBaseState<M>& self, bool is_undo, ui::Window& window,
                           ui::Context<InputBaseState<M>>& cx) {
  // When nothing was replayed the view stays where the user scrolled it.
  if (self.replay_history(is_undo, window, cx)) {
    scroll_to_with_padding(self, caret_position(self), ScrollDirection::Either, true, cx);
  }
}

}  // namespace detail

template <kind::InputModeKind M>
void undo(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx) {
  detail::replay_and_show_caret(self, true, window, cx);
}

template <kind::InputModeKind M>
void redo(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx) {
  detail::replay_and_show_caret(self, false, window, cx);
}

template <kind::InputModeKind M>
void show_character_palette(InputBaseState<M>&, ui::Window& window, ui::Context<InputBaseState<M>>&) {
  window.show_character_palette();
}

// The templates are defined in this source file, so a new command needs its own line here, or its
// callers will not link.
KELDO_INSTANTIATE_FOR_INPUT_MODES(detail::enter)
KELDO_INSTANTIATE_FOR_INPUT_MODES(escape)
KELDO_INSTANTIATE_FOR_INPUT_MODES(indent)
KELDO_INSTANTIATE_FOR_INPUT_MODES(outdent)
KELDO_INSTANTIATE_FOR_INPUT_MODES(indent_inline)
KELDO_INSTANTIATE_FOR_INPUT_MODES(outdent_inline)
KELDO_INSTANTIATE_FOR_INPUT_MODES(undo)
KELDO_INSTANTIATE_FOR_INPUT_MODES(redo)
KELDO_INSTANTIATE_FOR_INPUT_MODES(show_character_palette)

}  // namespace base::input::state
