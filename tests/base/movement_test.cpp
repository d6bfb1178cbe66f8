#include "base/input/movement/movement_commands.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/input/editing/editing_commands.h"
#include "tests/support/input_harness.h"

namespace {

using namespace input_test;
namespace st = base::input::state;

// The commands run straight on an input that was never drawn or focused.
struct Editor : EditorHarness {
  Editor() : EditorHarness(Start::Bare) {}
};
struct Field : FieldHarness {
  Field() : FieldHarness(Start::Bare) {}
};

using EditorState = Editor::State;
using FieldState = Field::State;

TEST(Movement, CharacterStopsCrossTokensAndLineBreakPairsWhole) {
  struct Case {
    const char* text;
    std::optional<ByteRange> token;
    std::size_t offset;
    std::size_t next;
    std::size_t previous;
  };
  const Case cases[] = {
      {"a\r\nb", {}, 1, 3, 0},  // CR LF is one stop
      {"a\r\nb", {}, 3, 4, 1},
      {"a\xC3\xA9"
       "b",
       {},
       1,
       3,
       0},                          // a two-byte letter
      {"e\xCC\x81x", {}, 3, 4, 1},  // a combining mark is a character of its own
      {"a\xF0\x9F\x98\x80"
       "b",
       {},
       1,
       5,
       0},  // an emoji of two UTF-16 units
      {"a\xF0\x9F\x98\x80"
       "b",
       {},
       5,
       6,
       1},
      {"ab@@@cd", ByteRange{2, 5}, 2, 5, 1},  // a token is crossed whole
      {"ab@@@cd", ByteRange{2, 5}, 5, 6, 2},
      {"ab", {}, 2, 2, 1},  // the ends hold
      {"ab", {}, 0, 1, 0},
  };
  for (const Case& c : cases) {
    Editor editor;
    editor.set_text(c.text);
    if (c.token) editor.add_token(c.token->start, c.token->end);
    const EditorState& s = editor.state();
    EXPECT_EQ(st::next_boundary(s, c.offset), c.next) << c.text << " @" << c.offset;
    EXPECT_EQ(st::previous_boundary(s, c.offset), c.previous) << c.text << " @" << c.offset;
  }
  Editor editor;
  editor.set_text("a\r\nb");
  EXPECT_EQ(st::cursor_boundary(editor.state(), 2, rope::Bias::Left), 1u);
  EXPECT_EQ(st::cursor_boundary(editor.state(), 2, rope::Bias::Right), 3u);
}

TEST(Movement, WordStops) {
  struct Case {
    const char* text;
    std::size_t offset;
    std::size_t next_end;
    std::size_t previous_start;
  };
  const Case cases[] = {
      {"foo, bar", 0, 3, 0},
      {"foo, bar", 3, 4, 0},  // the comma is a stop of its own
      {"foo, bar", 4, 8, 3},
      {"foo, bar", 5, 8, 3},
      {"foo, bar", 8, 8, 5},
      {"foo.bar baz", 0, 7, 0},                   // a full stop between letters is inside the word
      {"x\n\n\n\n\n  \n\n\nend more", 1, 14, 0},  // blank lines in between, either way
      {"x\n\n\n\n\n  \n\n\nend more", 11, 14, 0},
      {"  \n  ", 1, 5, 0},  // only whitespace: the ends of the text
      {"caf\xC3\xA9 au", 0, 5, 0},
  };
  for (const Case& c : cases) {
    Editor editor;
    editor.set_text(c.text);
    EXPECT_EQ(st::next_end_of_word_at(editor.state(), c.offset), c.next_end) << c.text << " @" << c.offset;
    EXPECT_EQ(st::previous_start_of_word_at(editor.state(), c.offset), c.previous_start) << c.text << " @" << c.offset;
  }
}

TEST(Movement, WordStopsLeaveTokensWholeAndMaskedInputsHaveNoWords) {
  Editor editor;
  editor.set_text("ab cd ef");
  editor.add_token(1, 4);  // "b c"
  EXPECT_EQ(st::next_end_of_word_at(editor.state(), 0), 4u);
  EXPECT_EQ(st::previous_start_of_word_at(editor.state(), 5), 1u);

  Field field;
  field.set_text("secret words");
  field.update([](FieldState& s, auto&) { s.masked = true; });
  EXPECT_EQ(st::next_end_of_word_at(field.state(), 3), 12u);
  EXPECT_EQ(st::previous_start_of_word_at(field.state(), 9), 0u);
}

TEST(Movement, HorizontalCommands) {
  using H = Editor::Handler;
  struct Case {
    const char* text;
    std::vector<Selection> before;
    std::vector<H> commands;
    std::vector<Selection> after;
    bool propagates;
  };
  const Case cases[] = {
      // A lone caret at an end gives the key back; with another caret the other one moves.
      {"abc", {caret(0, 0)}, {st::move_left<base::input::kind::EditorMode>}, {caret(0, 0)}, true},
      {"abc", {caret(0, 3)}, {st::move_right<base::input::kind::EditorMode>}, {caret(0, 3)}, true},
      {"abc",
       {caret(0, 0), caret(1, 2)},
       {st::move_left<base::input::kind::EditorMode>},
       {caret(0, 0), caret(1, 1)},
       false},
      // A selection collapses to its near end without a further step.
      {"abcdef", {range(0, 1, 4)}, {st::move_left<base::input::kind::EditorMode>}, {caret(0, 1)}, false},
      {"abcdef", {range(0, 1, 4)}, {st::move_right<base::input::kind::EditorMode>}, {caret(0, 4)}, false},
      // Word motion counts from the head, also for a selection.
      {"one two three",
       {range(0, 4, 7)},
       {st::move_to_previous_word<base::input::kind::EditorMode>},
       {caret(0, 4)},
       false},
      {"one two three",
       {range(0, 4, 7, true)},
       {st::move_to_previous_word<base::input::kind::EditorMode>},
       {caret(0, 0)},
       false},
      {"one two three",
       {range(0, 4, 7, true)},
       {st::move_to_next_word<base::input::kind::EditorMode>},
       {caret(0, 7)},
       false},
      // Extending left reverses; shrinking back to nothing keeps the direction.
      {"abc", {caret(0, 3)}, {st::select_left<base::input::kind::EditorMode>}, {range(0, 2, 3, true)}, false},
      {"abc",
       {caret(0, 3)},
       {st::select_left<base::input::kind::EditorMode>, st::select_right<base::input::kind::EditorMode>},
       {range(0, 3, 3, true)},
       false},
      {"one two", {caret(0, 0)}, {st::select_to_next_word_end<base::input::kind::EditorMode>}, {range(0, 0, 3)}, false},
      {"one two",
       {caret(0, 7)},
       {st::select_to_previous_word_start<base::input::kind::EditorMode>},
       {range(0, 4, 7, true)},
       false},
      // Line motion without a laid-out wrap goes by buffer lines; two carets on one line merge.
      {"abc def", {caret(0, 2), caret(1, 5)}, {st::move_home<base::input::kind::EditorMode>}, {caret(0, 0)}, false},
      {"ab\ncd",
       {caret(0, 0), caret(1, 3)},
       {st::move_end<base::input::kind::EditorMode>},
       {caret(0, 2), caret(1, 5)},
       false},
      {"ab\ncd",
       {caret(0, 4)},
       {st::select_to_start_of_line<base::input::kind::EditorMode>},
       {range(0, 3, 4, true)},
       false},
      {"ab\ncd", {caret(0, 0)}, {st::select_to_end<base::input::kind::EditorMode>}, {range(0, 0, 5)}, false},
      {"ab\ncd", {caret(0, 4), caret(1, 1)}, {st::move_to_start<base::input::kind::EditorMode>}, {caret(0, 0)}, false},
      {"ab\ncd",
       {range(0, 1, 4, true)},
       {st::select_all<base::input::kind::EditorMode>},
       {range(0, 0, 5, true)},
       false},
  };
  for (const Case& c : cases) {
    Editor editor;
    editor.set_text(c.text);
    editor.set_selections(c.before);
    bool propagated = false;
    for (H command : c.commands) propagated = editor.run(command);
    EXPECT_EQ(editor.selections(), c.after) << c.text << " " << c.before.front().start;
    EXPECT_EQ(propagated, c.propagates) << c.text;
  }
}

TEST(Movement, OneLineFieldTakesLineMotionToTheEndsOfItsText) {
  using M = base::input::kind::InputMode;
  Field field;
  field.set_text("ab\ncd");
  field.set_selections({caret(0, 4)});
  field.run(st::move_home<M>);
  EXPECT_EQ(field.selections(), std::vector{caret(0, 0)});
  field.run(st::move_end<M>);
  EXPECT_EQ(field.selections(), std::vector{caret(0, 5)});
  EXPECT_TRUE(field.state().cursor_affinity);
  field.set_selections({caret(0, 4)});
  field.run(st::select_to_start_of_line<M>);
  EXPECT_EQ(field.selections(), std::vector{range(0, 0, 4, true)});
}

TEST(Movement, ExtendingAndMovingNeverStopInsideATokens) {
  using M = base::input::kind::EditorMode;
  Editor editor;
  editor.set_text("ab@@@cd");
  editor.add_token(2, 5);
  editor.set_selections({caret(0, 2)});
  editor.run(st::select_right<M>);
  EXPECT_EQ(editor.selections(), std::vector{range(0, 2, 5)});
  editor.set_selections({caret(0, 6)});
  editor.run_all({st::select_left<M>, st::select_left<M>});
  EXPECT_EQ(editor.selections(), std::vector{range(0, 2, 6, true)});
  editor.update([](EditorState& s, auto& c) { st::move_to_with_affinity(s, 3, false, c); });
  EXPECT_EQ(editor.selections().front().head(), 2u);
}

TEST(Movement, HomeAndEndGoByDisplayRowsOfWrappedLines) {
  using M = base::input::kind::EditorMode;
  Editor editor;
  editor.set_text("aaaa bbbb cccc dddd");  // rows "aaaa bbbb " and "cccc dddd"
  editor.paint({.wrap_width = 100});
  editor.set_selections({caret(0, 12)});
  editor.run(st::move_home<M>);
  EXPECT_EQ(editor.carets(), std::vector<std::size_t>{10});
  editor.run(st::move_home<M>);  // a second press goes on to the line's start
  EXPECT_EQ(editor.carets(), std::vector<std::size_t>{0});

  editor.set_selections({caret(0, 2)});
  editor.run(st::move_end<M>);  // the end of the upper row, shown on that row
  EXPECT_EQ(editor.carets(), std::vector<std::size_t>{10});
  EXPECT_TRUE(editor.state().cursor_affinity);
  editor.run(st::move_down<M>);  // aims at the x of that row's end
  EXPECT_EQ(editor.carets(), std::vector<std::size_t>{19});
  editor.run(st::move_end<M>);  // at a row's end already: the line's end
  EXPECT_EQ(editor.carets(), std::vector<std::size_t>{19});
}

TEST(Movement, VerticalMotionKeepsItsColumnAcrossShortLines) {
  using M = base::input::kind::EditorMode;
  Editor editor;
  editor.set_text("long line here\nab\nanother long");  // lines start at 0, 15 and 18
  editor.paint();
  editor.set_selections({caret(0, 10)});
  editor.run(st::move_down<M>);
  EXPECT_EQ(editor.carets(), std::vector<std::size_t>{17});  // the end of the short line
  editor.run(st::move_down<M>);
  EXPECT_EQ(editor.carets(), std::vector<std::size_t>{28});  // back at x 100

  struct Case {
    std::vector<Selection> before;
    Editor::Handler command;
    std::vector<Selection> after;
  };
  const Case cases[] = {
      {{caret(0, 3)}, st::move_up<M>, {caret(0, 3)}},             // the first row holds the caret
      {{range(0, 16, 20)}, st::move_up<M>, {caret(0, 1)}},        // up from a selection's start
      {{range(0, 1, 16)}, st::move_down<M>, {caret(0, 19)}},      // down from its end
      {{caret(0, 3)}, st::select_up<M>, {range(0, 0, 3, true)}},  // from the first row to the text's start
      {{caret(0, 20)}, st::select_down<M>, {range(0, 20, 30)}},   // from the last row to its end
      {{caret(0, 3), caret(1, 16)}, st::move_down<M>, {caret(0, 17), caret(1, 19)}},
  };
  for (const Case& c : cases) {
    editor.set_selections(c.before);
    editor.run(c.command);
    std::vector<Selection> after = editor.selections();
    for (Selection& s : after) s.preferred_column.reset();
    EXPECT_EQ(after, c.after) << c.before.front().start;
  }
}

// A line break entered since the last frame moves the rows below it at once: vertical motion counts the rows of
// the current text and measures no x on a line whose text changed.
TEST(Movement, VerticalMotionBeforeTheNextFrameCountsTheRowsOfTheCurrentText) {
  using M = base::input::kind::EditorMode;
  Editor editor;
  editor.set_text("abcdefghij\nxy", 3);  // rows "abcdefgh", "ij" and "xy"
  editor.paint({.wrap_width = 80});
  editor.run([](EditorState& s, ui::Window& w, auto& c) { st::detail::enter(s, false, false, w, c); });
  ASSERT_EQ(editor.text(), "abc\ndefghij\nxy");
  editor.run(st::move_down<M>);
  EXPECT_EQ(editor.carets(), std::vector<std::size_t>{12});  // the start of "xy", not inside "defghij"
  editor.run(st::move_up<M>);
  editor.run(st::move_up<M>);
  EXPECT_EQ(editor.carets(), std::vector<std::size_t>{0});
}

TEST(Movement, PageMotionMovesByWholeLinesOfTheView) {
  using M = base::input::kind::EditorMode;
  std::string text;
  for (int i = 0; i < 40; ++i) text += "x\n";  // line i starts at 2 i
  struct Case {
    std::optional<float> view_height;  // none: never painted
    std::size_t from;
    Editor::Handler command;
    std::size_t to;
  };
  const Case cases[] = {
      {std::nullopt, 0, st::move_page_down<M>, 0}, {300.0f, 0, st::move_page_down<M>, 30},  // 15 rows of 20 px
      {310.0f, 0, st::move_page_down<M>, 30},      {300.0f, 60, st::move_page_up<M>, 30},
      {300.0f, 70, st::move_page_down<M>, 80},  // clamped to the last row
  };
  for (const Case& c : cases) {
    Editor editor;
    editor.set_text(text);
    if (c.view_height) editor.paint({.bounds = {{0, 0}, {400, *c.view_height}}});
    editor.set_selections({caret(0, c.from)});
    editor.run(c.command);
    EXPECT_EQ(editor.carets(), std::vector<std::size_t>{c.to}) << c.from;
  }
}

// Runs `command` on `text` painted `view_height` high, scrolled to `scroll_y`, with one caret at `from`.
void run_in_view(Editor& editor, const std::string& text, float view_height, float scroll_y, std::size_t from,
                 Editor::Handler command) {
  editor.set_text(text);
  editor.paint({.bounds = {{0, 0}, {400, view_height}}});
  editor.update([&](EditorState& s, auto&) { s.scroll_handle.set_offset({0, scroll_y}); });
  editor.set_selections({caret(0, from)});
  editor.run(command);
}

// The view goes along with a page motion from the first press on: the caret keeps its place on the screen.
TEST(Movement, PageMotionScrollsTheViewByThePage) {
  using M = base::input::kind::EditorMode;
  std::string text;
  for (int i = 0; i < 100; ++i) text += "x\n";  // line i starts at 2 i; 101 rows of 20 px
  struct Case {
    float view_height;
    float scroll_y;
    std::size_t from;
    Editor::Handler command;
    std::size_t to;
    float requested_y;
  };
  const Case cases[] = {
      {300, 0, 0, st::move_page_down<M>, 30, -300},          // 15 rows: the caret stays on the view's top row
      {300, 0, 10, st::move_page_down<M>, 40, -300},         // and on the view's sixth row
      {300, -300, 30, st::move_page_down<M>, 60, -600},      // a second press goes on by a page
      {300, -300, 40, st::move_page_up<M>, 10, 0},           // up by a page
      {300, -1700, 180, st::move_page_down<M>, 200, -1720},  // the view stops at the end of the content
      {600, 0, 0, st::move_page_down<M>, 60, -560},          // 30 rows: the caret keeps its margin of three rows
      {300, 0, 0, st::select_page_down<M>, 30, -300},
  };
  for (const Case& c : cases) {
    Editor editor;
    run_in_view(editor, text, c.view_height, c.scroll_y, c.from, c.command);
    EXPECT_EQ(editor.state().selections.active().head(), c.to) << c.from;
    const auto& pending = editor.state().pending_scroll_offset;
    ASSERT_TRUE(pending.has_value()) << c.from;
    EXPECT_EQ(pending->y, c.requested_y) << c.view_height << " " << c.from;
  }
}

TEST(Movement, ScrollingKeepsAMarginAroundTheCaret) {
  using M = base::input::kind::EditorMode;
  std::string text;
  for (int i = 0; i < 40; ++i) text += "x\n";
  struct Case {
    float view_height;
    float scroll_y;
    std::size_t from;
    Editor::Handler command;
    std::optional<float> requested_y;
  };
  const Case cases[] = {
      {600, 0, 58, st::move_down<M>, -60.0f},     // 30 rows: two rows below the caret's row stay in view
      {200, 0, 18, st::move_down<M>, -20.0f},     // 10 rows: only the caret's row
      {200, 0, 2, st::move_down<M>, 0.0f},        // in view already
      {200, -400, 0, st::move_down<M>, -400.0f},  // moving down never scrolls the view up
      {200, -400, 2, st::move_up<M>, 0.0f},       // moving up does
  };
  for (const Case& c : cases) {
    Editor editor;
    run_in_view(editor, text, c.view_height, c.scroll_y, c.from, c.command);
    const auto& pending = editor.state().pending_scroll_offset;
    ASSERT_TRUE(pending.has_value()) << c.from;
    EXPECT_EQ(pending->y, *c.requested_y) << c.view_height << " " << c.from;
    EXPECT_EQ(pending->x, 0.0f);
  }

  Editor editor;  // select all does not scroll
  editor.set_text(text);
  editor.paint();
  editor.run(st::select_all<M>);
  EXPECT_FALSE(editor.state().pending_scroll_offset.has_value());
}

TEST(Movement, ScrollOffsetsAreClampedToTheContent) {
  Editor editor;
  editor.set_text("x\nx\nx\nx\nx\nx\nx\nx\nx\nx\nx\nx\nx\nx\n");  // 15 rows, 300 px in a view of 200
  editor.paint();
  const std::pair<ui::Point, ui::Point> cases[] = {
      {{50, -50}, {0, -50}}, {{-30, -500}, {0, -100}},  // the content is no wider than the view
  };
  for (const auto& [asked, applied] : cases) {
    editor.update([&](EditorState& s, auto& c) { st::update_scroll_offset(s, asked, c); });
    EXPECT_EQ(editor.state().scroll_handle.offset(), applied);
  }
}

TEST(Movement, ANewWidthRewrapsAtTheLastFramesWrapWidth) {
  Editor editor;
  editor.set_text("aaaa bbbb cccc dddd");
  editor.paint({.wrap_width = 100});
  const auto rows = [&] { return editor.state().display_map.wrapper().row_count(); };
  ASSERT_EQ(rows(), 2u);
  const auto set_bounds = [&](float width, std::optional<float> wrap_width, bool soft_wrap) {
    editor.update([&](EditorState& s, auto& c) {
      s.last_layout->wrap_width = wrap_width;
      s.soft_wrap = soft_wrap;
      st::set_input_bounds(s, ui::Bounds{{0, 0}, {width, 200}}, editor.measurement, c);
    });
  };
  set_bounds(400, 50.0f, true);  // the same width: nothing is re-wrapped
  EXPECT_EQ(rows(), 2u);
  set_bounds(300, 50.0f, true);
  EXPECT_EQ(rows(), 4u);
  set_bounds(200, 50.0f, false);  // without soft wrap a line is one row
  EXPECT_EQ(rows(), 1u);
  EXPECT_EQ(editor.state().input_bounds.size.width, 200.0f);
}

TEST(Movement, CaretsAboveAndBelowKeepAStraightColumn) {
  using M = base::input::kind::EditorMode;
  Editor editor;
  editor.set_text("abcdef\nab\nabcdef");  // lines start at 0, 7 and 10
  editor.paint();
  editor.set_selections({caret(0, 5)});
  editor.run(st::add_cursor_above<M>);  // no row above
  EXPECT_EQ(editor.carets(), std::vector<std::size_t>{5});
  editor.run(st::add_cursor_below<M>);
  EXPECT_EQ(editor.carets(), (std::vector<std::size_t>{5, 9}));
  editor.run(st::add_cursor_below<M>);  // 9 holds a caret already; the new one keeps x 50
  EXPECT_EQ(editor.carets(), (std::vector<std::size_t>{5, 9, 15}));
  EXPECT_EQ(editor.selections()[2].id, 2u);
}

TEST(Movement, ColumnarSelectionSpansEveryDisplayRowOfTheBox) {
  Editor editor;
  editor.set_text("abcdef\nab\nabcdef");
  editor.paint();
  editor.set_selections({caret(0, 0)});
  // Dragged from the bottom right to the top left: one forward selection per row, the top one active.
  editor.update([](EditorState& s, auto& c) { st::build_columnar_selection(s, 16, 0, 3, 0, c); });
  EXPECT_EQ(editor.selections(), (std::vector{range(1, 3, 6), range(2, 9, 9), range(3, 13, 16)}));
  // Columns past a short row's end widen the box.
  editor.update([](EditorState& s, auto& c) { st::build_columnar_selection(s, 8, 3, 1, 0, c); });
  EXPECT_EQ(editor.selections(), (std::vector{range(4, 1, 4), range(5, 8, 9)}));
}

TEST(Movement, StepsIntoFoldedLinesCrossTheFold) {
  using M = base::input::kind::EditorMode;
  Editor editor;
  editor.set_text("l0\nl1\nl2\nl3\nl4\nl5");  // lines start at 0, 3, 6, 9, 12, 15
  editor.paint();
  editor.fold(1, 4);  // hides l2 and l3
  editor.set_selections({caret(0, 5)});
  editor.run(st::move_right<M>);
  EXPECT_EQ(editor.carets(), std::vector<std::size_t>{12});
  editor.run(st::move_left<M>);
  EXPECT_EQ(editor.carets(), std::vector<std::size_t>{5});
  editor.run(st::move_down<M>);  // the next display row is l4
  EXPECT_EQ(editor.carets(), std::vector<std::size_t>{14});
}

}  // namespace
