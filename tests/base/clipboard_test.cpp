/*
 * Tests copy, cut, paste and the primary selection, mostly through key strokes on a whole input
 * and the clipboard of its test context. A test fills the input, places its selections, sends
 * keys, then compares text, clipboard, events or undo stack. The editor and the field differ in
 * what paste does with line feeds. A paste can finish later than it began, so its apply step is
 * also called directly with a snapshot of the earlier state.
 */
#include "base/input/editing/clipboard.h"

#include <gtest/gtest.h>

#include "tests/support/input_harness.h"

namespace {

using namespace input_test;
using base::input::undo_manager::ChangeKind;
namespace state = base::input::state;

// Gives nullopt both for a clipboard without an item and for an item without text.
std::optional<std::string> clipboard_text(ui::TestAppContext& cx) {
  auto item = cx.clipboard().read();
  return item ? item->text() : std::nullopt;
}

TEST(Clipboard, CopyJoinsSelectedTextsInTextOrderAndSkipsCaretsAndMaskedFields) {
  struct Case {
    std::vector<Selection> selections;
    bool masked;
    std::optional<std::string> expected;
  };
  // The ranges are listed out of order: 4 to 7 is "two" and 0 to 3 is "one", yet "one" is copied
  // first. The caret between them adds no blank line.
  const std::vector<Case> cases = {
      {{range(0, 4, 7), caret(1, 2), range(2, 0, 3)}, false, "one\ntwo"},
      {{caret(0, 0), caret(1, 3), caret(2, 5)}, false, "kept"},
      {{range(0, 0, 3)}, true, "kept"},
  };
  for (const Case& c : cases) {
    EditorHarness h;
    // Seeded so that a copy which must not write is seen by this text being left in place.
    h.cx.clipboard().write(ui::ClipboardItem::new_string("kept"));
    h.set_text("one two");
    h.update([&](auto& s, auto&) { s.masked = c.masked; });
    h.set_selections(c.selections);
    h.keys("cmd-c");
    EXPECT_EQ(clipboard_text(h.cx), c.expected);
    EXPECT_EQ(h.text(), "one two");
    EXPECT_TRUE(h.events.empty());
  }
}

TEST(Clipboard, CutRemovesEverySelectionAsOneStep) {
  EditorHarness h;
  h.set_text("one two three");
  h.set_selections({range(0, 0, 4), range(1, 8, 13)});
  h.keys("cmd-x");
  EXPECT_EQ(clipboard_text(h.cx), "one \nthree");
  EXPECT_EQ(h.text(), "two ");
  EXPECT_EQ(h.changes(), 1u);
  ASSERT_EQ(h.state().history.undo_stack().size(), 1u);
  EXPECT_EQ(h.state().history.undo_stack().back().kind, ChangeKind::Other);
  // One undo must bring back both pieces, since the cut went onto the stack as a single entry.
  h.undo();
  EXPECT_EQ(h.text(), "one two three");

  FieldHarness masked;
  masked.set_text("secret");
  masked.update([](auto& s, auto&) { s.masked = true; });
  masked.set_selections({range(0, 0, 6)});
  masked.keys("cmd-x");
  EXPECT_EQ(masked.text(), "secret");
  EXPECT_EQ(clipboard_text(masked.cx), std::nullopt);
}

TEST(Clipboard, EditorPasteGivesOneLinePerSelectionWhenTheCountsMatch) {
  struct Case {
    std::vector<Selection> selections;
    std::string pasted;
    std::string expected;
  };
  // Lines go out by position in the text, not by order in the list: "one" lands at 0, "two" at 2
  // and "three" at 4. Two lines for three carets do not match, so each caret gets the whole text.
  // "x\n" counts as two lines, the second empty, so the caret at 2 inserts nothing.
  const std::vector<Case> cases = {
      {{caret(0, 4), caret(1, 0), caret(2, 2)}, "one\ntwo\nthree", "oneabtwocdthree"},
      {{caret(0, 0), caret(1, 2), caret(2, 4)}, "x\ny", "x\nyabx\nycdx\ny"},
      {{caret(0, 0), caret(1, 2)}, "x\n", "xabcd"},
      {{caret(0, 2)}, "x\ny", "abx\nycd"},
  };
  for (const Case& c : cases) {
    EditorHarness h;
    h.set_text("abcd");
    h.set_selections(c.selections);
    h.cx.clipboard().write(ui::ClipboardItem::new_string(c.pasted));
    h.keys("cmd-v");
    EXPECT_EQ(h.text(), c.expected);
    EXPECT_EQ(h.changes(), 1u);
    ASSERT_EQ(h.state().history.undo_stack().size(), 1u);
    EXPECT_EQ(h.state().history.undo_stack().back().kind, ChangeKind::Other);
  }
}

TEST(Clipboard, FieldPasteDropsLineFeedsOnly) {
  struct Case {
    std::string pasted;
    std::string expected;
  };
  // A carriage return stays, and a lone line feed still counts as text, so no PasteNonText is
  // sent.
  for (const Case& c : {Case{"a\nb", "ab"}, Case{"a\r\nb", "a\rb"}, Case{"\n", ""}}) {
    FieldHarness h;
    h.set_text("xy");
    h.set_selections({range(0, 0, 2)});
    h.cx.clipboard().write(ui::ClipboardItem::new_string(c.pasted));
    h.keys("cmd-v");
    EXPECT_EQ(h.text(), c.expected);
    EXPECT_EQ(h.count(state::InputEvent::PasteNonText{}), 0u);
  }
}

TEST(Clipboard, PasteWithoutTextTellsTheOwnerAndChangesNothing) {
  for (const ui::ClipboardItem& item :
       {ui::ClipboardItem({ui::ClipboardImage{"image/png", {1, 2, 3}}}), ui::ClipboardItem::new_string("")}) {
    EditorHarness h;
    h.set_text("ab");
    h.cx.clipboard().write(item);
    h.keys("cmd-v");
    EXPECT_EQ(h.text(), "ab");
    EXPECT_EQ(h.count(state::InputEvent::PasteNonText{}), 1u);
    EXPECT_TRUE(h.state().history.undo_stack().empty());
  }
}

TEST(Clipboard, LockedInputsDoNotPaste) {
  for (bool disabled : {true, false}) {
    EditorHarness h;
    h.set_text("ab");
    h.cx.clipboard().write(ui::ClipboardItem::new_string("x"));
    h.update([&](auto& s, auto& c) {
      (disabled ? s.disabled : s.read_only) = true;
      // Calls paste itself rather than pressing the key, so the refusal must come from the
      // function and not from key handling.
      state::paste(s, h.window, c);
    });
    EXPECT_EQ(h.text(), "ab");
    EXPECT_TRUE(h.events.empty());
  }
}

// The apply step of an asynchronous paste, after the read completed.
TEST(Clipboard, AsynchronousPasteInsertsOnlyWhenNothingChangedMeanwhile) {
  enum class Meanwhile { Nothing, Typed, MovedCaret, LostFocus, Disabled };
  for (Meanwhile meanwhile :
       {Meanwhile::Nothing, Meanwhile::Typed, Meanwhile::MovedCaret, Meanwhile::LostFocus, Meanwhile::Disabled}) {
    EditorHarness h;
    h.set_text("ab");
    h.set_selections({caret(0, 1)});
    state::PasteSnapshot snapshot;
    // Holds the text version and the selections as they were when the read began, for the apply
    // step to compare with.
    h.update([&](auto& s, auto&) { snapshot = {s.text_version, s.selections.all()}; });
    switch (meanwhile) {
      case Meanwhile::Nothing:
        break;
      case Meanwhile::Typed:
        h.type("t");
        break;
      case Meanwhile::MovedCaret:
        h.update([](auto& s, auto&) { s.set_cursor_to(2); });
        break;
      case Meanwhile::LostFocus:
        h.update([&](auto&, auto&) { h.cx.app().new_focus_handle().focus(h.window); });
        break;
      case Meanwhile::Disabled:
        // Despite its name this case sets read_only, not disabled.
        h.update([](auto& s, auto&) { s.read_only = true; });
        break;
    }
    // Read after the switch, because in the Typed case the text has already changed and must stay
    // as typed.
    const std::string before = h.text();
    h.update(
        [&](auto& s, auto& c) { state::paste_apply(s, ui::ClipboardItem::new_string("P"), snapshot, h.window, c); });
    EXPECT_EQ(h.text(), meanwhile == Meanwhile::Nothing ? "aPb" : before);
  }
}

TEST(Clipboard, AsynchronousReadWithoutAnItemOrWithAnErrorChangesNothing) {
  for (bool fails : {false, true}) {
    EditorHarness h;
    h.set_text("ab");
    if (fails) h.cx.clipboard().fail_async_reads("busy");
    h.keys("cmd-v");
    EXPECT_EQ(h.text(), "ab");
    // Not even PasteNonText is sent, unlike a read that succeeds with an item holding no text.
    EXPECT_TRUE(h.events.empty());
  }
}

// Text selected with keys becomes the primary selection; a caret leaves it as it was, and a masked field never
// gives its text away.
TEST(PrimarySelection, WhatTheKeysSelectBecomesIt) {
  EditorHarness h;
  h.set_text("one two\nthree", 4);
  h.keys("right");
  EXPECT_EQ(h.cx.clipboard().read_primary(), std::nullopt) << "a caret selects nothing";
  // The right key moved the caret from 4 to 5, so extending to the line's end at 7 selects "wo".
  h.keys("shift-end");
  EXPECT_EQ(h.cx.clipboard().read_primary(), "wo");
  h.keys("cmd-shift-end");
  EXPECT_EQ(h.cx.clipboard().read_primary(), "wo\nthree");
  h.keys("left");
  // The left key has collapsed the selection to its start at 5, where the x goes in.
  h.type("x");
  EXPECT_EQ(h.cx.clipboard().read_primary(), "wo\nthree") << "a caret and typing keep it";
  h.keys("cmd-a");
  EXPECT_EQ(h.cx.clipboard().read_primary(), "one txwo\nthree");
  EXPECT_EQ(clipboard_text(h.cx), std::nullopt) << "the clipboard is another thing";

  FieldHarness masked;
  masked.set_text("secret", 0);
  masked.update([](auto& s, auto&) { s.masked = true; });
  masked.keys("shift-end");
  masked.keys("cmd-a");
  EXPECT_EQ(masked.cx.clipboard().read_primary(), std::nullopt);
}

}  // namespace
