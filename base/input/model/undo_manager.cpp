/*
 * Groups recorded changes into undo steps and moves those steps between an undo and a redo stack.
 * While a transaction is open, changes gather in the pending step; the outermost commit sends them
 * through push_batch, which drops the redo history and either merges them into the top step or
 * adds a new one. Selections and auto-closed pairs attach to the open step or else to the top one,
 * so outside a transaction they have to be recorded after their change. Undo and redo touch no
 * text: they return a replay for the caller to apply.
 */
#include "base/input/model/undo_manager.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "lib/unicode/utf8.h"

namespace base::input::undo_manager {

using change::Change;

namespace {

bool has_line_break(std::string_view text) { return text.find_first_of("\n\r") != std::string_view::npos; }

// True when the first decoded character spans the whole string, so one multi-byte character counts
// as single.
bool is_single_char(std::string_view text) { return !text.empty() && unicode::decode(text, 0).length == text.size(); }

// Whether `next` continues `previous` once `previous` is moved by `shift` into the coordinates of the text after
// its whole batch. Only the ranges move: the texts are compared where they are.
bool continues(const Change& previous, std::ptrdiff_t shift, const Change& next, ChangeKind kind) {
  // A change that touched tokens stays out of coalescing, on either side.
  if (previous.token_delta || next.token_delta) return false;
  const ByteRange old_range = change::shifted_range(previous.old_range, shift);
  const ByteRange new_range = change::shifted_range(previous.new_range, shift);
  switch (kind) {
    case ChangeKind::Typing:
      // The earlier change must be a pure insertion, and the next must end where the inserted text
      // ends. It may also start inside that text: after "ab" went into 5..7, replacing 6..7 still
      // continues the run.
      return old_range.is_empty() && !has_line_break(previous.new_text) && !has_line_break(next.new_text) &&
             next.old_range.start >= new_range.start && next.old_range.end == new_range.end;
    case ChangeKind::Backspace:
      // Backspacing moves towards the start: removing 4..5 and then 3..4 chains, as the second
      // range ends where the first began.
      return previous.new_text.empty() && next.new_text.empty() && next.old_range.end == old_range.start;
    case ChangeKind::Delete:
      // Forward deletion pulls the following text up to the caret, so the start stays the same.
      return previous.new_text.empty() && next.new_text.empty() && next.old_range.start == old_range.start;
    case ChangeKind::Other:
    case ChangeKind::Auto:
      return false;
  }
  return false;
}

// A step whose changes chain into each other and end where they began leaves no trace.
bool cancels_itself(const std::vector<Change>& changes) {
  for (const Change& c : changes) {
    if (c.token_delta) return false;
  }
  for (std::size_t i = 0; i + 1 < changes.size(); ++i) {
    // Each change must replace exactly what the one before it produced. Inserting "a" at 3..3
    // gives 3..4, and deleting 3..4 gives 3..3 with empty text again, so the pair cancels out.
    if (changes[i].new_range != changes[i + 1].old_range) return false;
  }
  return changes.front().old_range == changes.back().new_range && changes.front().old_text == changes.back().new_text;
}

}  // namespace

void UndoManager::begin_transaction_with(ChangeKind kind) {
  // Nested begins only raise the depth, so the kind of the outermost one applies to the whole
  // step.
  if (depth_++ > 0) return;
  pending_.emplace();
  pending_->kind = kind;
}

void UndoManager::commit_transaction() {
  if (depth_ == 0) return;
  if (--depth_ > 0) return;
  std::optional<PendingTransaction> pending = std::exchange(pending_, std::nullopt);
  // Leaving before push_batch keeps the redo stack intact when the transaction had no net effect.
  // The empty check must come first, since cancels_itself reads front() and back().
  if (!pending || pending->changes.empty() || cancels_itself(pending->changes)) return;

  push_batch(std::move(pending->changes), pending->kind);
  UndoTransaction& top = undo_stack_.back();
  // The top may be an older step that this batch was merged into. Its state from before the run is
  // kept, while the state after it is replaced by the newer one.
  if (!top.selections_before) top.selections_before = std::move(pending->selections_before);
  if (!top.auto_closed_before) top.auto_closed_before = std::move(pending->auto_closed_before);
  if (pending->selections_after) top.selections_after = std::move(pending->selections_after);
  if (pending->auto_closed_after) top.auto_closed_after = std::move(pending->auto_closed_after);
}

bool UndoManager::record_transaction(Change change, ChangeKind kind) {
  if (ignoring_) return false;
  if (!change.token_delta && change.old_range == change.new_range && change.old_text == change.new_text) {
    coalescing_broken_ = true;
    return false;
  }
  if (transaction_open()) {
    // The kind passed in is not used here; the one given when the transaction began counts.
    pending_->changes.push_back(std::move(change));
  } else {
    std::vector<Change> batch;
    batch.push_back(std::move(change));
    push_batch(std::move(batch), kind);
  }
  return true;
}

bool UndoManager::try_coalesce(std::vector<Change>& changes, ChangeKind kind) {
  if (kind == ChangeKind::Other || coalescing_broken_ || undo_stack_.empty()) return false;
  UndoTransaction& top = undo_stack_.back();
  const std::size_t n = changes.size();
  // Batches pair up change by change, so both need the same length. The total counts pushed
  // changes even where typing is folded into one, which bounds a typing run as well.
  if (top.kind != kind || top.last_batch_len != n || top.total_changes + n > MAX_CHANGES_PER_STEP ||
      top.changes.size() < n) {
    return false;
  }

  // The previous batch, each change moved past the ones applied after it (those lie before it in the text).
  const auto previous = top.changes.end() - static_cast<std::ptrdiff_t>(n);
  std::ptrdiff_t shift = 0;
  // Walks from the change nearest the start of the text. With "a" typed at 10 and then at 4, the
  // second gives 4..5 and a shift of 1, so the first's 10..11 is compared as 11..12.
  for (std::size_t i = n; i-- > 0;) {
    const Change& earlier = previous[static_cast<std::ptrdiff_t>(i)];
    // Nothing in the top step or in the new changes has been altered yet, so push_batch can still
    // make a separate step of them.
    if (!continues(earlier, shift, changes[i], kind)) return false;
    shift += earlier.length_delta();
  }

  top.last_batch_len = n;
  top.total_changes += n;
  if (kind == ChangeKind::Typing && n == 1) {
    Change& last = top.changes.back();
    const Change& typed = changes.front();
    // Cuts off the tail that the new change replaced. With "ab" at 5..7 and "x" replacing 6..7,
    // one byte is kept and the text becomes "ax".
    last.new_text.resize(std::min(last.new_text.size(), typed.old_range.start - last.new_range.start));
    last.new_text += typed.new_text;
    last.new_range.end = typed.new_range.end;
  } else {
    top.changes.insert(top.changes.end(), std::make_move_iterator(changes.begin()),
                       std::make_move_iterator(changes.end()));
  }
  return true;
}

void UndoManager::push_batch(std::vector<Change> changes, ChangeKind kind) {
  if (changes.empty()) return;
  // Comes before the merge attempt, because a merged edit makes the redo steps stale just as a new
  // step does.
  redo_stack_.clear();
  if (try_coalesce(changes, kind)) return;

  if (undo_stack_.size() >= MAX_STEPS) undo_stack_.erase(undo_stack_.begin());
  UndoTransaction& step = undo_stack_.emplace_back();
  // The size has to be read before the next line moves the changes away.
  step.last_batch_len = step.total_changes = changes.size();
  step.changes = std::move(changes);
  step.kind = kind;
  // A new step of another kind clears the flag left by an undo or a no-op, so later edits can join
  // it.
  coalescing_broken_ = kind == ChangeKind::Other;
}

PendingTransaction* UndoManager::open_or_top_step() {
  if (transaction_open()) return &*pending_;
  if (!undo_stack_.empty()) return &undo_stack_.back();
  return nullptr;
}

void UndoManager::record_selections(SelectionList before, SelectionList after) {
  PendingTransaction* step = ignoring_ ? nullptr : open_or_top_step();
  if (!step) return;
  // The first state before and the last state after win, so a coalesced run undoes to where it
  // began and redoes to where it ended.
  if (!step->selections_before) step->selections_before = std::move(before);
  step->selections_after = std::move(after);
}

void UndoManager::record_auto_closed_pairs(PairList before, PairList after) {
  PendingTransaction* step = ignoring_ ? nullptr : open_or_top_step();
  if (step && !step->auto_closed_before) step->auto_closed_before = std::move(before);
  record_auto_closed_pairs_after(std::move(after));
}

void UndoManager::record_auto_closed_pairs_after(PairList after) {
  PendingTransaction* step = ignoring_ ? nullptr : open_or_top_step();
  if (step) step->auto_closed_after = std::move(after);
}

void UndoManager::set_ignoring(bool ignoring) {
  ignoring_ = ignoring;
  // Commits what was gathered so far; push_batch does not test the ignoring flag, so those changes
  // are kept.
  if (ignoring) close_all_levels();
}

void UndoManager::close_all_levels() {
  if (depth_ == 0) return;
  // Makes the single commit below act as the outermost one.
  depth_ = 1;
  commit_transaction();
}

std::optional<Replay> UndoManager::undo() {
  close_all_levels();
  if (undo_stack_.empty()) return std::nullopt;
  UndoTransaction step = std::move(undo_stack_.back());
  undo_stack_.pop_back();
  // Copies out of the step before it moves to the redo stack. The order is reversed because each
  // change is in the coordinates of the text at its own moment.
  Replay replay{{step.changes.rbegin(), step.changes.rend()}, step.selections_before, step.auto_closed_before};
  redo_stack_.push_back(std::move(step));
  // Keeps the next edit from merging into whichever step is now on top.
  coalescing_broken_ = true;
  return replay;
}

std::optional<Replay> UndoManager::redo() {
  close_all_levels();
  if (redo_stack_.empty()) return std::nullopt;
  UndoTransaction step = std::move(redo_stack_.back());
  redo_stack_.pop_back();
  Replay replay{step.changes, step.selections_after, step.auto_closed_after};
  undo_stack_.push_back(std::move(step));
  coalescing_broken_ = true;
  return replay;
}

void UndoManager::clear() {
  undo_stack_.clear();
  redo_stack_.clear();
  pending_.reset();
  depth_ = 0;
  coalescing_broken_ = false;
  next_change_kind_ = ChangeKind::Auto;
}

ChangeKind UndoManager::take_next_change_kind() { return std::exchange(next_change_kind_, ChangeKind::Auto); }

ChangeKind resolve_auto_kind(ByteRange range, std::string_view old_text, std::string_view new_text, bool command_edit,
                             const cursor::Selection& selection_before) {
  // Tested before command_edit, so a plain insertion made by a command is typing too.
  if (range.is_empty() && !new_text.empty() && !has_line_break(new_text)) return ChangeKind::Typing;
  if (command_edit) return ChangeKind::Other;
  const bool caret_at_end = selection_before.is_collapsed() && selection_before.start == range.end;
  // The new text may be empty, so removing the one character before the caret also counts as
  // typing.
  if (caret_at_end && is_single_char(old_text) && !has_line_break(old_text) && !has_line_break(new_text)) {
    return ChangeKind::Typing;
  }
  return ChangeKind::Other;
}

}  // namespace base::input::undo_manager
