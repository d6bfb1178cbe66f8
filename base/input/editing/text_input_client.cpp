/*
 * Applies text changes to an input's state and answers the platform's text queries about it. Typed
 * text is normalized first, then either spliced into the rope directly for field modes or handed
 * to the batch routine replace_text_in_ranges for the editor; composing text has its own path,
 * which splices directly too. Whichever way the text changes, the auto-closed pairs, highlighter,
 * display map, history and selections have to follow before the change is announced. The state
 * counts in UTF-8 bytes while the platform counts in UTF-16 units, so ranges are converted on the
 * way in and out. The platform's client holds a downgraded handle to the input and forwards its
 * calls to the free functions.
 */
#include "base/input/editing/text_input_client.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "base/input/editing/editing_commands_pairs.h"
#include "base/input/model/rope_ext.h"
#include "base/input/movement/movement.h"
#include "base/input/state/blink_cursor_input.h"
#include "base/input/state/instantiate_modes.h"
#include "lib/unicode/utf8.h"

namespace base::input::state {

// Byte and UTF-16 offsets part ways at the first character outside ASCII. In "éa" with a
// precomposed é, the letter a is at bytes {2, 3} but at UTF-16 units {1, 2}.
template <kind::InputModeKind M>
Utf16Range range_to_utf16(const InputBaseState<M>& self, ByteRange range) {
  return rope_ext::range_to_utf16(self.text, range);
}

template <kind::InputModeKind M>
ByteRange range_from_utf16(const InputBaseState<M>& self, Utf16Range range) {
  return rope_ext::range_from_utf16(self.text, range);
}

namespace detail {

bool is_number_mask(const mask_pattern::MaskPattern& mask) {
  return std::holds_alternative<mask_pattern::MaskPattern::Number>(mask.kind());
}

// True for number masks and for patterns with at least one token. Under other masks
// replace_in_field leaves the text as typed and skips the formatting step.
bool mask_reformats(const mask_pattern::MaskPattern& mask) {
  if (is_number_mask(mask)) return true;
  const auto* pattern = std::get_if<mask_pattern::MaskPattern::Pattern>(&mask.kind());
  return pattern != nullptr && !pattern->tokens.empty();
}

// Auto-closing answers a single typed character: not a paste, not the empty text a deletion hands on.
bool is_one_character(std::string_view text) { return !text.empty() && unicode::decode(text, 0).length == text.size(); }

// Picks the bytes an edit replaces: an explicit range wins, then the composition in progress, then
// the active selection. Callers must resolve before they change the text or the marked range,
// since the answer is read from both.
template <kind::InputModeKind M>
ByteRange resolve_range(const InputBaseState<M>& self, std::optional<Utf16Range> range) {
  ByteRange bytes;
  if (range) {
    bytes = range_from_utf16(self, *range);
  } else if (self.marked_range) {
    bytes = range_from_utf16(self, range_to_utf16(self, ByteRange{self.marked_range->start, self.marked_range->end}));
  } else {
    bytes = ByteRange{self.selections.active().start, self.selections.active().end};
  }
  // An explicit range can arrive reversed, so {7, 3} becomes {3, 7} before token normalization
  // sees it. The max below keeps the result from ending before it starts, whatever normalization
  // returns.
  if (bytes.end < bytes.start) std::swap(bytes.start, bytes.end);
  auto [start, end] = self.normalize_token_range(bytes.start, bytes.end);
  return ByteRange{start, std::max(start, end)};
}

// Text replayed from history passes through untouched, so undo and redo put back exactly what was
// recorded. Otherwise the editor normalizes for number masks alone, while the other modes apply
// the normalization of whichever mask is set. An empty optional means the text is used as it came.
template <kind::InputModeKind M>
std::string normalize_typed(const InputBaseState<M>& self, std::string_view text) {
  if (self.replaying_history) return std::string(text);
  std::optional<std::string> normalized;
  if constexpr (M::EDITOR) {
    if (is_number_mask(self.mask)) normalized = mask_pattern::normalize_number_input(text);
  } else {
    normalized = mask_pattern::normalize_input(self.mask, text);
  }
  return normalized ? std::move(*normalized) : std::string(text);
}

// Expects self.text to hold the edited text already, with old_text as the state before it. An edit
// is refused when it turns valid text invalid; text that was invalid before can still be edited,
// otherwise the user could not work it back towards a valid value.
template <kind::InputModeKind M>
bool refuses_edit(const InputBaseState<M>& self, const rope::Rope& old_text) {
  if (self.replaying_history) return false;
  return !mask_pattern::is_valid_input(self.text.to_string(), self.validator, self.mask, self.pattern) &&
         mask_pattern::is_valid_input(old_text.to_string(), self.validator, self.mask, self.pattern);
}

// Edits a single range in the non-editor modes. The splice is made first and judged afterwards,
// because validation needs the whole resulting text; old_text serves both as the rollback and as
// the "before" side for history, highlighter and display map.
template <kind::InputModeKind M>
void replace_in_field(InputBaseState<M>& self, std::optional<Utf16Range> range, const std::string& typed,
                      undo_manager::ChangeKind kind, ui::Window& window, ui::Context<InputBaseState<M>>& cx) {
  const cursor::Selection before = self.selections.active();
  const bool was_composing = self.marked_range.has_value();
  pause_blink_cursor(self, cx);
  const ByteRange replaced = resolve_range(self, range);

  const rope::Rope old_text = self.text;
  ChangeExtent extent(old_text.len(), self.text_version);
  rope_ext::replace(self.text, replaced, typed);
  extent.add(replaced, typed.size(), self.text.len());
  std::size_t caret = std::min(replaced.start + typed.size(), self.text.len());
  // Leaving here means the pairs, history, highlighter and display map have not heard of the edit,
  // so restoring the text is enough to undo it. The selection and a composition in progress stay
  // as they were.
  if (refuses_edit(self, old_text)) {
    self.text = old_text;
    return;
  }
  // Only an edit that stands moves the tracked pairs.
  self.mode.adjust_auto_closed_pair(replaced, typed.size());

  // Replayed text was already formatted when it was recorded, so masking is skipped then.
  if (!self.replaying_history && mask_reformats(self.mask)) {
    const std::string unmasked = self.text.to_string();
    const SharedString masked = self.mask.mask(unmasked);
    if (masked.view() != unmasked) {
      self.text = rope::Rope(masked.view());
      extent.add({0, old_text.len()}, self.text.len(), self.text.len());
      // Moves the caret by the typed length plus whatever the mask added. Typing "4" after "123",
      // with a mask that turns "1234" into "1,234", gives 1 + 5 - 4 = 2 and a caret at 3 + 2 = 5.
      // If the mask drops more than was typed, the negative result counts as 0 and the caret stays
      // at the start of the replaced range.
      const auto grown = static_cast<std::ptrdiff_t>(typed.size() + masked.view().size()) -
                         static_cast<std::ptrdiff_t>(unmasked.size());
      caret =
          std::min(masked.view().size(), replaced.start + static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, grown)));
      // Masking can change characters far from the typed ones, so history gets one replacement of
      // the whole old text by the masked text. The caret after the edit is passed along because it
      // cannot be derived from such a replacement.
      self.push_history(old_text, ByteRange{0, old_text.len()}, masked.view(), undo_manager::ChangeKind::Other, before,
                        cursor::Selection{std::nullopt, 0, caret, caret, false});
    } else {
      self.push_history(old_text, replaced, typed, kind, before, std::nullopt);
    }
  } else {
    self.push_history(old_text, replaced, typed, kind, before, std::nullopt);
  }
  // Diagnostics belong to the text they were made for.
  if (mode::CodeEditor* editor = self.mode.code_editor()) editor->diagnostics.reset(self.text);
  self.mode.update_highlighter({replaced, old_text, self.text, typed}, M::EDITOR, window, cx.app());
  // The display map follows the edit before fold candidates are merged, since merging takes that
  // map together with the new text.
  self.display_map.follow_edit(old_text, replaced, typed, self.text);
  self.mode.merge_fold_candidates(self.display_map, self.text, replaced.start, typed.size());

  self.set_cursor_to(caret);
  self.marked_range.reset();
  // This edit committed a composition, whose undo step was opened by
  // replace_and_mark_text_in_range. The selections are recorded while that step is still open,
  // then it is closed; without the commit, later edits would join it.
  if (was_composing) {
    self.history.record_selections({before}, {self.selections.active()});
    self.history.commit_transaction();
  }
  update_preferred_column(self);
  self.search.on_text_changed(self.text);
  if (self.touch_selection) {
    self.touch_selection.reset();
    cx.notify();
  }
  if (self.emit_change_events) {
    cx.template emit<InputEvent>(InputEvent{extent.change(self.text.len(), self.text_version)});
  }
  cx.notify();
}

// Inserts the typed text and the closer as one edit, then puts the caret between them. Typing "("
// at 10 inserts "()", so p is 11, the opener spans 10 to 11, the closer 11 to 12 and the caret
// lands on 11. An opener longer than the typed text reaches back over characters already there:
// one of three bytes completed by its last byte starts at p - 3.
template <kind::InputModeKind M>
void insert_auto_closed_pair(InputBaseState<M>& self, ByteRange at, const std::string& typed, std::string_view opener,
                             std::string_view closer, const cursor::Selection& before, ui::Window& window,
                             ui::Context<InputBaseState<M>>& cx) {
  self.replace_text_in_ranges({RangeEdit{at, typed + std::string(closer)}}, window, cx);
  const std::size_t p = at.start + typed.size();
  self.mode.track_auto_closed_pair(p - opener.size(), p, p, p + closer.size());
  // The batch edit recorded its end state before the pair was tracked and the caret moved.
  // Recording the pairs and selections again lets redo restore both.
  self.history.record_auto_closed_pairs_after(self.mode.auto_closed_pairs());
  self.set_cursor_to(p);
  update_preferred_column(self);
  self.history.record_selections({before}, self.selections.all());
}

// Handles typed text in the editor in one of three ways: stepping over an existing closer, typing
// at several cursors, or replacing one range with an optional closer added. The text changes
// themselves go through replace_text_in_ranges, which also looks after history, highlighting and
// events.
template <kind::InputModeKind M>
void replace_in_editor(InputBaseState<M>& self, std::optional<Utf16Range> range, const std::string& typed,
                       undo_manager::ChangeKind kind, ui::Window& window, ui::Context<InputBaseState<M>>& cx) {
  using undo_manager::ChangeKind;
  const cursor::Selection before = self.selections.active();
  const bool was_composing = self.marked_range.has_value();
  pause_blink_cursor(self, cx);
  const ByteRange replaced = resolve_range(self, range);
  // Pair handling is meant for plain typing at one caret. An explicit range still qualifies if it
  // starts at that caret; commands, compositions, selections and multiple cursors do not.
  const bool lone_caret_typing = !self.command_edit && !was_composing && self.selections.size() == 1 &&
                                 before.is_collapsed() && replaced.start == before.head();

  if (lone_caret_typing && replaced.is_empty()) {
    // Where the typed text matches a closer that can be stepped over, the caret moves past it and
    // the text stays as it is. The early return means no history entry, no change event and no
    // on_text_typed call.
    if (std::optional<std::size_t> past = auto_close::skip_over_target(self.mode, self.text, typed, replaced.start)) {
      self.set_cursor_to(*past);
      update_preferred_column(self);
      cx.notify();
      return;
    }
  }

  if (!range && !was_composing && self.selections.size() > 1) {
    // Merging first keeps two edits from covering the same text.
    self.selections.merge_overlapping();
    std::vector<RangeEdit> edits;
    bool any_selected = false;
    for (const cursor::Selection& s : self.selections.all()) {
      edits.push_back(RangeEdit{ByteRange{s.start, s.end}, typed});
      any_selected |= !s.is_collapsed();
    }
    std::stable_sort(edits.begin(), edits.end(),
                     [](const RangeEdit& a, const RangeEdit& b) { return a.range.start < b.range.start; });
    // An undecided kind is settled here for the whole group. Typing "a" at three bare carets
    // counts as Typing; if one of the cursors has a selection, or the text is empty or holds a
    // line break, the kind is Other.
    if (kind == ChangeKind::Auto) {
      const bool breaks = typed.find_first_of("\n\r") != std::string::npos;
      kind = typed.empty() || breaks || any_selected ? ChangeKind::Other : ChangeKind::Typing;
    }
    self.history.begin_transaction_with(kind);
    // The pending kind was already taken by replace_cleaned_text, so it is set again for
    // replace_text_in_ranges to take.
    self.history.set_next_change_kind(kind);
    self.replace_text_in_ranges(std::move(edits), window, cx);
    self.history.commit_transaction();
  } else {
    // An explicit range names one place in the text, so the other cursors are dropped and the
    // active one is kept.
    if (range) self.selections.replace_all({self.selections.active()});
    if (kind != ChangeKind::Auto) self.history.set_next_change_kind(kind);
    std::optional<std::pair<SharedString, SharedString>> pair;
    if (lone_caret_typing && replaced.is_empty() && is_one_character(typed)) {
      pair = auto_close::auto_close_target(self.mode, self.text, typed, replaced.start);
    }
    if (pair) {
      insert_auto_closed_pair(self, replaced, typed, pair->first.view(), pair->second.view(), before, window, cx);
    } else {
      self.replace_text_in_ranges({RangeEdit{replaced, typed}}, window, cx);
    }
  }

  // The multi-range edit ended a composition in progress, closing its undo step.
  if (!self.command_edit) M::on_text_typed(self, typed, window, cx);
}

template <kind::InputModeKind M>
void replace_cleaned_text(InputBaseState<M>& self, std::optional<Utf16Range> range, const std::string& text,
                          ui::Window& window, ui::Context<InputBaseState<M>>& cx) {
  // Taken before the disabled and read-only check, so that a refused edit does not leave its kind
  // behind for the next one.
  const undo_manager::ChangeKind kind = self.history.take_next_change_kind();
  if (self.disabled || self.read_only) return;
  if constexpr (M::EDITOR) {
    replace_in_editor(self, range, text, kind, window, cx);
  } else {
    replace_in_field(self, range, text, kind, window, cx);
  }
}

}  // namespace detail

template <kind::InputModeKind M>
void replace_text_in_range(InputBaseState<M>& self, std::optional<Utf16Range> range, std::string_view text,
                           ui::Window& window, ui::Context<InputBaseState<M>>& cx) {
  detail::replace_cleaned_text(self, range, detail::normalize_typed(self, text), window, cx);
}

// Replaces the composing text and marks the new text as still being composed. The first step opens
// a transaction that stays open across the following ones, so a whole composition undoes at once.
// It is closed when the composing text becomes empty, when ordinary text is committed or when the
// composition is ended.
template <kind::InputModeKind M>
void replace_and_mark_text_in_range(InputBaseState<M>& self, std::optional<Utf16Range> range, std::string_view text,
                                    std::optional<Utf16Range> selected, ui::Window& window,
                                    ui::Context<InputBaseState<M>>& cx) {
  const undo_manager::ChangeKind kind = self.history.take_next_change_kind();
  if (self.disabled || self.read_only) return;
  const cursor::Selection before = self.selections.active();
  const bool was_composing = self.marked_range.has_value();
  if (!was_composing) {
    // Typing just before the composition must not merge with it into one undo step.
    self.history.break_transaction_coalescing();
    self.history.begin_transaction_with(undo_manager::ChangeKind::Other);
  }
  self.selections.replace_all({self.selections.active()});

  const std::string typed = detail::normalize_typed(self, text);
  const ByteRange replaced = detail::resolve_range(self, range);
  // Composing text drops the cached language results and their pending refreshes; the edit starts new ones.
  if constexpr (M::EDITOR) self.extras.lsp.reset();
  // Copied before the edit shifts or drops pairs, so that undo can restore them as they were.
  const undo_manager::PairList pairs_before = self.mode.auto_closed_pairs();
  const rope::Rope old_text = self.text;
  rope_ext::replace(self.text, replaced, typed);

  if constexpr (!M::EDITOR) {
    // A refused first step has to close the transaction it opened above. A later step leaves it
    // open, because the composition it belongs to is still going on.
    if (detail::refuses_edit(self, old_text)) {
      self.text = old_text;
      if (!was_composing) self.history.commit_transaction();
      return;
    }
  }
  self.mode.adjust_auto_closed_pair(replaced, typed.size());
  if constexpr (M::EDITOR) {
    M::adjust_annotations(self.extras, replaced, typed.size());
    M::refresh_language_features(self, window, cx);
  }
  if (mode::CodeEditor* editor = self.mode.code_editor()) editor->diagnostics.reset(self.text);

  self.mode.update_highlighter({replaced, old_text, self.text, typed}, M::EDITOR, window, cx.app());
  self.display_map.follow_edit(old_text, replaced, typed, self.text);
  self.mode.merge_fold_candidates(self.display_map, self.text, replaced.start, typed.size());
  if constexpr (M::EDITOR) self.mode.update_auto_grow(self.display_map);

  const std::size_t start = replaced.start;
  cursor::Selection& active = self.selections.active_mut();
  if (!typed.empty()) {
    self.marked_range = cursor::Selection{std::nullopt, 0, start, start + typed.size(), false};
    ByteRange inside{typed.size(), typed.size()};
    // The platform's selection is relative to the composing text, so it is converted against that
    // text alone and then shifted by start. With start at 10 and two characters of three bytes
    // each, a selection of {1, 1} becomes byte 3 and the caret goes to 13. Without a selection the
    // caret goes to the end of the composing text.
    if (selected) inside = rope_ext::range_from_utf16(rope::Rope(typed), *selected);
    auto [s, e] = self.normalize_token_range(start + std::min(inside.start, inside.end),
                                             start + std::max(inside.start, inside.end));
    active.start = s;
    active.end = std::max(s, e);
  } else {
    // Empty composing text cancels the composition: the caret returns to where it stood and the
    // mark is removed. The commit at the end then closes the undo step.
    self.set_cursor_to(start);
    self.marked_range.reset();
  }

  const cursor::Selection after = self.selections.active();
  // Selections and pairs are attached when history accepted the change; otherwise there is no new
  // entry for them to describe.
  if (self.push_history(old_text, replaced, typed, kind, before, after)) {
    self.history.record_selections({before}, {after});
    self.history.record_auto_closed_pairs(pairs_before, self.mode.auto_closed_pairs());
  }
  if (typed.empty()) self.history.commit_transaction();
  cx.notify();
}

template <kind::InputModeKind M>
void unmark_text(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>&) {
  self.end_composition();
}

// The adjusted range is converted back from the bytes actually used, so the caller learns which
// units the returned text covers if they differ from its request.
template <kind::InputModeKind M>
std::string text_for_range(const InputBaseState<M>& self, Utf16Range range, std::optional<Utf16Range>& adjusted) {
  const ByteRange bytes = range_from_utf16(self, range);
  adjusted = range_to_utf16(self, bytes);
  return self.text.slice(std::min(bytes.start, bytes.end), std::max(bytes.start, bytes.end));
}

template <kind::InputModeKind M>
ui::Utf16Selection selected_text_range(const InputBaseState<M>& self) {
  const cursor::Selection& active = self.selections.active();
  return ui::Utf16Selection{range_to_utf16(self, ByteRange{active.start, active.end}), active.reversed};
}

template <kind::InputModeKind M>
std::optional<Utf16Range> marked_text_range(const InputBaseState<M>& self) {
  if (!self.marked_range) return std::nullopt;
  return range_to_utf16(self, ByteRange{self.marked_range->start, self.marked_range->end});
}

// Gives the box from the top of the range's start to the bottom of the row holding its end, offset
// by the last painted origin. With a line height of 20, a start at (30, 0) and an end at (70, 20)
// give a width of 40 and a height of 40. There is no answer before the first layout or when either
// end has no laid-out position.
template <kind::InputModeKind M>
std::optional<ui::Bounds> range_to_bounds(const InputBaseState<M>& self, ByteRange range) {
  if (!self.last_layout || !self.last_bounds) return std::nullopt;
  const auto a = self.last_layout->line_and_position_for_offset(self.laid_out_offset(range.start)).point;
  const auto b = self.last_layout->line_and_position_for_offset(self.laid_out_offset(range.end)).point;
  if (!a || !b) return std::nullopt;
  const ui::Point origin = self.last_bounds->origin;
  return ui::Bounds{{origin.x + a->x, origin.y + a->y}, {b->x - a->x, b->y + self.last_layout->line_height - a->y}};
}

// Walks the laid-out rows from the top, adding up their heights, until the start point and the
// end's x are both known. The result is relative to the element bounds passed in, not the last
// painted ones, and is one line high even when the range spans several rows.
template <kind::InputModeKind M>
std::optional<ui::Bounds> bounds_for_range(const InputBaseState<M>& self, Utf16Range range, ui::Bounds element_bounds) {
  if (!self.last_layout) return std::nullopt;
  const layout::LastLayout& layout = *self.last_layout;
  const ByteRange text_bytes = range_from_utf16(self, range);
  const ByteRange bytes{self.laid_out_offset(text_bytes.start), self.laid_out_offset(text_bytes.end)};
  std::optional<ui::Point> start;
  std::optional<float> end_x;
  float y = layout.first_line_top;
  const std::size_t n = std::min(layout.lines->size(), layout.row_start_offsets.size());
  for (std::size_t i = 0; i < n && (!start || !end_x); ++i) {
    const auto& line = (*layout.lines)[i];
    const std::size_t line_start = layout.row_start_offsets[i];
    // An offset before the row counts as column 0, so a range that starts above the first laid-out
    // row begins at that row's left edge. For a row starting at 100, offset 104 gives 4 and offset
    // 90 gives 0; a plain unsigned subtraction would wrap around.
    const auto column = [&](std::size_t offset) { return offset > line_start ? offset - line_start : 0; };
    if (!start) {
      if (auto p = line.position_for_index(column(bytes.start), layout, false)) start = ui::Point{p->x, y + p->y};
    }
    if (!end_x) {
      if (auto p = line.position_for_index(column(bytes.end), layout, false)) end_x = p->x;
    }
    y += line.size(layout.line_height).height;
  }
  // The start lies in none of the laid-out rows, so the caret's position stands in for it,
  // preferably where it was last painted. That point already includes text_offset_x, which is
  // taken off here because base adds it again.
  if (!start) {
    const std::size_t caret = self.painted_cursor_offset.value_or(caret_position(self));
    const auto p = layout.line_and_position_for_offset(self.laid_out_offset(caret)).point;
    if (!p) return std::nullopt;
    start = ui::Point{p->x - layout.text_offset_x, p->y};
  }
  // An end that was not found gives a box of zero width at the start.
  const float right = end_x.value_or(start->x);
  const ui::Point base{element_bounds.origin.x + layout.text_offset_x, element_bounds.origin.y};
  return ui::Bounds{{base.x + start->x, base.y + start->y}, {right - start->x, layout.line_height}};
}

// Maps a point to a UTF-16 offset by asking each row in turn, in coordinates local to that row.
// The right and bottom edges of the bounds count as outside, and a point that no row claims has no
// answer.
template <kind::InputModeKind M>
std::optional<std::size_t> character_index_for_point(const InputBaseState<M>& self, ui::Point point) {
  if (!self.last_layout || !self.last_bounds) return std::nullopt;
  const layout::LastLayout& layout = *self.last_layout;
  const ui::Bounds& bounds = *self.last_bounds;
  if (point.x < bounds.origin.x || point.x >= bounds.origin.x + bounds.size.width || point.y < bounds.origin.y ||
      point.y >= bounds.origin.y + bounds.size.height) {
    return std::nullopt;
  }
  float top = layout.first_line_top;
  const std::size_t n = std::min(layout.lines->size(), layout.row_start_offsets.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto& line = (*layout.lines)[i];
    const ui::Point local{point.x - bounds.origin.x - layout.text_offset_x, point.y - bounds.origin.y - top};
    if (auto index = line.index_for_position(local, layout)) {
      // The row's index is an offset in the laid-out text, so it is turned back into an offset in
      // the real text before being counted in UTF-16 units.
      return self.text.offset_to_utf16(self.text_offset(layout.row_start_offsets[i] + *index));
    }
    top += line.size(layout.line_height).height;
  }
  return std::nullopt;
}

// The template bodies are in this source file, so other translation units can link to them only
// through these explicit instantiations.
KELDO_INSTANTIATE_FOR_INPUT_MODES(range_to_utf16)
KELDO_INSTANTIATE_FOR_INPUT_MODES(range_from_utf16)
KELDO_INSTANTIATE_FOR_INPUT_MODES(detail::resolve_range)
KELDO_INSTANTIATE_FOR_INPUT_MODES(detail::normalize_typed)
KELDO_INSTANTIATE_FOR_INPUT_MODES(detail::refuses_edit)
KELDO_INSTANTIATE_FOR_INPUT_MODES(detail::replace_in_field)
KELDO_INSTANTIATE_FOR_INPUT_MODES(detail::insert_auto_closed_pair)
KELDO_INSTANTIATE_FOR_INPUT_MODES(detail::replace_in_editor)
KELDO_INSTANTIATE_FOR_INPUT_MODES(detail::replace_cleaned_text)
KELDO_INSTANTIATE_FOR_INPUT_MODES(replace_text_in_range)
KELDO_INSTANTIATE_FOR_INPUT_MODES(replace_and_mark_text_in_range)
KELDO_INSTANTIATE_FOR_INPUT_MODES(unmark_text)
KELDO_INSTANTIATE_FOR_INPUT_MODES(text_for_range)
KELDO_INSTANTIATE_FOR_INPUT_MODES(selected_text_range)
KELDO_INSTANTIATE_FOR_INPUT_MODES(marked_text_range)
KELDO_INSTANTIATE_FOR_INPUT_MODES(range_to_bounds)
KELDO_INSTANTIATE_FOR_INPUT_MODES(bounds_for_range)
KELDO_INSTANTIATE_FOR_INPUT_MODES(character_index_for_point)

// ---- the platform's client

template <kind::InputModeKind M>
TextInputClient<M>::TextInputClient(const ui::Entity<State>& input, ui::Bounds element_bounds)
    : input_(input.downgrade()), element_bounds_(element_bounds) {}

// The callback returns an optional, and the update wraps it in another that is empty when the
// input could not be reached. Both cases collapse into one empty answer for the platform.
template <kind::InputModeKind M>
template <class F>
auto TextInputClient<M>::ask(ui::App& app, F&& f) -> std::invoke_result_t<F&, State&, Cx&> {
  auto answer = input_.update(app, f);
  return answer ? std::move(*answer) : std::nullopt;
}

template <kind::InputModeKind M>
std::optional<std::string> TextInputClient<M>::text_for_range(ui::Utf16Range range,
                                                              std::optional<ui::Utf16Range>& adjusted, ui::Window&,
                                                              ui::App& app) {
  // The caller's adjusted range is written from inside the callback, so it stays untouched if the
  // input is gone.
  return ask(app, [&](State& s, Cx&) -> std::optional<std::string> {
    std::optional<Utf16Range> answered;
    std::string text = state::text_for_range(s, range, answered);
    if (answered) adjusted = *answered;
    return text;
  });
}

template <kind::InputModeKind M>
std::optional<ui::Utf16Selection> TextInputClient<M>::selected_text_range(bool, ui::Window&, ui::App& app) {
  return ask(app, [&](State& s, Cx&) -> std::optional<ui::Utf16Selection> { return state::selected_text_range(s); });
}

template <kind::InputModeKind M>
std::optional<ui::Utf16Range> TextInputClient<M>::marked_text_range(ui::Window&, ui::App& app) {
  return ask(app, [&](State& s, Cx&) -> std::optional<ui::Utf16Range> {
    if (auto marked = state::marked_text_range(s)) return *marked;
    return std::nullopt;
  });
}

// The result of the update is dropped on purpose: when the input no longer exists, there is
// nothing left to unmark. The two replacing calls below work the same way.
template <kind::InputModeKind M>
void TextInputClient<M>::unmark_text(ui::Window& window, ui::App& app) {
  (void)input_.update(app, [&](State& s, Cx& cx) { state::unmark_text(s, window, cx); });
}

template <kind::InputModeKind M>
void TextInputClient<M>::replace_text_in_range(std::optional<ui::Utf16Range> range, std::string_view text,
                                               ui::Window& window, ui::App& app) {
  (void)input_.update(app, [&](State& s, Cx& cx) { state::replace_text_in_range(s, range, text, window, cx); });
}

template <kind::InputModeKind M>
void TextInputClient<M>::replace_and_mark_text_in_range(std::optional<ui::Utf16Range> range, std::string_view text,
                                                        std::optional<ui::Utf16Range> selected, ui::Window& window,
                                                        ui::App& app) {
  (void)input_.update(
      app, [&](State& s, Cx& cx) { state::replace_and_mark_text_in_range(s, range, text, selected, window, cx); });
}

template <kind::InputModeKind M>
std::optional<ui::Bounds> TextInputClient<M>::bounds_for_range(ui::Utf16Range range, ui::Window&, ui::App& app) {
  // Uses the bounds the client was constructed with, so its answers fit the element position of
  // that moment.
  return ask(app, [&](State& s, Cx&) { return state::bounds_for_range(s, range, element_bounds_); });
}

template <kind::InputModeKind M>
std::optional<std::size_t> TextInputClient<M>::character_index_for_point(ui::Point point, ui::Window&, ui::App& app) {
  return ask(app, [&](State& s, Cx&) { return state::character_index_for_point(s, point); });
}

template class TextInputClient<kind::InputMode>;
template class TextInputClient<kind::TextareaMode>;
template class TextInputClient<kind::EditorMode>;

// ---- the state's text replacement: the batch primitive every edit of the text goes through, and the owner's
// replace and set-value built on it

template <kind::InputModeKind M>
void InputBaseState<M>::replace_text_in_ranges(std::vector<RangeEdit> batch, ui::Window& window, Cx& cx) {
  if (batch.empty() || disabled || read_only) return;
  M::hide_context_menu(extras, cx);
  M::clear_inline_completion(*this, cx);

  for (RangeEdit& edit : batch) {
    auto [start, end] = normalize_token_range(edit.range.start, edit.range.end);
    edit.range = {start, end};
  }
  clip_to_characters(batch, text);
  // The edits are put in order from the end of the text to its start, so applying one does not
  // shift the ranges still to come.
  order_edits(batch, inline_tokens != nullptr && !inline_tokens->empty());

  const undo_manager::ChangeKind kind = history.take_next_change_kind();
  const cursor::Selection active = selections.active();
  // Two snapshots with different uses: before_step is what undo restores and may depend on the
  // kind of change, while before_batch holds the actual cursors from which the new carets are
  // worked out.
  std::vector<cursor::Selection> before_step = selections_before_edit(selections.all(), kind);
  const std::vector<cursor::Selection> before_batch = selections.all();

  const bool grouped = batch.size() >= 2;
  if (grouped) history.begin_transaction();
  const undo_manager::PairList pairs_before = mode.auto_closed_pairs();
  std::vector<std::pair<rope_ext::InputEdit, rope::Rope>> highlighter_edits;
  bool recorded = false;
  ChangeExtent extent(text.len(), text_version);
  for (const RangeEdit& edit : batch) {
    const rope::Rope old_text = text;
    mode.adjust_auto_closed_pair(edit.range, edit.text.size());
    rope_ext::replace(text, edit.range, edit.text);
    extent.add(edit.range, edit.text.size(), text.len());
    // A lone edit reaches the highlighter at once. In a group, each edit is collected with the
    // text as it stood right after it, and the highlighter receives them together after the loop.
    if (!grouped) {
      mode.update_highlighter({edit.range, old_text, text, edit.text}, M::EDITOR, window, cx.app());
    } else if (mode.code_editor() != nullptr) {
      highlighter_edits.emplace_back(::base::input::mode::replacement_input_edit(old_text, text, edit.range, edit.text),
                                     text);
    }
    M::adjust_annotations(extras, edit.range, edit.text.size());
    recorded |= push_history(old_text, edit.range, edit.text, kind, active, std::nullopt);
    display_map.follow_edit(old_text, edit.range, edit.text, text);
    if (!grouped) mode.merge_fold_candidates(display_map, text, edit.range.start, edit.text.size());
  }
  mode.update_highlighter_batch(highlighter_edits, M::EDITOR, window, cx.app());
  if (grouped) {
    // The highlighter knows the whole batch only now: each edit's lines are asked for at their final place, from
    // the start of the text on.
    std::ptrdiff_t moved = 0;
    // Going backwards visits the edits from the start of the text, with moved adding up how far
    // the earlier ones shifted the rest. Inserting "ab" at 5 and at 20 asks for folds at 5, then
    // at 20 + 2 = 22.
    for (auto edit = batch.rbegin(); edit != batch.rend(); ++edit) {
      const std::size_t start = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(edit->range.start) + moved);
      mode.merge_fold_candidates(display_map, text, start, edit->text.size());
      moved += static_cast<std::ptrdiff_t>(edit->text.size()) -
               static_cast<std::ptrdiff_t>(edit->range.end - edit->range.start);
    }
  }
  if (grouped) history.commit_transaction();
  if (::base::input::mode::CodeEditor* editor = mode.code_editor()) editor->diagnostics.reset(text);
  M::refresh_language_features(*this, window, cx);
  search.on_text_changed(text);

  // Carets that were apart can meet once the text between them is gone, so they are merged before
  // history records them as the step's end state.
  selections.replace_all(carets_after_edits(batch, before_batch, text.len(), selections));
  selections.merge_overlapping();
  if (recorded) history.record_selections(std::move(before_step), selections.all());
  if (recorded) history.record_auto_closed_pairs(pairs_before, mode.auto_closed_pairs());

  // The marked range refers to the text before the batch, so a composition in progress cannot
  // outlive it.
  end_composition();
  update_preferred_column(*this);
  if (touch_selection) touch_selection.reset();
  mode.update_auto_grow(display_map);
  if (emit_change_events) cx.template emit<InputEvent>(InputEvent{extent.change(text.len(), text_version)});
  cx.notify();
}

// Replaces a range on behalf of a command. While command_edit is set, replace_in_editor leaves out
// closer skipping, auto-closing and on_text_typed; the flag is cleared again as soon as the edit
// is done.
template <kind::InputModeKind M>
void InputBaseState<M>::replace_as_command(ByteRange range, std::string new_text, ui::Window& window, Cx& cx) {
  command_edit = true;
  // A one-line field edits its single selection through its typing path; the other modes edit in batches.
  if constexpr (std::is_same_v<M, kind::InputMode>) {
    replace_text_in_range(*this, rope_ext::range_to_utf16(text, range), new_text, window, cx);
  } else {
    replace_text_in_ranges({RangeEdit{range, std::move(new_text)}}, window, cx);
  }
  command_edit = false;
}

// Inserts the owner's text at the cursors as a single undo step. The disabled and read-only flags
// are lifted meanwhile, since replace_text_in_ranges would otherwise return without editing, and
// are put back at the end.
template <kind::InputModeKind M>
void InputBaseState<M>::replace(std::string new_text, ui::Window& window, Cx& cx) {
  const bool was_disabled = std::exchange(disabled, false);
  const bool was_read_only = std::exchange(read_only, false);
  command_edit = true;
  history.set_next_change_kind(undo_manager::ChangeKind::Other);
  // The owner's text keeps the caret solid as typed text does.
  pause_blink_cursor(*this, cx);
  if (!replaying_history && std::holds_alternative<mask_pattern::MaskPattern::Number>(mask.kind())) {
    if (auto normalized = mask_pattern::normalize_number_input(new_text)) new_text = std::move(*normalized);
  }

  // The text takes the place of the composition in progress, which it ends; without one, of every selection.
  std::vector<RangeEdit> batch;
  if (marked_range) {
    selections.replace_all({selections.active()});
    batch.push_back({detail::resolve_range(*this, std::nullopt), std::move(new_text)});
  } else if (selections.size() > 1) {
    selections.merge_overlapping();
    // Each selection gets its own copy of the text, while the branches with a single edit can move
    // it.
    for (const cursor::Selection& s : selections.all()) batch.push_back({ByteRange{s.start, s.end}, new_text});
  } else {
    const cursor::Selection& s = selections.active();
    auto [start, end] = normalize_token_range(s.start, s.end);
    batch.push_back({ByteRange{start, end}, std::move(new_text)});
  }
  history.begin_transaction_with(undo_manager::ChangeKind::Other);
  replace_text_in_ranges(std::move(batch), window, cx);
  history.commit_transaction();
  command_edit = false;

  set_cursor_to(selections.active().end);
  disabled = was_disabled;
  read_only = was_read_only;
}

// Replaces the whole value as a fresh start: no undo step, no change event, the caret at the end
// and the view scrolled to the top. History recording and events are switched off before the edit
// and on again after it. A refused value leaves the text alone, but the inline tokens, selection,
// scroll position and history are reset all the same.
template <kind::InputModeKind M>
void InputBaseState<M>::set_value(std::string_view value, ui::Window& window, Cx& cx) {
  inline_tokens.reset();
  history.set_ignoring(true);
  emit_change_events = false;
  const bool was_disabled = std::exchange(disabled, false);
  const bool was_read_only = std::exchange(read_only, false);
  history.set_next_change_kind(undo_manager::ChangeKind::Other);

  std::string candidate(value);
  if (!replaying_history) {
    if (auto normalized = mask_pattern::normalize_input(mask, candidate)) candidate = std::move(*normalized);
  }
  const std::string old_value = text.to_string();
  // The same rule as refuses_edit, applied to the candidate before the text is touched, so no
  // rollback is needed.
  const bool refused = !mask_pattern::is_valid_input(candidate, validator, mask, pattern) &&
                       mask_pattern::is_valid_input(old_value, validator, mask, pattern);
  if (!refused) {
    const bool formats = std::holds_alternative<mask_pattern::MaskPattern::Number>(mask.kind()) ||
                         (std::holds_alternative<mask_pattern::MaskPattern::Pattern>(mask.kind()) &&
                          !std::get<mask_pattern::MaskPattern::Pattern>(mask.kind()).tokens.empty());
    // The batch path taken by the multi-line modes does not apply the mask, so the value is
    // formatted before it is handed over.
    if (formats) candidate = std::string(mask.mask(candidate).view());
    replace_as_command(ByteRange{0, text.len()}, std::move(candidate), window, cx);
  }
  cx.notify();
  disabled = was_disabled;
  read_only = was_read_only;

  history.set_ignoring(false);
  emit_change_events = true;
  const cursor::Selection active = selections.active();
  // Reduces the cursors to one, which keeps the active cursor's id, before it is moved to the end
  // of the new text.
  selections.replace_all({cursor::Selection{std::nullopt, active.id, 0, 0, false}});
  set_cursor_to(text.len());
  scroll_handle.set_offset(ui::Point{0, 0});
  // Scrolling that is still pending is reset as well, so that it does not move the view away from
  // the top later.
  pending_scroll_offset = ui::Point{0, 0};
  scroll_after_layout.reset();
  // Earlier steps hold offsets into the replaced text, which undo could not apply to the new
  // value.
  history.clear();
  cx.notify();
}

// Instantiates just the four members defined above, once for each input mode.
#define KELDO_INSTANTIATE_TEXT_REPLACEMENT(M)                                                          \
  template void InputBaseState<M>::replace_text_in_ranges(std::vector<RangeEdit>, ui::Window&,         \
                                                          ui::Context<InputBaseState<M>>&);            \
  template void InputBaseState<M>::replace_as_command(ByteRange, std::string, ui::Window&,             \
                                                      ui::Context<InputBaseState<M>>&);                \
  template void InputBaseState<M>::replace(std::string, ui::Window&, ui::Context<InputBaseState<M>>&); \
  template void InputBaseState<M>::set_value(std::string_view, ui::Window&, ui::Context<InputBaseState<M>>&);
KELDO_FOR_INPUT_MODES(KELDO_INSTANTIATE_TEXT_REPLACEMENT)

}  // namespace base::input::state
