/*
 * Holds the input's undo history and selection operations. push_history turns one text replacement
 * into a recorded change, together with the inline tokens it removed and added; replay_history
 * applies such changes backwards or forwards and lets restore_token_spans put the tokens back. Two
 * flags link these paths: while history is ignoring, nothing is recorded, and while
 * replaying_history is set, push_history leaves the token store alone. Offsets are bytes in the
 * text, and recorded token spans count from the start of the replaced range.
 */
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

#include "base/input/model/rope_ext.h"
#include "base/input/model/selection.h"

namespace base::input::state {

template <kind::InputModeKind M>
ui::Entity<InputBaseState<M>> InputBaseState<M>::create(ui::Window& window, ui::App& app) {
  return app.new_entity<Self>([&](Cx& cx) { return Self(window, cx); });
}

// ---- history

template <kind::InputModeKind M>
bool InputBaseState<M>::push_history(const rope::Rope& before, ByteRange range, std::string_view new_text,
                                     undo_manager::ChangeKind kind, const cursor::Selection& selection_before,
                                     std::optional<cursor::Selection> selection_after) {
  using undo_manager::ChangeKind;
  // Counted before any early return, so replacements that history ignores get a new version too.
  ++text_version;
  // The range the rope replaced: an insertion keeps both ends on one side of a character, a reversed range is
  // the empty range at its start.
  std::size_t start = rope_ext::clip_offset(before, range.start, rope::Bias::Left);
  // With a two-byte character at 4..6, the range 4..5 widens to 4..6, while an insertion at 5
  // becomes 4..4.
  std::size_t end = range.start < range.end ? rope_ext::clip_offset(before, range.end, rope::Bias::Right) : start;
  end = std::max(start, end);

  std::optional<inline_tokens::TokenDelta> delta;
  // The pending token is taken out here so that it attaches to one replacement. The store is
  // updated even while history ignores the change, because its spans must follow the text; during
  // a replay restore_token_spans does this instead.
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
  // Undoing a backspace or delete puts a caret back where the key was pressed. For a removed 3..5
  // that is 5 after Backspace and 3 after Delete.
  cursor::Selection recorded_before = selection_before;
  if (kind == ChangeKind::Backspace) recorded_before = cursor::Selection{std::nullopt, selection_before.id, end, end};
  if (kind == ChangeKind::Delete) recorded_before = cursor::Selection{std::nullopt, selection_before.id, start, start};
  // Unless the caller gives a selection, the caret lands behind the new text: three bytes that
  // replace 3..5 leave it at 6.
  const std::size_t new_end = start + new_text.size();
  const cursor::Selection recorded_after =
      selection_after.value_or(cursor::Selection{std::nullopt, selection_before.id, new_end, new_end});

  // Read before recording. Inside an open transaction the selections of a single change are not
  // recorded here.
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
  // Undo replaces what the change inserted with the old text, so the new range is the one removed;
  // redo is the reverse. The text must already have been replaced, since the spans are clamped to
  // its present length.
  const ByteRange replaced = is_undo ? change.new_range : change.old_range;
  const std::size_t inserted = is_undo ? change.old_text.size() : change.new_text.size();
  // A change without tokens of its own still has to move the tokens around it.
  if (!change.token_delta) {
    if (inline_tokens) inline_tokens->replace(replaced, inserted, {});
    return;
  }
  if (!inline_tokens) inline_tokens = std::make_unique<inline_tokens::InlineTokenStore>();
  inline_tokens->replace(replaced, inserted, {});
  // Spans are relative to the replaced range's start; a destroyed token may have begun before it.
  const auto origin = static_cast<std::ptrdiff_t>(replaced.start);
  // With the replaced range starting at 10, a removed token at -2..4 comes back at 8..14. The
  // empty range and zero length tell the store that no text changes, just that a token is added.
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
bool InputBaseState<M>::replay_history(bool is_undo, ui::Window& window, Cx& cx) {
  if (disabled || read_only) return false;
  std::optional<undo_manager::Replay> replay = is_undo ? history.undo() : history.redo();
  if (!replay) return false;

  // A delta in the steps counts even if the input holds no token store now, as the replay may have
  // to bring tokens back.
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
  // The replacements below must not be recorded as new edits while they replay old ones.
  history.set_ignoring(true);

  for (const change::Change& change : replay->changes) {
    const ByteRange range = is_undo ? change.new_range : change.old_range;
    // The text goes first and its tokens follow before the next step, whose offsets assume the
    // result of this one.
    replace_as_command(range, is_undo ? change.old_text : change.new_text, window, cx);
    restore_token_spans(change, is_undo);
  }

  if (replay->selections && !replay->selections->empty()) {
    std::vector<cursor::Selection> restored = *replay->selections;
    // A step recorded against another text may point past its end or into a character.
    for (cursor::Selection& s : restored) {
      // A caret must stay a caret: inside a character at 4..6, offset 5 becomes 4..4. Rounding its
      // end to the right would select the character; a real selection does widen that way.
      const bool caret = s.start == s.end;
      s.start = rope_ext::clip_offset(text, std::min(s.start, text.len()), rope::Bias::Left);
      s.end = rope_ext::clip_offset(text, std::min(s.end, text.len()), caret ? rope::Bias::Left : rope::Bias::Right);
      s.end = std::max(s.start, s.end);
    }
    selections.replace_all(std::move(restored));
  }
  // A step that recorded no pairs leaves none tracked.
  if (::base::input::mode::CodeEditor* editor = mode.code_editor()) {
    // Set after the replacements, so the recorded list overrides whatever they left behind.
    editor->auto_closed_pairs = replay->auto_closed_pairs.value_or(undo_manager::PairList{});
  }
  // Clipping can bring selections together: carets at 12 and 15 both land at 10 in a text of ten
  // bytes.
  selections.merge_overlapping();

  if (tokens) end_composition();
  history.set_ignoring(false);
  replaying_history = false;
  // Restores the earlier value rather than true, since events may already have been held back by
  // the caller.
  emit_change_events = emitted;
  extent.add({0, length_before}, text.len(), text.len());
  if (tokens && emitted) cx.template emit<InputEvent>(InputEvent{extent.change(text.len(), text_version)});
  cx.notify();
  return true;
}

// ---- selections

template <kind::InputModeKind M>
std::size_t InputBaseState<M>::past_token(std::size_t offset) const {
  if (inline_tokens) {
    if (const inline_tokens::InlineTokenSpan* token = inline_tokens->containing(offset)) return token->range.end;
  }
  return offset;
}

// Collapses the active selection to a caret and leaves the others as they are. An offset inside an
// inline token moves to the token's end, so the caret does not split it.
template <kind::InputModeKind M>
cursor::Selection& InputBaseState<M>::set_cursor_to(std::size_t offset) {
  cursor::Selection& active = selections.active_mut();
  active.start = active.end = past_token(offset);
  active.reversed = false;
  return active;
}

template <kind::InputModeKind M>
void InputBaseState<M>::end_composition() {
  // Without a marked range nothing is committed, so calling this outside a composition leaves an
  // open transaction alone.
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
void InputBaseState<M>::select_word(std::size_t offset, Cx& cx) {
  // A masked input selects its whole text, as a word's bounds would reveal where the hidden text
  // has its breaks.
  std::optional<ByteRange> range =
      masked ? std::optional<ByteRange>(ByteRange{0, text.len()}) : selection::TextSelector::word_range(text, offset);
  if (!range) return;
  // Done after the test above, so a click that finds no word changes neither history nor
  // selections.
  break_coalescing_and_keep_active();
  cursor::Selection& active = selections.active_mut();
  auto [s, e] = normalize_token_range(range->start, range->end);
  active.start = s;
  active.end = e;
  // Copied once both ends are set, so the anchor holds the whole word.
  anchor_selection = active;
  cx.notify();
}

template <kind::InputModeKind M>
std::vector<std::string> InputBaseState<M>::selected_texts() const {
  std::vector<cursor::Selection> ranges;
  for (const cursor::Selection& s : selections.all()) {
    if (!s.is_collapsed()) ranges.push_back(s);
  }
  // Texts come in the order they stand in the document, not that in which the selections were
  // made: 20..25 and 3..6 give the text of 3..6 first. Carets contribute none.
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
    // The other handle is held weakly. Once it is gone, the input's own focus alone decides.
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

// Instantiates the members defined above. Those defined in other .cpp files have no body here and
// are instantiated there.
template class InputBaseState<kind::InputMode>;
template class InputBaseState<kind::TextareaMode>;
template class InputBaseState<kind::EditorMode>;

}  // namespace base::input::state
