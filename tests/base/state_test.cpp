/*
 * Exercises the input state through its own methods: batch edits, undo and redo, selections,
 * inline tokens, folds, events and diagnostics. An edit is a list of ranges in offsets of the text
 * before the batch; it changes the text, moves carets, folds and tokens along, records an undo
 * step and may emit a change. Undo and redo replay such steps and restore the recorded selections
 * and tokens. Most tests set up text and carets through a harness, act on the state inside an
 * update, and then read the state and the collected events.
 */
#include "base/input/state/state.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/input/editing/text_input_client.h"
#include "base/input/editor/diagnostics/diagnostic_set.h"
#include "base/input/pointer/scroll_input.h"
#include "tests/support/input_harness.h"
#include "ui/test_platform/test_app_context.h"

namespace {

using base::input::ByteRange;
using base::input::cursor::Selection;
using base::input::inline_tokens::InlineToken;
using base::input::inline_tokens::InlineTokenSpan;
using base::input::state::InputEvent;
using base::input::state::RangeEdit;
using base::input::undo_manager::ChangeKind;

// The input's own methods, on an input that was never drawn or focused.
struct Editor : input_test::EditorHarness {
  Editor() : input_test::EditorHarness(input_test::Start::Bare) {}
};
struct Field : input_test::FieldHarness {
  Field() : input_test::FieldHarness(input_test::Start::Bare) {}
};

using input_test::caret;

TEST(InputState, NewInputsStartEmptyWithOneCaretAndEmitNothing) {
  Field field;
  EXPECT_EQ(field.text(), "");
  ASSERT_EQ(field.state().selections.size(), 1u);
  EXPECT_EQ(field.state().selections.active(), caret(0, 0));
  // The first caret holds id 0, so the next one made gets 1.
  EXPECT_EQ(field.state().selections.next_id(), 1u);
  EXPECT_FALSE(field.state().search_enabled);
  EXPECT_TRUE(field.state().emit_change_events);
  EXPECT_TRUE(field.events.empty());

  Editor editor;
  EXPECT_TRUE(editor.state().search_enabled);
  EXPECT_TRUE(editor.state().history.undo_stack().empty());
  EXPECT_TRUE(editor.events.empty());
}

TEST(InputState, FocusAndBlurAreEmittedOnceEach) {
  Editor h;
  auto other = h.cx.app().new_focus_handle();
  h.update([&](auto& s, auto&) { s.focus_handle.focus(h.window); });
  // Focusing what already has the focus must not emit a second event.
  h.update([&](auto& s, auto&) { s.focus_handle.focus(h.window); });
  h.update([&](auto&, auto&) { other.focus(h.window); });
  ASSERT_EQ(h.events.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<InputEvent::Focus>(h.events[0].value));
  EXPECT_TRUE(std::holds_alternative<InputEvent::Blur>(h.events[1].value));
}

TEST(InputState, DroppedInputNoLongerListensToFocus) {
  std::vector<InputEvent> events;
  ui::TestAppContext cx;
  ui::Window& window = cx.open_window();
  std::optional<ui::FocusHandle> handle;
  ui::Subscription recorder;
  {
    // The input lives only to the end of this block. The focus handle and the subscription outlive
    // it, so an event from a listener left behind would still be recorded.
    auto input = base::input::state::Editor::create(window, cx.app());
    handle = input.read(cx.app()).focus_handle;
    recorder = cx.app().subscribe_to_events<InputEvent>(input.entity_id(),
                                                        [&](const InputEvent& e, ui::App&) { events.push_back(e); });
  }
  handle->focus(window);
  // Lets queued work finish first; otherwise an event still on its way would go unnoticed.
  cx.run_until_parked();
  EXPECT_TRUE(events.empty());
}

// Two insertions into "0123456789", in either order, form one step with one event.
TEST(InputState, BatchAppliesEveryRangeAsOneStepWithOneChange) {
  // Both ranges are offsets in the original text whatever their order in the list. The insertion
  // at 5 therefore lands one byte later, and its caret ends at 5 + 1 + 1 = 7.
  for (bool reversed : {false, true}) {
    Editor h;
    h.set_text("0123456789");
    h.set_selections({caret(0, 2), caret(1, 5)});
    std::vector<RangeEdit> edits{{{2, 2}, "a"}, {{5, 5}, "b"}};
    if (reversed) std::swap(edits[0], edits[1]);
    h.batch(edits);
    EXPECT_EQ(h.text(), "01a234b56789");
    EXPECT_EQ(h.carets(), (std::vector<std::size_t>{3, 7}));
    EXPECT_EQ(h.changes(), 1u);
    h.undo();
    EXPECT_EQ(h.text(), "0123456789");
    EXPECT_EQ(h.carets(), (std::vector<std::size_t>{2, 5}));
    EXPECT_TRUE(h.state().history.undo_stack().empty());
  }
}

// The edits of one batch move and drop folds as the same edits made one at a time do: folds before, between,
// inside and after the edited lines, with the text wrapped by a frame or not yet.
TEST(InputState, BatchMovesAndDropsFoldsAsItsEditsOneAtATime) {
  using base::input::display_map::LineRange;
  // Sixteen lines "la" to "lp"; line n starts at 3 n. Folded: (2, 5), (7, 10) and (12, 14).
  std::string text;
  // Each line has two letters and a line feed, except the last, which has no line feed: 47 bytes
  // in all.
  for (char c = 'a'; c <= 'p'; ++c) text += std::string(text.empty() ? "l" : "\nl") + c;
  struct Case {
    const char* name;
    std::vector<RangeEdit> edits;  // ascending, in offsets of the first text
    std::vector<LineRange> folded;
  };
  const std::vector<Case> cases = {
      {"line breaks before, between and after the folds move them",
       {{{0, 0}, "x\ny\n"}, {{18, 18}, "\n"}, {{33, 33}, "\n\n"}, {{46, 46}, "\n"}},
       {{4, 7}, {10, 13}, {17, 19}}},
      {"joining a fold's first line to the line above drops that fold",
       {{{0, 0}, "\n"}, {{5, 6}, ""}, {{20, 21}, ""}},
       {{11, 13}}},
      {"an edit inside a fold drops it alone",
       {{{3, 3}, "\n\n"}, {{27, 28}, "Z"}, {{45, 47}, "end\n\nx"}},
       {{4, 7}, {14, 16}}},
      {"a replacement across folds drops them and moves the one below",
       {{{10, 33}, "joined"}, {{46, 46}, "\n"}},
       {{4, 6}}},
  };
  for (bool painted : {false, true}) {
    for (const Case& c : cases) {
      Editor batch;
      Editor single;
      for (Editor* h : {&batch, &single}) {
        h->set_text(text);
        if (painted) h->paint();
        h->fold(2, 5);
        h->fold(7, 10);
        h->fold(12, 14);
      }
      batch.batch(c.edits);
      // The edits are written in offsets of the first text. Applied one by one, each must be moved
      // by the bytes the earlier ones added or removed, which is why they have to be listed in
      // ascending order.
      std::ptrdiff_t shift = 0;
      for (const RangeEdit& edit : c.edits) {
        const ByteRange range{edit.range.start + shift, edit.range.end + shift};
        single.batch({{range, edit.text}});
        shift += static_cast<std::ptrdiff_t>(edit.text.size()) -
                 static_cast<std::ptrdiff_t>(edit.range.end - edit.range.start);
      }
      const std::string name = std::string(c.name) + (painted ? ", painted" : ", not painted");
      ASSERT_EQ(batch.text(), single.text()) << name;
      const auto& folds = batch.state().display_map.fold_map();
      EXPECT_EQ(folds.folded(), c.folded) << name;
      EXPECT_EQ(single.state().display_map.fold_map().folded(), c.folded) << name;
      // The folded ranges must agree with or without a frame; hidden lines and display rows are
      // compared only once one has been painted.
      if (!painted) continue;
      EXPECT_EQ(folds.hidden(), single.state().display_map.fold_map().hidden()) << name;
      std::size_t hidden = 0;
      // A fold keeps its first and last line visible and hides those between: (4, 7) hides two.
      // The row count below also relies on every line here being short enough for a single row.
      for (const LineRange& fold : c.folded) hidden += fold.end - fold.start - 1;
      EXPECT_EQ(batch.state().display_map.display_row_count(), batch.state().text.line_count() - hidden) << name;
    }
  }
}

// A range inside a character is applied as the rope clips it, and the caret and the undo step follow that edit.
TEST(InputState, BatchRangesInsideCharactersActAsTheRopeClipsThem) {
  struct Case {
    ByteRange range;
    const char* text;
    const char* after;
    std::size_t caret;
  };
  // The literals are split after \xA9 because a hex escape takes as many hex digits as follow, and
  // the "b" would be read as one.
  const Case cases[] = {
      {{2, 2},
       "x",
       "ax\xC3\xA9"
       "b",
       2},                    // an insertion inside "é" goes before it
      {{2, 3}, "", "ab", 1},  // a deletion from inside "é" takes it whole
      {{3, 1},
       "x",
       "a\xC3\xA9x"
       "b",
       4},  // a reversed range is the empty range at its start
  };
  for (const Case& c : cases) {
    Editor h;
    h.set_text(
        "a\xC3\xA9"
        "b");
    h.batch({{c.range, c.text}});
    EXPECT_EQ(h.text(), c.after);
    EXPECT_EQ(h.state().selections.active().head(), c.caret) << c.after;
    h.undo();
    EXPECT_EQ(h.text(),
              "a\xC3\xA9"
              "b");
  }
}

TEST(InputState, RefusedBatchesChangeNothing) {
  struct Case {
    const char* name;
    bool disabled;
    bool read_only;
    bool empty;
  };
  for (const Case& c : {Case{"empty", false, false, true}, Case{"disabled", true, false, false},
                        Case{"read-only", false, true, false}}) {
    SCOPED_TRACE(c.name);
    Editor h;
    h.set_text("abc");
    h.update([&](auto& s, auto&) {
      s.disabled = c.disabled;
      s.read_only = c.read_only;
      // Marks the next edit as a backspace. A refused batch must leave the mark in place, so the
      // check at the end fails if it was used up.
      s.history.set_next_change_kind(ChangeKind::Backspace);
    });
    h.batch(c.empty ? std::vector<RangeEdit>{} : std::vector<RangeEdit>{{{0, 1}, "x"}});
    EXPECT_EQ(h.text(), "abc");
    EXPECT_TRUE(h.events.empty());
    EXPECT_EQ(h.state().history.next_change_kind(), ChangeKind::Backspace);
  }
}

TEST(InputState, RepeatedEmptyRangeAppliesTwiceWithoutTokensAndOnceWithThem) {
  Editor plain;
  plain.set_text("ab");
  plain.batch({{{1, 1}, "x"}, {{1, 1}, "x"}});
  EXPECT_EQ(plain.text(), "axxb");
  // Each copy leaves its own caret: the first after one inserted byte, the second after both.
  EXPECT_EQ(plain.carets(), (std::vector<std::size_t>{2, 3}));

  Editor tokens;
  tokens.set_text("ab cd");
  tokens.update([](auto& s, auto&) {
    s.inline_tokens = std::make_unique<base::input::inline_tokens::InlineTokenStore>();
    // The span counts from the insertion point, so {0, 2} placed at 3 covers "cd". The edits at 1
    // stay clear of it; having a token store is enough to make the two equal ranges count as one.
    s.inline_tokens->replace({3, 3}, 0, {InlineTokenSpan{InlineToken{"k", "d", "l"}, {0, 2}}});
  });
  tokens.batch({{{1, 1}, "x"}, {{1, 1}, "x"}});
  EXPECT_EQ(tokens.text(), "axb cd");
  EXPECT_EQ(tokens.carets(), (std::vector<std::size_t>{2}));
}

TEST(InputState, RangesWidenedIntoOneTokenMergeKeepingTheLaterText) {
  Editor h;
  h.set_text("ab@tokcd");
  h.update([](auto& s, auto&) {
    s.inline_tokens = std::make_unique<base::input::inline_tokens::InlineTokenStore>();
    s.inline_tokens->replace({2, 2}, 0, {InlineTokenSpan{InlineToken{"k", "d", "l"}, {0, 4}}});
  });
  // The token covers bytes 2 to 6. Touching it widens {1, 3} to {1, 6} and {5, 7} to {2, 7}; these
  // overlap and become {1, 7} with the text "Y", which leaves "a" and "d".
  h.batch({{{1, 3}, "X"}, {{5, 7}, "Y"}});
  EXPECT_EQ(h.text(), "aYd");
  EXPECT_EQ(h.changes(), 1u);
}

TEST(InputState, UnmatchedCaretIsDroppedAndNewCaretsTakeFreshIds) {
  Editor h;
  h.set_text("abcdef");
  h.set_selections({caret(0, 1), caret(7, 4)});
  // Id 7 was given by hand, so the counter is moved past it before a new caret asks for an id.
  h.update([](auto& s, auto&) {
    while (s.selections.next_id() < 8) s.selections.take_next_id();
  });
  // The caret at 1 matches the first edit and keeps id 0. The one at 4 matches neither edit and
  // goes, while the edit at 3 gets a new caret with id 8 at 3 + 1 + 1 = 5.
  h.batch({{{1, 1}, "x"}, {{3, 3}, "y"}});
  const auto& all = h.state().selections.all();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], caret(0, 2));
  EXPECT_EQ(all[1], caret(8, 5));
}

TEST(InputState, UndoOfBackspaceAndDeleteRestoresCaretsAtTheDeletedCharacters) {
  struct Case {
    ChangeKind kind;
    std::vector<std::size_t> restored;
  };
  // The same three deletions are undone in both cases. Backspace had each caret after its
  // character, so the ends come back; delete had it before, so the starts do.
  for (const Case& c : {Case{ChangeKind::Backspace, {1, 4, 7}}, Case{ChangeKind::Delete, {0, 3, 6}}}) {
    Editor h;
    h.set_text("abcdefghi");
    // Each selection covers the character about to be deleted, as the ranges below do.
    h.set_selections({Selection{std::nullopt, 0, 0, 1, false}, Selection{std::nullopt, 1, 3, 4, false},
                      Selection{std::nullopt, 2, 6, 7, false}});
    h.update([&](auto& s, auto& cx) {
      s.history.set_next_change_kind(c.kind);
      s.replace_text_in_ranges({{{0, 1}, ""}, {{3, 4}, ""}, {{6, 7}, ""}}, h.window, cx);
    });
    EXPECT_EQ(h.text(), "bcefhi");
    h.undo();
    EXPECT_EQ(h.text(), "abcdefghi");
    EXPECT_EQ(h.carets(), c.restored);
  }
}

TEST(InputState, ChangeEventsFollowTheFlag) {
  Editor h;
  h.set_text("abc");
  h.update([&](auto& s, auto& cx) {
    s.emit_change_events = false;
    s.replace_text_in_ranges({{{3, 3}, "d"}}, h.window, cx);
  });
  EXPECT_EQ(h.changes(), 0u);
  EXPECT_EQ(h.text(), "abcd");

  h.update([&](auto& s, auto& cx) {
    s.emit_change_events = true;
    std::vector<RangeEdit> ten;
    // The ranges are unsorted and repeat after four, yet the whole batch must still emit a single
    // change.
    for (std::size_t i = 0; i < 10; ++i) ten.push_back({{i % 4, i % 4}, "."});
    s.replace_text_in_ranges(std::move(ten), h.window, cx);
  });
  EXPECT_EQ(h.changes(), 1u);
}

TEST(InputState, BatchEndsACompositionAndTouchSelection) {
  Editor h;
  h.set_text("abc");
  h.update([](auto& s, auto&) {
    // Both are set directly on the state: a composition over "b" and an ongoing touch selection.
    // The edit lies outside the marked text and must still end it.
    s.marked_range = Selection{std::nullopt, 0, 1, 2, false};
    s.touch_selection = base::input::state::TouchSelection{};
  });
  h.batch({{{3, 3}, "d"}});
  EXPECT_FALSE(h.state().marked_range);
  EXPECT_FALSE(h.state().touch_selection);
}

TEST(InputState, ReplaceEditsReadOnlyInputsAsOneOtherStepAtEveryCaret) {
  Editor h;
  h.set_text("ab\ncd\nef");
  h.set_selections({caret(0, 2), caret(1, 5), caret(2, 8)});
  h.update([&](auto& s, auto& cx) {
    // Read-only blocks batches and undo, but replacing from code goes through. The flag must read
    // the same afterwards, and the internal marker for such edits must be cleared.
    s.read_only = true;
    s.replace(")", h.window, cx);
  });
  EXPECT_EQ(h.text(), "ab)\ncd)\nef)");
  EXPECT_TRUE(h.state().read_only);
  EXPECT_FALSE(h.state().command_edit);
  ASSERT_EQ(h.state().history.undo_stack().size(), 1u);
  EXPECT_EQ(h.state().history.undo_stack()[0].kind, ChangeKind::Other);
  EXPECT_EQ(h.changes(), 1u);

  // A second replace never coalesces with the first.
  h.update([&](auto& s, auto& cx) { s.replace("x", h.window, cx); });
  EXPECT_EQ(h.state().history.undo_stack().size(), 2u);
  // The active caret is the one on the first line: "ab" plus ")" and "x" puts it at 4.
  EXPECT_EQ(h.state().selections.active().head(), 4u);
}

TEST(InputState, ReplaceSelectionPutsTheCaretAfterTheText) {
  Editor h;
  h.set_text("hello world");
  h.update([&](auto& s, auto& cx) {
    s.set_selected_range({6, 11}, cx);
    s.replace("there", h.window, cx);
  });
  EXPECT_EQ(h.text(), "hello there");
  EXPECT_EQ(h.state().selections.active(), caret(0, 11));
}

TEST(InputState, SetValueIsAFreshStartWithoutChange) {
  Field h;
  h.set_text("old");
  // Gives the history a step to lose; on an untouched input the empty undo stack below would prove
  // nothing.
  h.update([&](auto& s, auto& cx) { s.replace_text_in_ranges({{{3, 3}, "!"}}, h.window, cx); });
  h.events.clear();
  h.update([&](auto& s, auto&) { s.scroll_handle.set_offset(ui::Point{-30, 0}); });
  // A one-line field drops the line breaks, both the pair and the single one, so "onetwo" remains
  // with the caret at its end, 6.
  h.update([&](auto& s, auto& cx) { s.set_value("one\r\ntwo\n", h.window, cx); });
  EXPECT_EQ(h.text(), "onetwo");
  EXPECT_EQ(h.state().scroll_handle.offset(), (ui::Point{0, 0}));
  EXPECT_EQ(h.state().pending_scroll_offset, (ui::Point{0, 0})) << "the next frame shows the top";
  EXPECT_EQ(h.changes(), 0u);
  EXPECT_EQ(h.carets(), (std::vector<std::size_t>{6}));
  EXPECT_TRUE(h.state().history.undo_stack().empty());
  // Setting a value emits no change, but the flag has to be on again afterwards; the edit at the
  // end confirms that events still flow.
  EXPECT_TRUE(h.state().emit_change_events);
  h.undo();
  EXPECT_EQ(h.text(), "onetwo");

  h.update([&](auto& s, auto& cx) { s.replace_text_in_ranges({{{6, 6}, "x"}}, h.window, cx); });
  EXPECT_EQ(h.changes(), 1u);
}

TEST(InputState, SetValueRefusedByValidationKeepsTextButResetsTheRest) {
  Field h;
  h.set_text("12");
  h.update([&](auto& s, auto& cx) {
    // Accepts digits only. The edit to "123" passes, while "abc" is turned down: the text stays,
    // yet the selection still collapses to the end and the history is emptied.
    s.validator = [](std::string_view t) { return t.find_first_not_of("0123456789") == std::string_view::npos; };
    s.set_selected_range({0, 1}, cx);
    s.replace_text_in_ranges({{{2, 2}, "3"}}, h.window, cx);
    s.set_value("abc", h.window, cx);
  });
  EXPECT_EQ(h.text(), "123");
  EXPECT_EQ(h.state().selections.size(), 1u);
  EXPECT_EQ(h.state().selections.active().start, 3u);
  EXPECT_EQ(h.state().selections.active().end, 3u);
  EXPECT_TRUE(h.state().history.undo_stack().empty());
}

TEST(InputState, UndoEmitsPerChangeWithoutTokensAndOnceWithThem) {
  for (bool with_tokens : {false, true}) {
    SCOPED_TRACE(with_tokens);
    Editor h;
    h.set_text("a b c");
    // An empty store is enough to switch undo to a single event for the step; no token has to
    // exist.
    if (with_tokens) {
      h.update(
          [](auto& s, auto&) { s.inline_tokens = std::make_unique<base::input::inline_tokens::InlineTokenStore>(); });
    }
    h.batch({{{0, 1}, "x"}, {{2, 3}, "y"}, {{4, 5}, "z"}});
    h.events.clear();
    h.undo();
    EXPECT_EQ(h.text(), "a b c");
    EXPECT_EQ(h.changes(), with_tokens ? 1u : 3u);
  }
}

TEST(InputState, UndoWhileOwnerSilencedChangesEmitsNothing) {
  Editor h;
  h.set_text("abc");
  h.batch({{{3, 3}, "d"}});
  h.events.clear();
  // The caller turned events off itself, so undo must neither emit nor switch them back on when it
  // finishes.
  h.update([](auto& s, auto&) { s.emit_change_events = false; });
  h.undo();
  EXPECT_EQ(h.changes(), 0u);
  EXPECT_FALSE(h.state().emit_change_events);
}

TEST(InputState, UndoAndRedoRestoreDestroyedTokens) {
  Editor h;
  h.set_text("ab@tokcd");
  const InlineToken token{"k", "d", "l"};
  h.update([&](auto& s, auto&) {
    s.inline_tokens = std::make_unique<base::input::inline_tokens::InlineTokenStore>();
    s.inline_tokens->replace({2, 2}, 0, {InlineTokenSpan{token, {0, 4}}});
  });
  // Removes exactly the token's text. The token goes with it, and undo has to bring back both, at
  // the same place.
  h.batch({{{2, 6}, ""}});
  EXPECT_EQ(h.text(), "abcd");
  EXPECT_TRUE(h.state().inline_tokens->empty());
  h.undo();
  EXPECT_EQ(h.text(), "ab@tokcd");
  ASSERT_EQ(h.state().inline_tokens->spans().size(), 1u);
  EXPECT_EQ(h.state().inline_tokens->spans()[0], (InlineTokenSpan{token, {2, 6}}));
  h.redo();
  EXPECT_EQ(h.text(), "abcd");
  EXPECT_TRUE(h.state().inline_tokens->empty());
}

// A restored selection is clipped to the text and to character boundaries.
TEST(InputState, ReplayClipsRestoredSelectionsToCharacterBoundaries) {
  Editor h;
  h.set_text("aé");  // "é" occupies bytes 1..3
  h.update([&](auto& s, auto&) {
    const auto before = s.text;
    base::input::rope_ext::replace(s.text, {3, 3}, "!");
    // The step is recorded by hand with a selection that does not fit the text: 2 is inside "é"
    // and 9 is past the end. Undo has to bring these to 1 and 3.
    s.push_history(before, {3, 3}, "!", ChangeKind::Other, Selection{std::nullopt, 0, 2, 9, false}, std::nullopt);
  });
  h.undo();
  EXPECT_EQ(h.text(), "aé");
  const Selection& active = h.state().selections.active();
  EXPECT_EQ(active.start, 1u);
  EXPECT_EQ(active.end, 3u);
}

TEST(InputState, TypingCoalescesAndPushHistoryRaisesTheVersion) {
  Editor h;
  for (std::size_t i = 0; i < 3; ++i) {
    h.update([&](auto& s, auto& cx) { s.replace_text_in_ranges({{{i, i}, "a"}}, h.window, cx); });
  }
  // The version rises with each edit, although the three letters join into a single undo step.
  EXPECT_EQ(h.state().text_version, 3u);
  ASSERT_EQ(h.state().history.undo_stack().size(), 1u);
  EXPECT_EQ(h.state().history.undo_stack()[0].kind, ChangeKind::Typing);
  h.undo();
  EXPECT_EQ(h.text(), "");
}

TEST(InputState, SelectionSetters) {
  Editor h;
  h.set_text("one two\r\nthree");
  h.update([&](auto& s, auto& cx) {
    s.set_selected_range({9, 4}, cx);  // reversed: a caret at its start
    EXPECT_EQ(s.selections.active(), caret(0, 9));
    // The carriage return is at 7 and the line feed at 8, so an end of 8 is pulled back to 7.
    s.set_selected_range({4, 8}, cx);  // the end would split "\r\n"
    EXPECT_EQ(s.selections.active().start, 4u);
    EXPECT_EQ(s.selections.active().end, 7u);
    // The selection's start, 4, is the fixed end. Moving the other end to 1 goes past it, so the
    // range becomes 1 to 4 and is marked as reversed.
    s.select_to_with_affinity(1, false, cx);
    EXPECT_EQ(s.selections.active().start, 1u);
    EXPECT_EQ(s.selections.active().end, 4u);
    EXPECT_TRUE(s.selections.active().reversed);

    s.select_word(5, cx);
    // The word around 5 is "two", bytes 4 to 7; the carriage return after it is not part of it.
    EXPECT_EQ(s.selections.active().start, 4u);
    EXPECT_EQ(s.selections.active().end, 7u);
    s.select_to_with_affinity(5, false, cx);  // the double-clicked word stays covered
    EXPECT_EQ(s.selections.active().start, 4u);
    EXPECT_EQ(s.selections.active().end, 7u);

    s.add_cursor_at(5, cx);  // inside the selection: nothing
    s.add_cursor_at(0, cx);
    // A second caret in the same place is not added, so one selection and one caret remain. The
    // caret contributes no text to the list below.
    s.add_cursor_at(0, cx);
    EXPECT_EQ(s.selections.size(), 2u);
    EXPECT_EQ(s.selected_texts(), (std::vector<std::string>{"two"}));
  });
}

// Selections set from code scroll into view and carry the preferred column of their start; a caret added or made
// by collapsing a selection measures its own.
TEST(InputState, SelectionSettersScrollAndMeasureThePreferredColumn) {
  Editor h;
  std::string text;
  for (int i = 0; i < 30; ++i) text += "line " + std::to_string(10 + i) + "\n";  // 8 bytes a line
  h.set_text(text, 0);
  h.paint();  // ten rows of 20 px in view, one row of 10 px glyphs a line
  h.update([&](auto& s, auto& cx) {
    s.set_selected_range({20 * 8 + 2, 20 * 8 + 4}, cx);
    ASSERT_TRUE(s.pending_scroll_offset);
    // Offsets are negative: the row's top at 400 and its height of 20 have to fit in 200 px, which
    // gives -220.
    EXPECT_EQ(s.pending_scroll_offset->y, 200 - 20 * 20 - 20);  // row 20 just inside the bottom edge
    EXPECT_EQ(s.selections.active().preferred_column, (base::input::cursor::PreferredColumn{20, 2}));

    s.select_to_with_affinity(20 * 8 + 2, false, cx);  // collapsed onto its start
    EXPECT_EQ(s.selections.active().preferred_column, (base::input::cursor::PreferredColumn{20, 2}));
    s.select_to_with_affinity(20 * 8 + 5, false, cx);
    // The same target again, now with a selection already there. The preferred column has to stay
    // at 2, where the selection began, and not become 5.
    s.select_to_with_affinity(20 * 8 + 5, false, cx);
    EXPECT_EQ(s.selections.active().preferred_column, (base::input::cursor::PreferredColumn{20, 2}))
        << "a selection keeps the column it started from";

    s.add_cursor_at(8 + 3, cx);
    // Byte 11 is the fourth character of the second line: column 3, at 3 × 10 px.
    EXPECT_EQ(s.selections.all().back().preferred_column, (base::input::cursor::PreferredColumn{30, 3}));
  });
}

TEST(InputState, MaskedWordSelectionTakesTheWholeText) {
  Field h;
  h.set_text("pass word");
  h.update([&](auto& s, auto& cx) {
    s.masked = true;
    // Unmasked, the word at 2 would end at 4, before the space; masked, all nine bytes are
    // selected.
    s.select_word(2, cx);
  });
  EXPECT_EQ(h.state().selections.active().end, 9u);
}

}  // namespace

namespace {

// A token handed over before an edit arrives with that edit, and undo and redo take it away and bring it back.
TEST(InputState, PendingTokenArrivesWithTheNextEditAndReplaysWithIt) {
  Editor h;
  h.set_text("hi ");
  const InlineToken token{"user", "42", "@ann"};
  h.update([&](auto& s, auto& cx) {
    // The span counts from the start of the text to be inserted, so {0, 4} becomes {3, 7} when
    // "@ann" goes in at 3. The edit uses the pending token up.
    s.pending_token_delta = InlineTokenSpan{token, {0, 4}};
    s.replace_text_in_ranges({{{3, 3}, "@ann"}}, h.window, cx);
  });
  EXPECT_FALSE(h.state().pending_token_delta);
  // The test makes no token store itself; one has to be there once the edit has brought the token.
  ASSERT_TRUE(h.state().inline_tokens);
  EXPECT_EQ(h.state().inline_tokens->spans(), (std::vector<InlineTokenSpan>{{token, {3, 7}}}));
  h.undo();
  EXPECT_EQ(h.text(), "hi ");
  EXPECT_TRUE(h.state().inline_tokens->empty());
  h.redo();
  EXPECT_EQ(h.text(), "hi @ann");
  EXPECT_EQ(h.state().inline_tokens->spans(), (std::vector<InlineTokenSpan>{{token, {3, 7}}}));
}

}  // namespace

namespace {

TEST(InputState, TypedLineBreakIsAStepOfItsOwn) {
  Editor h;
  for (std::string_view typed : {"a", "b", "\n", "c"}) {
    h.update([&](auto& s, auto& cx) {
      const std::size_t at = s.selections.active().head();
      s.replace_text_in_ranges({{{at, at}, std::string(typed)}}, h.window, cx);
    });
  }
  const auto& steps = h.state().history.undo_stack();
  // "a" and "b" share the first step. The line break stands alone, and "c" starts a new typing
  // step because it does not join across the break.
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].kind, ChangeKind::Typing);
  EXPECT_EQ(steps[1].kind, ChangeKind::Other);
  EXPECT_EQ(steps[2].kind, ChangeKind::Typing);
}

TEST(InputState, RedoRestoresTheSelectionsOfAfterTheStep) {
  Editor h;
  h.set_text("a b c");
  h.batch({{{0, 1}, "xx"}, {{4, 5}, "yy"}});
  h.undo();
  // Moved away on purpose, so the carets found after redo must come from the recorded step and not
  // from where they happen to be. The second one is at 7, as the first edit made the text one byte
  // longer.
  h.set_selections({caret(0, 0)});
  h.redo();
  EXPECT_EQ(h.text(), "xx b yy");
  EXPECT_EQ(h.carets(), (std::vector<std::size_t>{2, 7}));
}

TEST(InputState, UndoDoesNothingInDisabledOrReadOnlyInputs) {
  for (bool disabled : {true, false}) {
    Editor h;
    h.batch({{{0, 0}, "abc"}});
    // The conditional picks which of the two flags to set. The text is inserted before that, since
    // a blocked input would refuse the batch too.
    h.update([&](auto& s, auto&) { (disabled ? s.disabled : s.read_only) = true; });
    h.undo();
    EXPECT_EQ(h.text(), "abc");
    // The step is kept, not thrown away, when undo is refused.
    EXPECT_EQ(h.state().history.undo_stack().size(), 1u);
  }
}

}  // namespace

namespace {

using base::input::diagnostics::DiagnosticEntry;

// An entry with default contents; the tests only look at whether one is held.
std::shared_ptr<const DiagnosticEntry> a_diagnostic() { return std::make_shared<const DiagnosticEntry>(); }

// Losing focus or scrolling drops the diagnostic under the pointer; losing focus to the open menu changes nothing.
TEST(InputState, BlurAndWheelReleaseTheHoveredDiagnostic) {
  Editor h;
  h.set_text("some text");
  h.update([](auto& s, auto&) {
    s.hovered_diagnostic = a_diagnostic();
    s.extras.context_menu.completion_menu_open = true;
  });
  // Called directly, with no real focus change, so the menu flags alone decide the outcome.
  h.update([&](auto& s, auto& cx) { s.on_blur(h.window, cx); });
  EXPECT_TRUE(h.state().hovered_diagnostic) << "the focus went to the menu";
  EXPECT_TRUE(h.state().extras.context_menu.completion_menu_open);
  EXPECT_EQ(h.count(InputEvent::Blur{}), 0u);

  // The code action menu is tried by itself, since either open menu has to hold back the blur
  // event.
  h.update([](auto& s, auto&) {
    s.extras.context_menu.completion_menu_open = false;
    s.extras.context_menu.code_action_menu_open = true;
  });
  h.update([&](auto& s, auto& cx) { s.on_blur(h.window, cx); });
  EXPECT_EQ(h.count(InputEvent::Blur{}), 0u);

  h.update([](auto& s, auto&) { s.extras.context_menu.code_action_menu_open = false; });
  h.update([&](auto& s, auto& cx) { s.on_blur(h.window, cx); });
  EXPECT_FALSE(h.state().hovered_diagnostic);
  EXPECT_EQ(h.count(InputEvent::Blur{}), 1u);

  Field field;
  field.update([](auto& s, auto&) { s.hovered_diagnostic = a_diagnostic(); });
  field.update([&](auto& s, auto& cx) { s.on_blur(field.window, cx); });
  EXPECT_FALSE(field.state().hovered_diagnostic);

  // A wheel that cannot move the view still takes the diagnostic away.
  h.update([](auto& s, auto&) { s.hovered_diagnostic = a_diagnostic(); });
  h.update([&](auto& s, auto& cx) {
    base::input::state::on_scroll_wheel(s, ui::ScrollWheelEvent{{}, {ui::ScrollDelta::Unit::Pixels, {0, -40}}, {}},
                                        h.window, cx);
  });
  EXPECT_FALSE(h.state().hovered_diagnostic);
}

// Typing and composing in any input with a code-editor layout drop its diagnostics.
TEST(InputState, TypingAndComposingResetTheDiagnostics) {
  auto with_diagnostics = [](auto& h) {
    h.update([](auto& s, auto& cx) {
      // Switches an input with another layout to the code editor one, because the diagnostics are
      // stored in that layout.
      if (!s.mode.code_editor()) s.mode = base::input::mode::LayoutMode::code_editor({});
      s.mode.code_editor()->diagnostics.insert({DiagnosticEntry{}});
      (void)cx;
    });
    ASSERT_FALSE(h.state().mode.code_editor()->diagnostics.empty());
  };
  auto diagnostics_gone = [](auto& h) {
    EXPECT_TRUE(h.state().mode.code_editor()->diagnostics.empty());
    // Emptying the set is not enough: it also has to hold the text as it is after the edit.
    EXPECT_EQ(h.state().mode.code_editor()->diagnostics.text(), h.state().text) << "held for the new text";
  };
  Field field;
  field.set_text("ab");
  with_diagnostics(field);
  field.update(
      [&](auto& s, auto& cx) { base::input::state::replace_text_in_range(s, std::nullopt, "c", field.window, cx); });
  diagnostics_gone(field);
  with_diagnostics(field);
  field.update([&](auto& s, auto& cx) {
    base::input::state::replace_and_mark_text_in_range(s, std::nullopt, "k", std::nullopt, field.window, cx);
  });
  diagnostics_gone(field);

  Editor editor;
  editor.set_text("ab");
  with_diagnostics(editor);
  editor.update([&](auto& s, auto& cx) {
    base::input::state::replace_and_mark_text_in_range(s, std::nullopt, "k", std::nullopt, editor.window, cx);
  });
  diagnostics_gone(editor);
}

// A one-line field undoes through its typing path, which pauses the caret, and gives back exactly the recorded
// texts: a carriage return its paste kept, or a text its validator has since come to refuse.
TEST(InputState, OneLineFieldUndoRestoresTheRecordedTextThroughTheTypingPath) {
  input_test::FieldHarness h;  // focused, its caret blinking
  h.set_text("ab");
  h.batch({{{2, 2}, "\rc"}});
  h.update(
      [](auto& s, auto&) { s.validator = [](std::string_view t) { return t.find('\r') != std::string_view::npos; }; });
  // Cleared so that the paused caret seen below can only come from the undo.
  h.state().blink_cursor.update(h.cx.app(), [](auto& blink, auto&) { blink.paused = false; });
  h.events.clear();
  h.undo();
  EXPECT_EQ(h.text(), "ab");
  EXPECT_EQ(h.changes(), 1u);
  EXPECT_TRUE(h.state().blink_cursor.read(h.cx.app()).paused);
  h.redo();
  EXPECT_EQ(h.text(), "ab\rc");
  h.undo();
  EXPECT_EQ(h.text(), "ab");
  // The marker for a running replay must be off again once undo and redo are done.
  EXPECT_FALSE(h.state().replaying_history);
}

}  // namespace
