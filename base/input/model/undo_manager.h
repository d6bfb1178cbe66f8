#pragma once

// The undo history of one input: transactions of changes with the selections and auto-closed pairs around them,
// coalescing of consecutive typing and deleting, and the replays undo and redo hand back.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/input/model/auto_close.h"
#include "base/input/model/change.h"
#include "base/input/model/cursor.h"
#include "base/input/model/range.h"

namespace base::input::undo_manager {

enum class ChangeKind : std::uint8_t {
  Typing = 0,
  Backspace = 1,
  Delete = 2,
  Other = 3,  // never coalesces
  Auto = 4,   // classify the edit as Typing or Other when it is recorded
};

using SelectionList = std::vector<cursor::Selection>;
using PairList = std::vector<auto_close::AutoClosedPair>;

// The step being built between the outermost begin and its commit.
struct PendingTransaction {
  std::vector<change::Change> changes;
  std::optional<SelectionList> selections_before;
  std::optional<SelectionList> selections_after;
  std::optional<PairList> auto_closed_before;
  std::optional<PairList> auto_closed_after;
  ChangeKind kind = ChangeKind::Other;
};

// One undo step: what a transaction carried, with the size of the batch pushed last into it and the number of
// changes pushed into it in all. A batch lists its changes from the end of the text towards its start, each in
// the coordinates of the text at the moment it was applied.
struct UndoTransaction : PendingTransaction {
  std::size_t last_batch_len = 0;
  std::size_t total_changes = 0;
};

// What undo or redo hands back. Undo lists the step's changes in reverse order, unchanged: the caller inverts them.
struct Replay {
  std::vector<change::Change> changes;
  std::optional<SelectionList> selections;
  std::optional<PairList> auto_closed_pairs;
};

// The undo history of one input. Consecutive typing, backspacing and forward deleting coalesce into one step by the
// shape of the edits alone; there is no timer.
class UndoManager {
 public:
  static constexpr std::size_t MAX_STEPS = 1000;
  static constexpr std::size_t MAX_CHANGES_PER_STEP = 1000;

  void begin_transaction() { begin_transaction_with(ChangeKind::Other); }
  void begin_transaction_with(ChangeKind kind);
  void commit_transaction();

  // Records one change into the open transaction, or as a batch of its own. A no-op change is dropped and breaks
  // coalescing. Result: whether the change was recorded.
  bool record_transaction(change::Change change, ChangeKind kind);
  void push_batch(std::vector<change::Change> changes, ChangeKind kind);

  void record_selections(SelectionList before, SelectionList after);
  void record_auto_closed_pairs(PairList before, PairList after);
  void record_auto_closed_pairs_after(PairList after);

  void set_ignoring(bool ignoring);
  void break_transaction_coalescing() { coalescing_broken_ = true; }

  std::optional<Replay> undo();
  std::optional<Replay> redo();
  void clear();

  // The kind a command stores for the edit it is about to make; taking it puts `Auto` back.
  void set_next_change_kind(ChangeKind kind) { next_change_kind_ = kind; }
  ChangeKind take_next_change_kind();
  ChangeKind next_change_kind() const { return next_change_kind_; }

  const std::vector<UndoTransaction>& undo_stack() const { return undo_stack_; }
  const std::vector<UndoTransaction>& redo_stack() const { return redo_stack_; }
  const std::optional<PendingTransaction>& pending() const { return pending_; }
  std::size_t depth() const { return depth_; }
  bool ignoring() const { return ignoring_; }
  bool coalescing_broken() const { return coalescing_broken_; }

 private:
  bool transaction_open() const { return depth_ > 0 && pending_.has_value(); }
  // The open transaction's step, else the top of the undo stack, else none.
  PendingTransaction* open_or_top_step();
  // Closes every open level at once.
  void close_all_levels();
  bool try_coalesce(std::vector<change::Change>& changes, ChangeKind kind);

  std::vector<UndoTransaction> undo_stack_;
  std::vector<UndoTransaction> redo_stack_;
  std::optional<PendingTransaction> pending_;
  std::size_t depth_ = 0;
  bool ignoring_ = false;
  bool coalescing_broken_ = false;
  ChangeKind next_change_kind_ = ChangeKind::Auto;
};

// How an edit recorded with `Auto` is classified: a line-break-free insertion at a caret is typing, so is a
// one-character replacement just before the caret (outside commands); everything else is `Other`.
ChangeKind resolve_auto_kind(ByteRange range, std::string_view old_text, std::string_view new_text, bool command_edit,
                             const cursor::Selection& selection_before);

}  // namespace base::input::undo_manager
