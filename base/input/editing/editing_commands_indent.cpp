/*
 * Works out the whitespace a new line receives and turns an indent or outdent command into one
 * batch of small edits. `indent_of_next_line_at` only reads the state: it copies whitespace from
 * around the display line, then adds or removes a level by the language rules. `apply_indent`
 * collects insertions or removals as byte offsets into the unchanged text, computes the new
 * selections from those same edits, and hands the batch to `replace_text_in_ranges` inside a
 * history transaction.
 */
#include "base/input/editing/editing_commands_indent.h"

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/input/movement/movement.h"
#include "base/input/state/instantiate_modes.h"
#include "lib/unicode/properties.h"
#include "lib/unicode/trim.h"
#include "lib/unicode/utf8.h"

namespace base::input::state {

namespace detail {

namespace {

// Whitespace that indentation copies: White_Space but not a line break.
bool is_indent_space(char32_t c) { return c != U'\n' && c != U'\r' && unicode::is_white_space(c); }

// One indentation level removed from the end: a trailing tab, else up to `tab_size` trailing spaces.
void remove_one_level(std::string& indent, std::size_t tab_size) {
  // A tab counts as a whole level whatever `tab_size` is. With `tab_size` 4, a tab followed by two
  // spaces loses just the two spaces: the loop stops at the tab.
  if (!indent.empty() && indent.back() == '\t') {
    indent.pop_back();
    return;
  }
  for (std::size_t n = 0; n < tab_size && !indent.empty() && indent.back() == ' '; ++n) indent.pop_back();
}

// An offset moved right by `unit_len` for every insertion point at or before it.
std::size_t after_insertions(std::size_t offset, const std::vector<RangeEdit>& edits, std::size_t unit_len) {
  std::size_t moved = offset;
  for (const RangeEdit& e : edits) {
    // Compared with the old offset, not with `moved`, because the edits refer to the text before
    // the change. With a unit of 4 and insertions at 0 and 10, offset 10 becomes 18.
    if (e.range.start <= offset) moved += unit_len;
  }
  return moved;
}

// An offset moved left by the removed bytes that lay before it.
std::size_t after_removals(std::size_t offset, const std::vector<RangeEdit>& edits) {
  std::size_t removed = 0;
  for (const RangeEdit& e : edits) {
    // An offset inside a removed range lands on the start of that range. For a removal of 10..14,
    // offset 12 becomes 10 and offset 20 becomes 16.
    if (e.range.start < offset) removed += std::min(e.range.end, offset) - e.range.start;
  }
  return offset - removed;
}

// Whether the row starting at `row_start` begins with `unit`.
bool row_starts_with(const rope::Rope& text, std::size_t row_start, std::string_view unit) {
  // The length test comes first, so a short last row is never sliced past the end of the text.
  return row_start + unit.size() <= text.len() && text.slice(row_start, row_start + unit.size()) == unit;
}

}  // namespace

std::string indent_run_at(const rope::Rope& text, std::size_t offset) {
  std::size_t end = offset;
  auto chars = text.chars_at(offset);
  for (auto c = chars.next(); c && is_indent_space(*c); c = chars.next()) end = chars.offset();
  return text.slice(offset, end);
}

}  // namespace detail

template <kind::InputModeKind M>
std::string indent_of_next_line_at(const InputBaseState<M>& self, std::size_t offset) {
  // The cursor's affinity belongs to the caret's own position; for another offset it says nothing,
  // so false is used.
  const bool affinity = offset == caret_position(self) ? self.cursor_affinity : false;
  const std::size_t start = start_of_line_at(self, offset, affinity);
  const std::size_t end = end_of_line_at(self, offset, affinity);
  std::string indent = detail::indent_run_at(self.text, start);
  std::string after_end = detail::indent_run_at(self.text, end);
  // If `end` stands on a line break this run is empty, since `is_indent_space` refuses line
  // breaks. A longer run is returned as it is, without the language rules below.
  if (after_end.size() > indent.size()) return after_end;

  const auto config = self.mode.language_config();
  const mode::CodeEditor* editor = self.mode.code_editor();
  if (!config || editor == nullptr || !editor->auto_indent || self.mode.syntax_context_at(self.text, offset) != 0) {
    return indent;
  }
  // The `max` keeps the slice from running backwards should the offset lie before the line's
  // start.
  const std::string before = self.text.slice(start, std::max(start, offset));
  if (config->opens_indent(unicode::trim_trailing_white_space(before))) {
    // Where both rules match, as between an opener and its closer, the opener wins: a level is
    // added and none is taken away.
    indent += editor->tab_size.to_string().view();
  } else if (config->closes_indent(self.text.slice(offset, std::max(offset, end)))) {
    detail::remove_one_level(indent, editor->tab_size.tab_size);
  }
  return indent;
}

template <kind::InputModeKind M>
void apply_indent(InputBaseState<M>& self, bool outdent, bool block, ui::Window& window,
                  ui::Context<InputBaseState<M>>& cx) {
  // Tested before the composition is ended, so a refused command leaves it as it was.
  if (self.disabled || self.read_only || self.mode.is_auto_grow()) {
    cx.propagate();
    return;
  }
  // The composition keeps its own undo step; the indentation is a step of its own.
  self.end_composition();
  const std::string unit(self.mode.tab_size().to_string().view());
  const std::vector<cursor::Selection> before = self.selections.all();
  // A single non-empty selection switches the whole command to rows, for the collapsed carets as
  // well.
  block = block || std::any_of(before.begin(), before.end(), [](const auto& s) { return !s.is_collapsed(); });

  std::vector<RangeEdit> edits;
  const auto edit_row = [&](std::size_t row_start) {
    if (!outdent) {
      edits.push_back({{row_start, row_start}, unit});
    } else if (detail::row_starts_with(self.text, row_start, unit)) {
      edits.push_back({{row_start, row_start + unit.size()}, ""});
    }
  };
  if (block) {
    // The set drops rows that several selections share and yields them in ascending order, so each
    // row is edited once and the edits don't overlap.
    std::set<std::size_t> rows;
    for (const cursor::Selection& s : before) {
      // The end row is included even when the selection ends at its very first column.
      const std::size_t last = self.text.offset_to_point(s.end).row;
      for (std::size_t row = self.text.offset_to_point(s.start).row; row <= last; ++row) rows.insert(row);
    }
    for (std::size_t row : rows) edit_row(self.text.line_start(row));
  } else {
    for (const cursor::Selection& s : before) {
      if (outdent) {
        edit_row(self.text.line_start(self.text.offset_to_point(s.head()).row));
      } else {
        // A full unit is inserted whatever the caret's column; it isn't shortened to reach a tab
        // stop.
        edits.push_back({{s.head(), s.head()}, unit});
      }
    }
    // The filter below compares an edit only with the last one kept, so equal ranges have to be
    // neighbours.
    std::stable_sort(edits.begin(), edits.end(),
                     [](const auto& a, const auto& b) { return a.range.start < b.range.start; });
    // Several carets on one row outdent it once.
    std::vector<RangeEdit> kept;
    for (RangeEdit& e : edits) {
      // With a unit of 4, carets at 3 and 6 of the first row both ask to remove 0..4; the second
      // starts before 4 and is dropped. Insertions are all kept.
      if (!outdent || kept.empty() || e.range.start >= kept.back().range.end) kept.push_back(std::move(e));
    }
    edits = std::move(kept);
  }
  // For example, an outdent where no row starts with a whole unit. No history step is opened, and
  // the action still ends here.
  if (edits.empty()) return;

  // Reads `edits` by reference, so each selection must be mapped before the batch is moved away
  // below.
  const auto moved = [&](std::size_t offset) {
    return outdent ? detail::after_removals(offset, edits) : detail::after_insertions(offset, edits, unit.size());
  };
  std::vector<cursor::Selection> after;
  for (const cursor::Selection& s : before) {
    if (block) {
      after.push_back(cursor::Selection{std::nullopt, s.id, moved(s.start), moved(s.end), s.reversed});
    } else {
      const std::size_t head = moved(s.head());
      after.push_back(cursor::Selection{std::nullopt, s.id, head, head, false});
    }
  }

  self.history.begin_transaction_with(undo_manager::ChangeKind::Other);
  // `replace_text_in_ranges` takes this kind when it starts, so it has to be set before the call.
  self.history.set_next_change_kind(undo_manager::ChangeKind::Other);
  self.replace_text_in_ranges(std::move(edits), window, cx);
  // The replacement places carets by its own rule. These selections override them, and are
  // recorded before the commit so that the step holds them.
  self.selections.replace_all(after);
  self.history.record_selections(before, after);
  self.history.commit_transaction();
  scroll_to_with_padding(self, self.selections.active().head(), ScrollDirection::Either, false, cx);
  cx.notify();
}

KELDO_INSTANTIATE_FOR_INPUT_MODES(indent_of_next_line_at)
KELDO_INSTANTIATE_FOR_INPUT_MODES(apply_indent)

}  // namespace base::input::state
