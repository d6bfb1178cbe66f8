/*
 * Drives text typed, composed and pasted into a single-line field and a multi-line editor, and
 * checks what each call leaves behind: text, carets, change count, marked range and undo history.
 * Text goes in through the state functions or through the window's input handler, both of which
 * take ranges in UTF-16 units, while carets and selections are byte offsets. A composition runs as
 * a series of marking calls that keep one undo step open until something ends it, so many tests
 * finish by checking that no range is marked and the history depth is zero. The geometry test
 * needs a paint and a redraw before positions can be asked for.
 */
#include "base/input/editing/text_input_client.h"

#include <gtest/gtest.h>

#include "base/input/editing/clipboard.h"
#include "base/input/editing/editing_commands.h"
#include "tests/support/input_harness.h"

namespace {

using namespace input_test;
using base::input::mask_pattern::MaskPattern;
using base::input::undo_manager::ChangeKind;
namespace state = base::input::state;
using E = base::input::kind::EditorMode;

// Without a range, the text replaces the current composition, or goes in at the active selection
// when nothing is marked. The `selected` range counts from the start of the new text, not of the
// document.
template <class H>
void mark(H& h, std::optional<Utf16Range> range, std::string_view text, std::optional<Utf16Range> selected) {
  h.update([&](auto& s, auto& c) { state::replace_and_mark_text_in_range(s, range, text, selected, h.window, c); });
}
// Commits text, where `mark` leaves it provisional. Without a range it replaces the marked text if
// there is some, and otherwise writes at the selections.
template <class H>
void replace(H& h, std::optional<Utf16Range> range, std::string_view text) {
  h.update([&](auto& s, auto& c) { state::replace_text_in_range(s, range, text, h.window, c); });
}

// Change events and undo steps are counted separately: two keystrokes give two changes, yet one
// undo takes both back and stops at the text set by `set_text`.
template <class H>
void typing_coalesces_and_changes_once_per_call() {
  H h;
  h.set_text("ab");
  h.type("x");
  h.type("y");
  EXPECT_EQ(h.text(), "abxy");
  EXPECT_EQ(h.carets(), (std::vector<std::size_t>{4}));
  EXPECT_EQ(h.changes(), 2u);
  h.undo();
  EXPECT_EQ(h.text(), "ab");
}

TEST(TextInputClient, TypedTextEntersAtTheCaretOneChangePerCallOneUndoStep) {
  typing_coalesces_and_changes_once_per_call<FieldHarness>();
  typing_coalesces_and_changes_once_per_call<EditorHarness>();
}

TEST(TextInputClient, EditorTypesAtEveryCaretAsOneStep) {
  struct Case {
    std::vector<Selection> selections;
    std::string typed;
    std::string expected;
    ChangeKind kind;
  };
  // Typing is recorded only for a plain insertion at bare carets. Replacing the selected "a" in
  // the second case, or inserting a line break in the third, is recorded as Other, although each
  // is still one change and one step.
  const std::vector<Case> cases = {
      {{caret(0, 0), caret(1, 2), caret(2, 4)}, "x", "xabxcdx", ChangeKind::Typing},
      {{range(0, 0, 1), caret(1, 3)}, "x", "xbcxd", ChangeKind::Other},
      {{caret(0, 1), caret(1, 3)}, "\n", "a\nbc\nd", ChangeKind::Other},
  };
  for (const Case& c : cases) {
    EditorHarness h;
    h.set_text("abcd");
    h.set_selections(c.selections);
    h.type(c.typed);
    EXPECT_EQ(h.text(), c.expected);
    EXPECT_EQ(h.changes(), 1u);
    // Stops the test here if the stack is empty, because `back()` on the next line needs an
    // element.
    ASSERT_EQ(h.state().history.undo_stack().size(), 1u);
    EXPECT_EQ(h.state().history.undo_stack().back().kind, c.kind) << c.expected;
    h.undo();
    EXPECT_EQ(h.text(), "abcd");
  }
  EditorHarness h;
  h.set_text("abcd");
  h.set_selections({caret(0, 0), caret(1, 2), caret(2, 4)});
  h.type("x");
  // Each caret moves past its own insertion and those before it: 0+1, 2+2 and 4+3.
  EXPECT_EQ(h.carets(), (std::vector<std::size_t>{1, 4, 7}));
}

TEST(TextInputClient, EditorAutoClosesAnOpenerAndSkipsOverItsCloser) {
  EditorHarness h;
  h.set_text(" x");
  h.set_selections({caret(0, 0)});
  h.type("(");
  EXPECT_EQ(h.text(), "() x");
  EXPECT_EQ(h.carets(), (std::vector<std::size_t>{1}));
  // The closer is already to the right of the caret, so typing it only moves the caret from 1 to 2
  // and inserts nothing.
  h.type(")");
  EXPECT_EQ(h.text(), "() x");
  EXPECT_EQ(h.carets(), (std::vector<std::size_t>{2}));

  // A command's text gets neither.
  h.set_text(" x");
  h.set_selections({caret(0, 0)});
  h.update([&](auto& s, auto& c) {
    // The flag lives in the state and outlasts the call, so it is lowered again straight after the
    // replacement.
    s.command_edit = true;
    state::replace_text_in_range(s, std::nullopt, "(", h.window, c);
    s.command_edit = false;
  });
  EXPECT_EQ(h.text(), "( x");
}

TEST(TextInputClient, LineBreaksStayOnlyInTheEditor) {
  FieldHarness field;
  field.type("a\r\nb");
  // Both the carriage return and the line feed are dropped and the text around them is joined. The
  // editor below stores the same pair unchanged, without reducing it to a single line feed.
  EXPECT_EQ(field.text(), "ab");
  EditorHarness editor;
  editor.type("a\r\nb");
  EXPECT_EQ(editor.text(), "a\r\nb");
}

// The pattern blocks an edit only if the text matches before it and would not match after it. "12"
// therefore refuses "a", while "1a" already fails the pattern and accepts both edits, giving
// "1aab"; otherwise a user could be stuck with text that can't be edited.
TEST(TextInputClient, FieldRefusesTextThatWouldTurnValidTextInvalid) {
  for (const char* start : {"12", "1a"}) {
    FieldHarness h;
    h.update([](auto& s, auto&) { s.pattern = *base::Regex::compile("^[0-9]*$"); });
    h.set_text(start);
    // Taken after `set_text`, so the later comparison sees only steps added by the refused edits.
    const std::size_t steps = h.state().history.undo_stack().size();
    h.type("a");
    mark(h, std::nullopt, "b", std::nullopt);
    if (std::string_view(start) == "12") {
      EXPECT_EQ(h.text(), "12");
      EXPECT_EQ(h.carets(), (std::vector<std::size_t>{2}));
      EXPECT_TRUE(h.events.empty());
      EXPECT_EQ(h.state().history.undo_stack().size(), steps);
      EXPECT_FALSE(h.state().marked_range);
      // A refused composition must not leave an undo step open, or later edits would be gathered
      // into it.
      EXPECT_EQ(h.state().history.depth(), 0u);
    } else {
      EXPECT_EQ(h.text(), "1aab");
    }
  }
}

TEST(TextInputClient, NumberMaskKeepsTheCaretAfterTheTypedDigit) {
  FieldHarness h;
  h.update([](auto& s, auto&) { s.mask = MaskPattern(MaskPattern::Number{U',', std::nullopt}); });
  h.set_text("123");
  h.set_selections({caret(0, 1)});
  h.type("４");  // a fullwidth digit is typed as its ASCII form
  EXPECT_EQ(h.text(), "1,423");
  // The digit goes in at offset 1, giving "1423" with the caret at 2, and the separator before it
  // pushes the caret to 3. Counting the three UTF-8 bytes of the fullwidth digit instead of the
  // one stored would put it too far right.
  EXPECT_EQ(h.carets(), (std::vector<std::size_t>{3}));
}

TEST(TextInputClient, LockedInputsIgnoreTypingButConsumeTheChangeKind) {
  for (bool disabled : {true, false}) {
    EditorHarness h;
    h.set_text("ab");
    h.update([&](auto& s, auto& c) {
      (disabled ? s.disabled : s.read_only) = true;
      // The kind is meant for the next edit only. A refused edit must still reset it to Auto, or
      // the next accepted edit would be recorded as a Backspace.
      s.history.set_next_change_kind(ChangeKind::Backspace);
      state::replace_text_in_range(s, std::nullopt, "x", h.window, c);
      state::replace_and_mark_text_in_range(s, std::nullopt, "y", std::nullopt, h.window, c);
    });
    EXPECT_EQ(h.text(), "ab");
    EXPECT_EQ(h.state().history.next_change_kind(), ChangeKind::Auto);
    EXPECT_FALSE(h.state().marked_range);
  }
}

template <class H>
void composition_is_one_undo_step() {
  H h;
  h.set_text("a");
  mark(h, std::nullopt, "n", std::nullopt);
  // The second mark replaces "n" instead of adding to it, so the text is "ani", not "anni".
  mark(h, std::nullopt, "ni", std::nullopt);
  EXPECT_EQ(h.text(), "ani");
  EXPECT_EQ(h.state().marked_range->start, 1u);
  EXPECT_EQ(h.state().marked_range->end, 3u);
  mark(h, std::nullopt, "你", std::nullopt);
  EXPECT_EQ(h.text(), "a你");
  // Marking reports no change, however often the composed text is rewritten. The commit below
  // reports the only one, even though it leaves the text as it was.
  EXPECT_EQ(h.changes(), 0u);
  replace(h, std::nullopt, "你");
  EXPECT_EQ(h.text(), "a你");
  EXPECT_FALSE(h.state().marked_range);
  EXPECT_EQ(h.changes(), 1u);
  // One byte for "a" and three for the composed character.
  EXPECT_EQ(h.carets(), (std::vector<std::size_t>{4}));
  h.undo();
  EXPECT_EQ(h.text(), "a");
}

TEST(TextInputClient, CompositionReplacesTheMarkedTextInPlaceAndUndoesAsOneStep) {
  composition_is_one_undo_step<FieldHarness>();
  composition_is_one_undo_step<EditorHarness>();
}

// Every way out of a composition closes its undo step, so text typed afterwards undoes on its own.
TEST(TextInputClient, EndingACompositionClosesItsUndoStep) {
  enum class End { Unmark, EmptyMark, GivenRange, Escape, Paste };
  for (End end : {End::Unmark, End::EmptyMark, End::GivenRange, End::Escape, End::Paste}) {
    EditorHarness h;
    h.set_text("a");
    mark(h, std::nullopt, "bc", std::nullopt);
    switch (end) {
      case End::Unmark:
        h.update([&](auto& s, auto& c) { state::unmark_text(s, h.window, c); });
        break;
      case End::EmptyMark:
        // Marking empty text removes "bc" and ends the composition, leaving the caret where it
        // began.
        mark(h, std::nullopt, "", std::nullopt);
        EXPECT_EQ(h.text(), "a");
        EXPECT_EQ(h.carets(), (std::vector<std::size_t>{1}));
        break;
      case End::GivenRange:
        // The range covers "bc" exactly, so giving a range explicitly must end the composition
        // just as giving none does.
        replace(h, Utf16Range{1, 3}, "B");
        break;
      case End::Escape:
        h.run(state::escape<E>);
        break;
      case End::Paste:
        h.update(
            [&](auto& s, auto& c) { state::insert_clipboard(s, ui::ClipboardItem::new_string("p\nq"), h.window, c); });
        break;
    }
    EXPECT_FALSE(h.state().marked_range);
    EXPECT_EQ(h.state().history.depth(), 0u);
    // Taken before "z" is typed. If the step were still open, "z" would join it and the undo would
    // go back past this text.
    const std::string composed = h.text();
    h.update([&](auto& s, auto&) { s.set_cursor_to(s.text.len()); });
    h.type("z");
    h.undo();
    EXPECT_EQ(h.text(), composed);
  }
}

// The owner's replace takes the place of the text being composed and ends the composition: the composition and
// the replacement undo together.
TEST(TextInputClient, OwnerReplaceTakesThePlaceOfTheComposition) {
  EditorHarness h;
  h.set_text("a");
  mark(h, std::nullopt, "k", std::nullopt);
  mark(h, std::nullopt, "ka", std::nullopt);
  // Clears earlier events so that the count below belongs to the replacement alone.
  h.events.clear();
  h.update([&](auto& s, auto& c) { s.replace("X", h.window, c); });
  EXPECT_EQ(h.text(), "aX");
  EXPECT_EQ(h.carets(), (std::vector<std::size_t>{2}));
  EXPECT_FALSE(h.state().marked_range);
  EXPECT_EQ(h.state().history.depth(), 0u);
  EXPECT_EQ(h.changes(), 1u);
  h.undo();
  EXPECT_EQ(h.text(), "a");

  // With several carets and no composition, every caret gets the text.
  h.set_text("ab");
  h.set_selections({caret(0, 1), caret(1, 2)});
  h.update([&](auto& s, auto& c) { s.replace("X", h.window, c); });
  EXPECT_EQ(h.text(), "aXbX");
}

// Tab leaves the composed text as it is and makes an undo step of its own; an owner that ends the composition
// before it replaces a range (a writing fix) rewrites that range, not the composition.
TEST(TextInputClient, TabAndAFixAfterEndingTheCompositionKeepTheComposedText) {
  for (const bool tab : {true, false}) {
    EditorHarness h;
    h.set_text("teh cat ");
    mark(h, std::nullopt, "k", std::nullopt);
    mark(h, std::nullopt, "ka", std::nullopt);
    if (tab) {
      h.run(state::indent_inline<E>);
      // Only the first ten bytes are compared, since the test leaves open what the tab inserts and
      // asks just that the text grew.
      EXPECT_EQ(h.text().substr(0, 10), "teh cat ka");
      EXPECT_GT(h.text().size(), 10u);
    } else {
      h.update([&](auto& s, auto& c) {
        // This has to come first: with a composition still marked, `replace` would overwrite "ka"
        // and ignore the range selected on the next line.
        s.end_composition();
        s.set_selected_range({0, 3}, c);
        s.replace("the", h.window, c);
      });
      EXPECT_EQ(h.text(), "the cat ka");
    }
    EXPECT_FALSE(h.state().marked_range);
    EXPECT_EQ(h.state().history.depth(), 0u);
    // The first undo takes back the tab or the fix, and the second the composition, which shows
    // they are separate steps.
    h.undo();
    EXPECT_EQ(h.text(), "teh cat ka") << tab;
    h.undo();
    EXPECT_EQ(h.text(), "teh cat ");
  }
}

TEST(TextInputClient, CompositionKeepsOnlyTheActiveCaretAndPlacesItsSelection) {
  struct Case {
    std::optional<Utf16Range> selected;
    std::size_t start, end;
  };
  // The composed text starts at offset 1, so {1, 1} lands at 2. No selection puts the caret at the
  // end, {0, 9} is cut to the three characters, and {2, 0} is put in order as 1 to 3.
  for (const Case& c : {Case{Utf16Range{1, 1}, 2, 2}, Case{std::nullopt, 4, 4}, Case{Utf16Range{0, 9}, 1, 4},
                        Case{Utf16Range{2, 0}, 1, 3}}) {
    EditorHarness h;
    h.set_text("xyz");
    h.set_selections({caret(0, 1), caret(1, 0), caret(2, 3)});
    mark(h, std::nullopt, "abc", c.selected);
    EXPECT_EQ(h.text(), "xabcyz");
    ASSERT_EQ(h.state().selections.size(), 1u);
    // The caret with id 0 survives although another caret stands earlier in the text, so position
    // does not decide which one is kept.
    EXPECT_EQ(h.state().selections.active().id, 0u);
    EXPECT_EQ(h.state().selections.active().start, c.start);
    EXPECT_EQ(h.state().selections.active().end, c.end);
  }
}

TEST(TextInputClient, QueriesAnswerInUtf16AndClampToTheText) {
  FieldHarness h;
  h.set_text("😀é!");  // 4 + 2 + 1 bytes; 2 + 1 + 1 UTF-16 units
  ui::InputHandler& client = *h.window.input_handler();
  // Receives the range actually answered, which differs from the requested one after clamping: {3,
  // 40} comes back as {3, 4}.
  std::optional<ui::Utf16Range> adjusted;
  EXPECT_EQ(client.text_for_range({2, 3}, adjusted, h.window, h.cx.app()), "é");
  EXPECT_EQ(adjusted, (ui::Utf16Range{2, 3}));
  EXPECT_EQ(client.text_for_range({3, 40}, adjusted, h.window, h.cx.app()), "!");
  EXPECT_EQ(adjusted, (ui::Utf16Range{3, 4}));
  // The ends are swapped to {1, 3}. Unit 1 falls inside the emoji's surrogate pair, so the start
  // moves back to 0 and the whole character is returned.
  EXPECT_EQ(client.text_for_range({3, 1}, adjusted, h.window, h.cx.app()), "😀é");

  // Bytes 4 to 7 hold "é!", which is units 2 to 4. The reversed flag is passed through with the
  // range.
  h.set_selections({range(0, 4, 7, true)});
  EXPECT_EQ(client.selected_text_range(false, h.window, h.cx.app()), (ui::Utf16Selection{{2, 4}, true}));
  EXPECT_EQ(client.marked_text_range(h.window, h.cx.app()), std::nullopt);
  client.replace_and_mark_text_in_range(std::nullopt, "ü", std::nullopt, h.window, h.cx.app());
  EXPECT_EQ(client.marked_text_range(h.window, h.cx.app()), (ui::Utf16Range{2, 3}));
  EXPECT_EQ(h.text(), "😀ü");
}

TEST(TextInputClient, GivenRangesAreClampedAndPutInOrder) {
  struct Case {
    Utf16Range range;
    std::string expected;
  };
  // The text is three units long, so {5, 9} becomes an insertion at the end and {3, 1} replaces
  // the emoji. {2, 2} points between the halves of the emoji and moves in front of it, since
  // splitting it would leave invalid text.
  for (const Case& c : {Case{{5, 9}, "a😀X"}, Case{{3, 1}, "aX"}, Case{{2, 2}, "aX😀"}}) {
    EditorHarness h;
    h.set_text("a😀");
    replace(h, c.range, "X");
    EXPECT_EQ(h.text(), c.expected);
  }
}

}  // namespace

namespace geometry {

using namespace input_test;
namespace state = base::input::state;

TEST(TextInputClient, GeometryFollowsTheLastPaint) {
  FieldHarness h;
  h.set_text("ab\ncd");
  ui::InputHandler& client = *h.window.input_handler();
  // Before the first paint there is no layout to measure, so each query answers with nothing
  // rather than a zero rectangle.
  EXPECT_EQ(client.bounds_for_range({0, 1}, h.window, h.cx.app()), std::nullopt);
  EXPECT_EQ(client.character_index_for_point({115, 75}, h.window, h.cx.app()), std::nullopt);
  EXPECT_EQ(state::range_to_bounds(h.state(), {1, 1}), std::nullopt);

  // Two painted lines, "ab" and "cd", 10 px a character and 20 px a row, in a text area at (100, 50).
  h.paint({.bounds = {{100, 50}, {300, 200}}});
  h.draw_node();  // the client of the new frame carries the element's bounds
  // The handler is fetched again because the one taken before the redraw belongs to the earlier
  // frame.
  ui::InputHandler& painted = *h.window.input_handler();
  // One line high from the start, however far the range reaches.
  EXPECT_EQ(painted.bounds_for_range({1, 4}, h.window, h.cx.app()), (ui::Bounds{{10, 0}, {0, 20}}));
  // The handler's rectangles are relative to the text area, so "ab" starts at x 0. The owner's
  // rectangles below include the area's origin of (100, 50).
  EXPECT_EQ(painted.bounds_for_range({0, 2}, h.window, h.cx.app()), (ui::Bounds{{0, 0}, {20, 20}}));
  // The owner's rectangle reaches from the start's row top to the end's row bottom.
  EXPECT_EQ(state::range_to_bounds(h.state(), {1, 4}), (ui::Bounds{{110, 50}, {0, 40}}));
  EXPECT_EQ(state::range_to_bounds(h.state(), {4, 4}), (ui::Bounds{{110, 70}, {0, 20}}));
  // The point is 15 px right and 25 px down inside the area: second row, which starts at index 3,
  // and second character, giving 4. One at x 99 is left of the area and has no index.
  EXPECT_EQ(painted.character_index_for_point({115, 75}, h.window, h.cx.app()), 4u);
  EXPECT_EQ(painted.character_index_for_point({99, 75}, h.window, h.cx.app()), std::nullopt);
}

}  // namespace geometry
