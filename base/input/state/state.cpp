#include "base/input/state/state.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/input/dispatch/input_dispatch_focus.h"
#include "base/input/editing/text_input_client.h"
#include "base/input/model/rope_ext.h"
#include "base/input/model/selection.h"
#include "base/input/movement/movement.h"
#include "base/input/state/blink_cursor_input.h"

namespace base::input::state {

template <kind::InputModeKind M>
ui::Entity<InputBaseState<M>> InputBaseState<M>::create(ui::Window& window, ui::App& app) {
  return app.new_entity<Self>([&](Cx& cx) { return Self(window, cx); });
}

template <kind::InputModeKind M>
InputBaseState<M>::InputBaseState(ui::Window& window, Cx& cx)
    : focus_handle(cx.focus_handle()),
      blink_cursor(cx.app().template new_entity<::base::input::blink_cursor::BlinkCursor>(
          [](auto&) { return ::base::input::blink_cursor::BlinkCursor{}; })) {
  focus_handle.tab_stop(true);
  if constexpr (M::EDITOR) {
    mode = ::base::input::mode::LayoutMode::code_editor({SharedString(""), language::Languages::global(cx.app())});
  }
  subscriptions_ = subscribe_focus_and_keystrokes(*this, window, cx);
}

template <kind::InputModeKind M>
void InputBaseState<M>::on_blur(ui::Window& window, Cx& cx) {
  handle_blur(*this, window, cx);
}

// ---- text replacement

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
  order_edits(batch, inline_tokens != nullptr && !inline_tokens->empty());

  const undo_manager::ChangeKind kind = history.take_next_change_kind();
  const cursor::Selection active = selections.active();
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

  selections.replace_all(carets_after_edits(batch, before_batch, text.len(), selections));
  selections.merge_overlapping();
  if (recorded) history.record_selections(std::move(before_step), selections.all());
  if (recorded) history.record_auto_closed_pairs(pairs_before, mode.auto_closed_pairs());

  end_composition();
  update_preferred_column(*this);
  if (touch_selection) touch_selection.reset();
  mode.update_auto_grow(display_map);
  if (emit_change_events) cx.template emit<InputEvent>(InputEvent{extent.change(text.len(), text_version)});
  cx.notify();
}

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

template <kind::InputModeKind M>
void InputBaseState<M>::replace(std::string new_text, ui::Window& window, Cx& cx) {
  const bool was_disabled = std::exchange(disabled, false);
  const bool was_read_only = std::exchange(read_only, false);
  command_edit = true;
  history.set_next_change_kind(undo_manager::ChangeKind::Other);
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
  const bool refused = !mask_pattern::is_valid_input(candidate, validator, mask, pattern) &&
                       mask_pattern::is_valid_input(old_value, validator, mask, pattern);
  if (!refused) {
    const bool formats = std::holds_alternative<mask_pattern::MaskPattern::Number>(mask.kind()) ||
                         (std::holds_alternative<mask_pattern::MaskPattern::Pattern>(mask.kind()) &&
                          !std::get<mask_pattern::MaskPattern::Pattern>(mask.kind()).tokens.empty());
    if (formats) candidate = std::string(mask.mask(candidate).view());
    replace_as_command(ByteRange{0, text.len()}, std::move(candidate), window, cx);
  }
  cx.notify();
  disabled = was_disabled;
  read_only = was_read_only;

  history.set_ignoring(false);
  emit_change_events = true;
  const cursor::Selection active = selections.active();
  selections.replace_all({cursor::Selection{std::nullopt, active.id, 0, 0, false}});
  set_cursor_to(text.len());
  scroll_handle.set_offset(ui::Point{0, 0});
  pending_scroll_offset = ui::Point{0, 0};
  history.clear();
  cx.notify();
}

// ---- history

template <kind::InputModeKind M>
bool InputBaseState<M>::push_history(const rope::Rope& before, ByteRange range, std::string_view new_text,
                                     undo_manager::ChangeKind kind, const cursor::Selection& selection_before,
                                     std::optional<cursor::Selection> selection_after) {
  using undo_manager::ChangeKind;
  ++text_version;
  // The range the rope replaced: an insertion keeps both ends on one side of a character, a reversed range is
  // the empty range at its start.
  std::size_t start = rope_ext::clip_offset(before, range.start, rope::Bias::Left);
  std::size_t end = range.start < range.end ? rope_ext::clip_offset(before, range.end, rope::Bias::Right) : start;
  end = std::max(start, end);

  std::optional<inline_tokens::TokenDelta> delta;
  if (!replaying_history) {
    std::optional<inline_tokens::InlineTokenSpan> pending = std::exchange(pending_token_delta, std::nullopt);
    if (inline_tokens || pending) {
      if (!inline_tokens) inline_tokens = std::make_unique<inline_tokens::InlineTokenStore>();
      std::vector<inline_tokens::InlineTokenSpan> added;
      if (pending) added.push_back(std::move(*pending));
      delta = inline_tokens->replace(ByteRange{start, end}, new_text.size(), added);
    }
  }
  if (history.ignoring()) return false;

  const std::string old_text = before.slice(start, end);
  if (kind == ChangeKind::Auto) {
    kind = undo_manager::resolve_auto_kind(ByteRange{start, end}, old_text, new_text, command_edit, selection_before);
  }
  cursor::Selection recorded_before = selection_before;
  if (kind == ChangeKind::Backspace) recorded_before = cursor::Selection{std::nullopt, selection_before.id, end, end};
  if (kind == ChangeKind::Delete) recorded_before = cursor::Selection{std::nullopt, selection_before.id, start, start};
  const std::size_t new_end = start + new_text.size();
  const cursor::Selection recorded_after =
      selection_after.value_or(cursor::Selection{std::nullopt, selection_before.id, new_end, new_end});

  const bool transaction_open = history.depth() > 0;
  change::Change change =
      change::Change::make(ByteRange{start, end}, old_text, ByteRange{start, new_end}, std::string(new_text));
  change.token_delta = std::move(delta);
  const bool recorded = history.record_transaction(std::move(change), kind);
  if (recorded && !transaction_open) history.record_selections({recorded_before}, {recorded_after});
  return recorded;
}

template <kind::InputModeKind M>
void InputBaseState<M>::restore_token_spans(const change::Change& change, bool is_undo) {
  const ByteRange replaced = is_undo ? change.new_range : change.old_range;
  const std::size_t inserted = is_undo ? change.old_text.size() : change.new_text.size();
  if (!change.token_delta) {
    if (inline_tokens) inline_tokens->replace(replaced, inserted, {});
    return;
  }
  if (!inline_tokens) inline_tokens = std::make_unique<inline_tokens::InlineTokenStore>();
  inline_tokens->replace(replaced, inserted, {});
  // Spans are relative to the replaced range's start; a destroyed token may have begun before it.
  const auto origin = static_cast<std::ptrdiff_t>(replaced.start);
  const auto restore = [&](const inline_tokens::InlineToken& token, std::ptrdiff_t rel_start, std::ptrdiff_t rel_end) {
    const auto len = static_cast<std::ptrdiff_t>(text.len());
    const std::ptrdiff_t abs_start = std::clamp<std::ptrdiff_t>(origin + rel_start, 0, len);
    const std::ptrdiff_t abs_end = std::clamp<std::ptrdiff_t>(origin + rel_end, abs_start, len);
    const auto at = static_cast<std::size_t>(abs_start);
    inline_tokens->replace(
        ByteRange{at, at}, 0,
        {inline_tokens::InlineTokenSpan{token, ByteRange{0, static_cast<std::size_t>(abs_end - abs_start)}}});
  };
  if (is_undo) {
    for (const auto& span : change.token_delta->removed) restore(span.token, span.start, span.end);
  } else {
    for (const auto& span : change.token_delta->inserted) {
      restore(span.token, static_cast<std::ptrdiff_t>(span.range.start), static_cast<std::ptrdiff_t>(span.range.end));
    }
  }
}

template <kind::InputModeKind M>
void InputBaseState<M>::replay_history(bool is_undo, ui::Window& window, Cx& cx) {
  if (disabled || read_only) return;
  std::optional<undo_manager::Replay> replay = is_undo ? history.undo() : history.redo();
  if (!replay) return;

  bool tokens = inline_tokens != nullptr;
  for (const change::Change& change : replay->changes) tokens |= change.token_delta.has_value();
  const bool emitted = emit_change_events;
  if (tokens) emit_change_events = false;
  // The steps' own events are held back then: the one event tells the whole text changed.
  const std::size_t length_before = text.len();
  ChangeExtent extent(length_before, text_version);
  // The recorded texts come back exactly: a one-line field's typing path would otherwise normalise, validate and
  // re-mask them, and a text of another length puts every later step of the history in the wrong place.
  replaying_history = tokens || std::is_same_v<M, kind::InputMode>;
  history.set_ignoring(true);

  for (const change::Change& change : replay->changes) {
    const ByteRange range = is_undo ? change.new_range : change.old_range;
    replace_as_command(range, is_undo ? change.old_text : change.new_text, window, cx);
    restore_token_spans(change, is_undo);
  }

  if (replay->selections && !replay->selections->empty()) {
    std::vector<cursor::Selection> restored = *replay->selections;
    // A step recorded against another text may point past its end or into a character.
    for (cursor::Selection& s : restored) {
      const bool caret = s.start == s.end;
      s.start = rope_ext::clip_offset(text, std::min(s.start, text.len()), rope::Bias::Left);
      s.end = rope_ext::clip_offset(text, std::min(s.end, text.len()), caret ? rope::Bias::Left : rope::Bias::Right);
      s.end = std::max(s.start, s.end);
    }
    selections.replace_all(std::move(restored));
  }
  // A step that recorded no pairs leaves none tracked.
  if (::base::input::mode::CodeEditor* editor = mode.code_editor()) {
    editor->auto_closed_pairs = replay->auto_closed_pairs.value_or(undo_manager::PairList{});
  }
  selections.merge_overlapping();

  if (tokens) end_composition();
  history.set_ignoring(false);
  replaying_history = false;
  emit_change_events = emitted;
  extent.add({0, length_before}, text.len(), text.len());
  if (tokens && emitted) cx.template emit<InputEvent>(InputEvent{extent.change(text.len(), text_version)});
  cx.notify();
}

// ---- selections

template <kind::InputModeKind M>
std::size_t InputBaseState<M>::past_token(std::size_t offset) const {
  if (inline_tokens) {
    if (const inline_tokens::InlineTokenSpan* token = inline_tokens->containing(offset)) return token->range.end;
  }
  return offset;
}

template <kind::InputModeKind M>
cursor::Selection& InputBaseState<M>::set_cursor_to(std::size_t offset) {
  cursor::Selection& active = selections.active_mut();
  active.start = active.end = past_token(offset);
  active.reversed = false;
  return active;
}

template <kind::InputModeKind M>
void InputBaseState<M>::end_composition() {
  if (!marked_range) return;
  marked_range.reset();
  history.commit_transaction();
}

template <kind::InputModeKind M>
void InputBaseState<M>::break_coalescing_and_keep_active() {
  history.break_transaction_coalescing();
  selections.replace_all({selections.active()});
}

template <kind::InputModeKind M>
void InputBaseState<M>::set_selected_range(ByteRange range, Cx& cx) {
  auto [s, e] = normalize_token_range(range.start, range.end);
  if (e < s) e = s;
  const bool widened = s != e;
  s = rope_ext::clip_offset(text, s, rope::Bias::Left);
  e = rope_ext::clip_offset(text, e, widened ? rope::Bias::Right : rope::Bias::Left);
  move_to_with_affinity(*this, s, false, cx);
  selections.active_mut().reversed = false;
  anchor_selection.reset();
  select_to_with_affinity(e, false, cx);
}

template <kind::InputModeKind M>
void InputBaseState<M>::select_to_with_affinity(std::size_t offset, bool affinity, Cx& cx) {
  M::clear_inline_completion(*this, cx);
  cursor_affinity = affinity;
  const std::size_t head = cursor_boundary(*this, offset, rope::Bias::Left);

  cursor::Selection& active = selections.active_mut();
  (active.reversed ? active.start : active.end) = head;
  if (active.end < active.start) {
    std::swap(active.start, active.end);
    active.reversed = !active.reversed;
  }
  if (anchor_selection) {
    active.start = std::min(active.start, anchor_selection->start);
    active.end = std::max(active.end, anchor_selection->end);
  }
  for (int pass = 0; pass < 2; ++pass) {
    auto [s, e] = normalize_token_range(active.start, active.end);
    active.start = s;
    active.end = e;
  }
  if (active.is_collapsed()) update_preferred_column(*this);
  cx.notify();
}

template <kind::InputModeKind M>
void InputBaseState<M>::select_word(std::size_t offset, Cx& cx) {
  std::optional<ByteRange> range =
      masked ? std::optional<ByteRange>(ByteRange{0, text.len()}) : selection::TextSelector::word_range(text, offset);
  if (!range) return;
  break_coalescing_and_keep_active();
  cursor::Selection& active = selections.active_mut();
  auto [s, e] = normalize_token_range(range->start, range->end);
  active.start = s;
  active.end = e;
  anchor_selection = active;
  cx.notify();
}

template <kind::InputModeKind M>
void InputBaseState<M>::add_cursor_at(std::size_t offset, Cx& cx) {
  for (const cursor::Selection& s : selections.all()) {
    if ((s.start <= offset && offset < s.end) || (s.is_collapsed() && s.start == offset)) return;
  }
  history.break_transaction_coalescing();
  std::vector<cursor::Selection> list = selections.all();
  list.push_back(
      cursor::Selection{preferred_column_at(*this, offset, false), selections.take_next_id(), offset, offset, false});
  selections.replace_all(std::move(list));
  cx.notify();
}

template <kind::InputModeKind M>
std::vector<std::string> InputBaseState<M>::selected_texts() const {
  std::vector<cursor::Selection> ranges;
  for (const cursor::Selection& s : selections.all()) {
    if (!s.is_collapsed()) ranges.push_back(s);
  }
  std::stable_sort(ranges.begin(), ranges.end(),
                   [](const cursor::Selection& a, const cursor::Selection& b) { return a.start < b.start; });
  std::vector<std::string> texts;
  texts.reserve(ranges.size());
  for (const cursor::Selection& s : ranges) texts.push_back(text.slice(s.start, s.end));
  return texts;
}

template <kind::InputModeKind M>
bool InputBaseState<M>::has_selection_focus(const ui::Window& window) const {
  if (focus_handle.is_focused(window)) return true;
  if (selection_focus) {
    if (auto handle = selection_focus->upgrade()) return handle->is_focused(window) || handle->contains_focused(window);
  }
  return false;
}

template <kind::InputModeKind M>
void InputBaseState<M>::set_selection_focus(const ui::FocusHandle* handle, Cx& cx) {
  selection_focus.reset();
  if (handle) selection_focus = handle->downgrade();
  cx.notify();
}

template class InputBaseState<kind::InputMode>;
template class InputBaseState<kind::TextareaMode>;
template class InputBaseState<kind::EditorMode>;

}  // namespace base::input::state
