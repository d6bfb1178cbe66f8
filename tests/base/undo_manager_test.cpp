/*
 * Runs the undo manager against a plain string that plays the part of the input's text. Each edit
 * changes the string and is recorded with its old and new bytes; undo and redo hand changes back,
 * which are replayed onto the same string. Tests can therefore check both how edits are grouped
 * into steps and whether replay restores the text. Some tests call the manager directly, and the
 * string then stays as it was. The last two tests need no history: they check how a change is
 * shifted and how a kind is derived from an edit.
 */
#include "base/input/model/undo_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace base::input::undo_manager {
namespace {

using change::Change;

// A text with its history, edited the way the input records edits: a batch of replacements from the end of the
// text towards its start, one change per replacement, a batch of two or more inside one transaction.
class History {
 public:
  explicit History(std::string text) : text_(std::move(text)) {}

  struct Edit {
    ByteRange range;
    std::string text;
  };

  // Each range is read against the text as it stands when its turn comes. Working from the end
  // keeps the remaining offsets valid: in "x y", inserting at 3 leaves position 1 where it was,
  // while inserting at 1 first would move 3 to 4. A single edit opens no transaction here, so it
  // is free to coalesce with the step before it or to join a transaction the test has opened.
  void batch(ChangeKind kind, std::vector<Edit> edits) {
    if (edits.size() > 1) manager_.begin_transaction_with(kind);
    for (const Edit& edit : edits) {
      // The old bytes must be cut out before the replacement overwrites them, since undo has no
      // other source for them.
      std::string old_text = text_.substr(edit.range.start, edit.range.end - edit.range.start);
      text_.replace(edit.range.start, edit.range.end - edit.range.start, edit.text);
      // The new range starts where the old one did and covers the inserted bytes: replacing {1, 2}
      // by "xy" records {1, 3}.
      manager_.record_transaction(Change::make(edit.range, std::move(old_text),
                                               {edit.range.start, edit.range.start + edit.text.size()}, edit.text),
                                  kind);
    }
    if (edits.size() > 1) manager_.commit_transaction();
  }
  void type(std::size_t at, std::string text) { batch(ChangeKind::Typing, {{{at, at}, std::move(text)}}); }
  // Removes one byte, not one character, so it suits ASCII text only, and the caret must be at
  // least 1 because the subtraction is unsigned.
  void backspace(std::size_t caret) { batch(ChangeKind::Backspace, {{{caret - 1, caret}, ""}}); }
  // The caret does not move, so repeated calls with the same position delete successive bytes.
  void forward_delete(std::size_t caret) { batch(ChangeKind::Delete, {{{caret, caret + 1}, ""}}); }

  // Applies what undo or redo hands back, as the input replays it.
  bool undo() { return replay(manager_.undo(), true); }
  bool redo() { return replay(manager_.redo(), false); }

  const std::string& text() const { return text_; }
  UndoManager& manager() { return manager_; }
  std::size_t steps() const { return manager_.undo_stack().size(); }

 private:
  // Undo finds the inserted text at the new range and puts the old text back; redo does the
  // reverse. The changes are applied in the order they are handed over, because each range fits
  // only the text left by the change before it. With nothing to replay the text stays untouched
  // and the result is false.
  bool replay(std::optional<Replay> replay, bool is_undo) {
    if (!replay) return false;
    manager_.set_ignoring(true);
    for (const Change& c : replay->changes) {
      const ByteRange range = is_undo ? c.new_range : c.old_range;
      text_.replace(range.start, range.end - range.start, is_undo ? c.old_text : c.new_text);
    }
    manager_.set_ignoring(false);
    return true;
  }

  std::string text_;
  UndoManager manager_;
};

TEST(UndoManager, TypingOneKeyAtATimeIsOneStepWithOneChange) {
  History h("");
  h.type(0, "a");
  h.type(1, "b");
  h.type(2, "c");
  ASSERT_EQ(h.steps(), 1u);
  // This refers to an entry on the undo stack, so it is read before the undo below takes that
  // entry off.
  const UndoTransaction& step = h.manager().undo_stack().back();
  ASSERT_EQ(step.changes.size(), 1u);
  EXPECT_EQ(step.changes[0].new_text, "abc");
  EXPECT_EQ(step.changes[0].new_range, (ByteRange{0, 3}));
  // Merging does not lower this count: three recorded keys became one change, yet all three are
  // counted.
  EXPECT_EQ(step.total_changes, 3u);
  EXPECT_TRUE(h.undo());
  EXPECT_EQ(h.text(), "");
  EXPECT_TRUE(h.redo());
  EXPECT_EQ(h.text(), "abc");
}

TEST(UndoManager, TypingThatReplacesTheTailOfTypedTextStaysOneChange) {
  History h("");
  h.type(0, "ab");
  // The replaced "b" was typed within the same step, so the merged change becomes an insertion of
  // "axy" and a single undo goes straight back to the empty text.
  h.batch(ChangeKind::Typing, {{{1, 2}, "xy"}});
  ASSERT_EQ(h.steps(), 1u);
  EXPECT_EQ(h.manager().undo_stack().back().changes[0].new_text, "axy");
  h.undo();
  EXPECT_EQ(h.text(), "");
}

// Two edits share a step only if their kinds and positions fit together and nothing has broken the
// run between them. Each row performs its edits on "hello world" and gives the number of steps
// expected on the undo stack.
TEST(UndoManager, WhatStartsANewStep) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and work only
    // on the history passed in.
    void (*edits)(History&);
    std::size_t steps;
  };
  const std::vector<Case> cases = {
      {"three backspaces coalesce", [](History& h) { h.backspace(5), h.backspace(4), h.backspace(3); }, 1},
      {"backspace then forward delete", [](History& h) { h.backspace(5), h.forward_delete(4); }, 2},
      {"forward deletes at one caret coalesce", [](History& h) { h.forward_delete(1), h.forward_delete(1); }, 1},
      {"a line break is a step of its own, and so is what follows it",
       [](History& h) {
         // The three insertions touch each other at 0, 1 and 2, so it is the line break and not a
         // gap that separates them.
         h.type(0, "a"), h.batch(ChangeKind::Other, {{{1, 1}, "\n"}}), h.type(2, "b");
       },
       3},
      {"typing elsewhere", [](History& h) { h.type(0, "a"), h.type(3, "b"); }, 2},
      {"typing after an undo starts afresh at the same place",
       [](History& h) {
         // The undo removes the line break, which puts "b" right behind "a" again. It still opens
         // a second step; the undone one has left the stack, so two remain.
         h.type(0, "a"), h.batch(ChangeKind::Other, {{{1, 1}, "\n"}}), h.undo(), h.type(1, "b");
       },
       2},
      {"a broken coalescing",
       [](History& h) { h.type(0, "a"), h.manager().break_transaction_coalescing(), h.type(1, "b"); }, 2},
      {"a no-op change breaks coalescing",
       [](History& h) {
         // Replacing nothing by nothing adds no step, but "b" would have joined "a" without it.
         h.type(0, "a"), h.batch(ChangeKind::Typing, {{{1, 1}, ""}}), h.type(1, "b");
       },
       2},
  };
  for (const Case& c : cases) {
    History h("hello world");
    c.edits(h);
    EXPECT_EQ(h.steps(), c.steps) << c.name;
  }
}

TEST(UndoManager, MultiCaretBackspacesCoalesceUntilTheCaretCountChanges) {
  History h("abcdefghi");
  // Removes "i" and then "f", leaving "abcdegh". The upper caret ends at 7, moved back once by its
  // own deletion and once by the lower one; the lower caret ends at 5.
  h.batch(ChangeKind::Backspace, {{{8, 9}, ""}, {{5, 6}, ""}});  // carets at 9 and 6
  h.batch(ChangeKind::Backspace, {{{6, 7}, ""}, {{4, 5}, ""}});  // the same carets, now at 7 and 5
  EXPECT_EQ(h.text(), "abcdg");
  ASSERT_EQ(h.steps(), 1u);
  // Changes from several carets are kept apart inside the step: two batches of two make four.
  EXPECT_EQ(h.manager().undo_stack().back().changes.size(), 4u);

  // Three changes do not match the two of each earlier batch, so this batch cannot join them. It
  // removes "g", "d" and "b" from "abcdg".
  h.batch(ChangeKind::Backspace, {{{4, 5}, ""}, {{3, 4}, ""}, {{1, 2}, ""}});  // a third caret at 2
  EXPECT_EQ(h.text(), "ac");
  EXPECT_EQ(h.steps(), 2u);
  h.undo();
  h.undo();
  EXPECT_EQ(h.text(), "abcdefghi");
}

TEST(UndoManager, MultiCaretTypingCoalescesAndUndoesWhole) {
  History h("x y");
  // Gives "xa ya" with carets at 5 and 2, which is where the next batch inserts "b". Matching
  // caret positions let both batches form one step.
  h.batch(ChangeKind::Typing, {{{3, 3}, "a"}, {{1, 1}, "a"}});
  h.batch(ChangeKind::Typing, {{{5, 5}, "b"}, {{2, 2}, "b"}});
  EXPECT_EQ(h.text(), "xab yab");
  EXPECT_EQ(h.steps(), 1u);
  h.undo();
  EXPECT_EQ(h.text(), "x y");
}

TEST(UndoManager, Caps) {
  // Each key is one recorded change, so the step fills up even though the keys are adjacent and
  // would otherwise go on merging.
  History h("");
  // 1000 typed characters fill one step; the next one starts another.
  for (std::size_t i = 0; i < UndoManager::MAX_CHANGES_PER_STEP; ++i) h.type(i, "a");
  EXPECT_EQ(h.steps(), 1u);
  h.type(UndoManager::MAX_CHANGES_PER_STEP, "a");
  EXPECT_EQ(h.steps(), 2u);

  UndoManager manager;
  // Runs once more than the limit. The kind Other gives each insertion a step of its own, so the
  // stack overflows by exactly one and the entry starting at 0 is the one to go.
  for (std::size_t i = 0; i <= UndoManager::MAX_STEPS; ++i) {
    manager.record_transaction(Change::make({i, i}, "", {i, i + 1}, std::to_string(i % 10)), ChangeKind::Other);
  }
  ASSERT_EQ(manager.undo_stack().size(), UndoManager::MAX_STEPS);
  EXPECT_EQ(manager.undo_stack().front().changes[0].old_range.start, 1u);  // the first step was dropped
}

TEST(UndoManager, NewEditClearsRedoAndRedoRestoresAfterSelections) {
  History h("");
  const cursor::Selection before{std::nullopt, 0, 0, 0, false};
  const cursor::Selection after{std::nullopt, 0, 1, 1, false};
  h.type(0, "a");
  // Selections are recorded after the edit and attach to the step that edit has just made.
  h.manager().record_selections({before}, {after});
  // Asks the manager itself, so the string still holds "a"; only the selections handed back matter
  // here.
  auto undone = h.manager().undo();
  ASSERT_TRUE(undone && undone->selections);
  EXPECT_EQ(*undone->selections, SelectionList{before});
  auto redone = h.manager().redo();
  ASSERT_TRUE(redone && redone->selections);
  EXPECT_EQ(*redone->selections, SelectionList{after});

  // The redo above moved the step back to the undo stack. Undoing it again fills the redo stack,
  // so that the next edit has something to clear.
  h.manager().undo();
  h.type(0, "b");
  EXPECT_TRUE(h.manager().redo_stack().empty());
  EXPECT_FALSE(h.redo());
}

TEST(UndoManager, AutoClosedPairsKeepTheFirstBeforeAndTheLastAfter) {
  const PairList none;
  const PairList one = {{0, 1, 1, 2}};
  const PairList two = {{0, 1, 2, 3}};
  History h("");
  h.type(0, "(");
  // The second key coalesces with the first, so its pairs meet a step that already has some. The
  // earlier "before" list stays and the later "after" list replaces `one`, which is why neither
  // undo nor redo hands `one` back.
  h.manager().record_auto_closed_pairs(none, one);
  h.type(1, "x");
  h.manager().record_auto_closed_pairs(one, two);
  ASSERT_EQ(h.steps(), 1u);
  auto undone = h.manager().undo();
  ASSERT_TRUE(undone);
  EXPECT_EQ(undone->auto_closed_pairs, none);
  EXPECT_EQ(h.manager().redo()->auto_closed_pairs, two);
}

TEST(UndoManager, SelfCancellingTransactionLeavesNoStep) {
  History h("ab");
  h.manager().begin_transaction();
  // Turns "ab" into "axb" and the backspace turns it back. The commit compares the net effect,
  // finds none and pushes no step, though two changes were recorded.
  h.type(1, "x");
  h.batch(ChangeKind::Backspace, {{{1, 2}, ""}});
  h.manager().commit_transaction();
  EXPECT_EQ(h.steps(), 0u);
}

TEST(UndoManager, NestedTransactionsCommitOnceAndKeepTheFirstBeforeSelections) {
  const cursor::Selection a{std::nullopt, 0, 0, 0, false};
  const cursor::Selection b{std::nullopt, 0, 1, 1, false};
  const cursor::Selection c{std::nullopt, 0, 2, 2, false};
  History h("");
  h.manager().begin_transaction();
  h.manager().begin_transaction();
  h.type(0, "x");
  h.manager().record_selections({a}, {b});
  // Closes only the inner level. Nothing reaches the undo stack until the outer commit, so "x" and
  // "y" end up in the same step.
  h.manager().commit_transaction();
  EXPECT_EQ(h.steps(), 0u);
  h.type(1, "y");
  h.manager().record_selections({b}, {c});
  h.manager().commit_transaction();
  ASSERT_EQ(h.steps(), 1u);
  const UndoTransaction& step = h.manager().undo_stack().back();
  // Adjacent insertions in an explicit transaction stay two changes, unlike keys typed outside
  // one.
  EXPECT_EQ(step.changes.size(), 2u);
  EXPECT_EQ(step.selections_before, SelectionList{a});
  EXPECT_EQ(step.selections_after, SelectionList{c});
}

TEST(UndoManager, UndoClosesAnOpenTransactionAndIgnoringRecordsNothing) {
  History h("");
  h.manager().begin_transaction();
  h.type(0, "x");
  // No commit comes first: undo closes the transaction itself, makes a step of what it holds and
  // takes that step back, which brings the depth down to zero.
  EXPECT_TRUE(h.undo());
  EXPECT_EQ(h.text(), "");
  EXPECT_EQ(h.manager().depth(), 0u);

  h.manager().set_ignoring(true);
  // While ignoring is on, the call hands back a false result and leaves the stack as it was.
  EXPECT_FALSE(h.manager().record_transaction(Change::make({0, 0}, "", {0, 1}, "z"), ChangeKind::Typing));
  h.manager().set_ignoring(false);
  EXPECT_TRUE(h.manager().undo_stack().empty());
}

TEST(UndoManager, UndoWithoutRecordedSelectionsHandsNone) {
  History h("");
  h.type(0, "a");
  auto replay = h.manager().undo();
  ASSERT_TRUE(replay);
  // No selections were recorded, so the field holds no value at all, and a caller can tell this
  // from a list to restore.
  EXPECT_FALSE(replay->selections);
  EXPECT_FALSE(h.manager().undo());
}

TEST(UndoManager, ClearForgetsEverything) {
  History h("");
  h.type(0, "a");
  // Sets up a waiting kind and an open transaction on top of a finished step, so that clearing has
  // each sort of state to reset.
  h.manager().set_next_change_kind(ChangeKind::Delete);
  h.manager().begin_transaction();
  h.manager().clear();
  EXPECT_TRUE(h.manager().undo_stack().empty());
  EXPECT_EQ(h.manager().depth(), 0u);
  EXPECT_FALSE(h.manager().pending());
  EXPECT_EQ(h.manager().next_change_kind(), ChangeKind::Auto);
  h.manager().set_next_change_kind(ChangeKind::Backspace);
  // Taking the kind also resets it to Auto, so a kind set ahead applies to one change only.
  EXPECT_EQ(h.manager().take_next_change_kind(), ChangeKind::Backspace);
  EXPECT_EQ(h.manager().next_change_kind(), ChangeKind::Auto);
}

TEST(Change, ShiftedSaturatesAtZero) {
  const Change c = Change::make({3, 5}, "ab", {3, 4}, "c");
  EXPECT_EQ(c.shifted(2).old_range, (ByteRange{5, 7}));
  // Start and end are clamped separately, so a range can shrink: {3, 5} moved by -4 gives 0 and 1,
  // and {3, 4} gives 0 and 0. The texts are left alone, so "c" stays even though its range is now
  // empty.
  EXPECT_EQ(c.shifted(-4).old_range, (ByteRange{0, 1}));
  EXPECT_EQ(c.shifted(-4).new_range, (ByteRange{0, 0}));
  EXPECT_EQ(c.shifted(-4).new_text, "c");
}

// An insertion without a line break is typing. A replacement counts as typing only when it swaps a
// single character that ends at the caret and no command made the edit. Characters are counted,
// not bytes: "é" and "ab" both fill {1, 3}, but only the first is one character. In the last row
// the range ends at 3 while the caret is at 0, so it falls to Other.
TEST(ResolveAutoKind, Table) {
  const cursor::Selection caret_at_3{std::nullopt, 0, 3, 3, false};
  const cursor::Selection caret_at_0{std::nullopt, 0, 0, 0, false};
  struct Case {
    ByteRange range;
    const char* old_text;
    const char* new_text;
    bool command_edit;
    cursor::Selection before;
    ChangeKind kind;
  };
  const std::vector<Case> cases = {
      {{3, 3}, "", "x", false, caret_at_3, ChangeKind::Typing},
      {{3, 3}, "", "x", true, caret_at_3, ChangeKind::Typing},  // insertion wins over the command flag
      {{3, 3}, "", "a\nb", false, caret_at_3, ChangeKind::Other},
      {{1, 3}, "\xC3\xA9", "e", false, caret_at_3, ChangeKind::Typing},  // one two-byte char before the caret
      {{1, 3}, "\xC3\xA9", "e", true, caret_at_3, ChangeKind::Other},
      {{1, 3}, "ab", "e", false, caret_at_3, ChangeKind::Other},
      {{2, 3}, "\n", "x", false, caret_at_3, ChangeKind::Other},
      {{2, 3}, "a", "x", false, caret_at_0, ChangeKind::Other},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(resolve_auto_kind(c.range, c.old_text, c.new_text, c.command_edit, c.before), c.kind)
        << c.old_text << " -> " << c.new_text;
  }
}

}  // namespace
}  // namespace base::input::undo_manager
