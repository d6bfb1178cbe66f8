// The state's text replacement: the batch primitive every edit of the text goes through, and the owner's replace
// and set-value built on it. They are members of the state, defined here beside the typing path and the caret
// bookkeeping they use.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "base/input/editing/text_input_client.h"
#include "base/input/model/rope_ext.h"
#include "base/input/movement/movement.h"
#include "base/input/state/instantiate_modes.h"
#include "base/input/state/state.h"

namespace base::input::state {

// Settles the ranges and their order first, then applies the edits one by one with the bookkeeping
// that needs the text before and after each, and last updates what depends on the finished text:
// search, selections, composition, layout and the change event. The ranges of the batch refer to
// the text before its first edit.
template <kind::InputModeKind M>
void InputBaseState<M>::replace_text_in_ranges(std::vector<RangeEdit> batch, ui::Window& window, Cx& cx) {
  // Callers that must write to a disabled or read-only input, such as `replace` and `set_value`,
  // lift the flags before they get here.
  if (batch.empty() || disabled || read_only) return;
  M::hide_context_menu(extras, cx);
  M::clear_inline_completion(*this, cx);

  for (RangeEdit& edit : batch) {
    // Ranges are normalised against the tokens and clipped before they are ordered, because both
    // steps can move the starts that the order depends on.
    auto [start, end] = normalize_token_range(edit.range.start, edit.range.end);
    edit.range = {start, end};
  }
  clip_to_characters(batch, text);
  order_edits(batch, inline_tokens != nullptr && !inline_tokens->empty());

  // Taken once, so every edit of the batch is recorded under the same kind.
  const undo_manager::ChangeKind kind = history.take_next_change_kind();
  const cursor::Selection active = selections.active();
  // Two snapshots: this one depends on the change kind and goes into the undo step, while the
  // plain one below is what the new carets are computed from.
  std::vector<cursor::Selection> before_step = selections_before_edit(selections.all(), kind);
  const std::vector<cursor::Selection> before_batch = selections.all();

  // Two or more edits are wrapped in a transaction so that one undo takes back all of them.
  const bool grouped = batch.size() >= 2;
  if (grouped) history.begin_transaction();
  // Copied before the loop, which shifts the tracked pairs with each edit; the undo step needs
  // both states.
  const undo_manager::PairList pairs_before = mode.auto_closed_pairs();
  std::vector<std::pair<rope_ext::InputEdit, rope::Rope>> highlighter_edits;
  bool recorded = false;
  ChangeExtent extent(text.len(), text_version);
  // Ranges are used without shifting, so the batch has to run from the end of the text to its
  // start. An insertion at 10 leaves an edit at 2 valid; the other way round, the edit at 10 would
  // hit the wrong place.
  for (const RangeEdit& edit : batch) {
    const rope::Rope old_text = text;
    mode.adjust_auto_closed_pair(edit.range, edit.text.size());
    rope_ext::replace(text, edit.range, edit.text);
    extent.add(edit.range, edit.text.size(), text.len());
    // A lone edit reaches the highlighter at once. In a group, each edit is stored with the text
    // as it stood right after it, and the list is handed over in one call after the loop.
    if (!grouped) {
      mode.update_highlighter({edit.range, old_text, text, edit.text}, M::EDITOR, window, cx.app());
    } else if (mode.code_editor() != nullptr) {
      highlighter_edits.emplace_back(::base::input::mode::replacement_input_edit(old_text, text, edit.range, edit.text),
                                     text);
    }
    M::adjust_annotations(extras, edit.range, edit.text.size());
    // `|=` evaluates the call for every edit; a short-circuiting `||` would skip the history of
    // the later ones.
    recorded |= push_history(old_text, edit.range, edit.text, kind, active, std::nullopt);
    display_map.follow_edit(old_text, edit.range, edit.text, text);
    if (!grouped) mode.merge_fold_candidates(display_map, text, edit.range.start, edit.text.size());
  }
  // After a single edit the list is empty, because the loop has already informed the highlighter.
  mode.update_highlighter_batch(highlighter_edits, M::EDITOR, window, cx.app());
  if (grouped) {
    // The highlighter knows the whole batch only now: each edit's lines are asked for at their final place, from
    // the start of the text on.
    std::ptrdiff_t moved = 0;
    // Reversed, the batch runs from the start of the text and `moved` sums the growth so far. Take
    // 2..2 becoming two bytes and 10..12 becoming three: the first is asked for at 2, the second
    // at 12, and `moved` ends at 3.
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

  // Carets can meet once the text between them is gone, so they are merged before the undo step
  // stores them.
  selections.replace_all(carets_after_edits(batch, before_batch, text.len(), selections));
  selections.merge_overlapping();
  if (recorded) history.record_selections(std::move(before_step), selections.all());
  if (recorded) history.record_auto_closed_pairs(pairs_before, mode.auto_closed_pairs());

  end_composition();
  update_preferred_column(*this);
  // The touch handles were set for the old text.
  if (touch_selection) touch_selection.reset();
  // Needs the display map as the loop left it, already following every edit.
  mode.update_auto_grow(display_map);
  // One event stands for the whole batch. `set_value` turns it off for the length of its own edit.
  if (emit_change_events) cx.template emit<InputEvent>(InputEvent{extent.change(text.len(), text_version)});
  cx.notify();
}

template <kind::InputModeKind M>
void InputBaseState<M>::replace_as_command(ByteRange range, std::string new_text, ui::Window& window, Cx& cx) {
  command_edit = true;
  // A one-line field edits its single selection through its typing path; the other modes edit in batches.
  if constexpr (std::is_same_v<M, kind::InputMode>) {
    // The typing path takes UTF-16 offsets, so the byte range is converted while the text it
    // refers to is still unchanged.
    replace_text_in_range(*this, rope_ext::range_to_utf16(text, range), new_text, window, cx);
  } else {
    replace_text_in_ranges({RangeEdit{range, std::move(new_text)}}, window, cx);
  }
  command_edit = false;
}

template <kind::InputModeKind M>
void InputBaseState<M>::replace(std::string new_text, ui::Window& window, Cx& cx) {
  // `replace_text_in_ranges` returns early on either flag, so both are lifted for this edit and
  // put back at the end.
  const bool was_disabled = std::exchange(disabled, false);
  const bool was_read_only = std::exchange(read_only, false);
  command_edit = true;
  history.set_next_change_kind(undo_manager::ChangeKind::Other);
  // Text that comes back from the history is inserted as it was recorded. When normalising gives
  // no result, the text also stays as given.
  if (!replaying_history && std::holds_alternative<mask_pattern::MaskPattern::Number>(mask.kind())) {
    if (auto normalized = mask_pattern::normalize_number_input(new_text)) new_text = std::move(*normalized);
  }

  // The text takes the place of the composition in progress, which it ends; without one, of every selection.
  std::vector<RangeEdit> batch;
  if (marked_range) {
    // Extra carets go first, since only the composition's range is replaced.
    selections.replace_all({selections.active()});
    batch.push_back({detail::resolve_range(*this, std::nullopt), std::move(new_text)});
  } else if (selections.size() > 1) {
    // Overlapping selections would give overlapping edits. Each remaining selection receives its
    // own copy of the text.
    selections.merge_overlapping();
    for (const cursor::Selection& s : selections.all()) batch.push_back({ByteRange{s.start, s.end}, new_text});
  } else {
    const cursor::Selection& s = selections.active();
    auto [start, end] = normalize_token_range(s.start, s.end);
    batch.push_back({ByteRange{start, end}, std::move(new_text)});
  }
  // Makes the replacement a step of kind Other, also when the batch opens its own transaction
  // inside this one.
  history.begin_transaction_with(undo_manager::ChangeKind::Other);
  replace_text_in_ranges(std::move(batch), window, cx);
  history.commit_transaction();
  command_edit = false;

  set_cursor_to(selections.active().end);
  disabled = was_disabled;
  read_only = was_read_only;
}

template <kind::InputModeKind M>
void InputBaseState<M>::set_value(std::string_view value, ui::Window& window, Cx& cx) {
  // Dropped before the edit, so the replacement orders and normalises its range without tokens.
  inline_tokens.reset();
  // Until both are switched back below, the edit neither enters the history nor emits a change
  // event.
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
  // An invalid value is refused only while the present text is valid. If that is invalid too, the
  // new value goes in, so the field isn't stuck with its old text.
  const bool refused = !mask_pattern::is_valid_input(candidate, validator, mask, pattern) &&
                       mask_pattern::is_valid_input(old_value, validator, mask, pattern);
  if (!refused) {
    // A number mask formats in every case, a pattern mask only when it has tokens. Formatting
    // follows validation, so the check above sees the value without the mask applied.
    const bool formats = std::holds_alternative<mask_pattern::MaskPattern::Number>(mask.kind()) ||
                         (std::holds_alternative<mask_pattern::MaskPattern::Pattern>(mask.kind()) &&
                          !std::get<mask_pattern::MaskPattern::Pattern>(mask.kind()).tokens.empty());
    if (formats) candidate = std::string(mask.mask(candidate).view());
    replace_as_command(ByteRange{0, text.len()}, std::move(candidate), window, cx);
  }
  cx.notify();
  // Reached after a refusal too, since that skips only the replacement.
  disabled = was_disabled;
  read_only = was_read_only;

  history.set_ignoring(false);
  emit_change_events = true;
  const cursor::Selection active = selections.active();
  // Reduces the selections to one caret that keeps the active one's id, before it is moved to the
  // end of the text.
  selections.replace_all({cursor::Selection{std::nullopt, active.id, 0, 0, false}});
  set_cursor_to(text.len());
  // Zeroed after the caret has moved, so the view starts at the top although the caret stands at
  // the end.
  scroll_handle.set_offset(ui::Point{0, 0});
  pending_scroll_offset = ui::Point{0, 0};
  // Earlier steps hold offsets into the replaced text, so undo can't reach back past a set value.
  history.clear();
  cx.notify();
}

// The member templates are defined in a source file, so each mode has to be instantiated here for
// other translation units to link against them.
#define KELDO_INSTANTIATE_TEXT_REPLACEMENT(M)                                                          \
  template void InputBaseState<M>::replace_text_in_ranges(std::vector<RangeEdit>, ui::Window&,         \
                                                          ui::Context<InputBaseState<M>>&);            \
  template void InputBaseState<M>::replace_as_command(ByteRange, std::string, ui::Window&,             \
                                                      ui::Context<InputBaseState<M>>&);                \
  template void InputBaseState<M>::replace(std::string, ui::Window&, ui::Context<InputBaseState<M>>&); \
  template void InputBaseState<M>::set_value(std::string_view, ui::Window&, ui::Context<InputBaseState<M>>&);
KELDO_FOR_INPUT_MODES(KELDO_INSTANTIATE_TEXT_REPLACEMENT)

}  // namespace base::input::state
