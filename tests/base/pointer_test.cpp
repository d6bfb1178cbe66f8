#include "base/input/pointer/pointer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "base/input/editor/display_map/line_measurer.h"
#include "lib/unicode/grapheme.h"
#include "tests/support/input_harness.h"

namespace base::input::state {
namespace {

using namespace std::chrono_literals;

// A document editor over three lines whose last frame laid out every line as one row of 10 px glyphs, with the
// text area at the window's origin, 300 × 40 px over 1000 px of content.
struct Fixture : input_test::EditorHarness {
  Fixture() : input_test::EditorHarness(input_test::Start::Bare) {
    set_text("alpha beta\ngamma delta\nepsilon");
    paint({.bounds = {{0, 0}, {300, 40}}, .content = ui::Size{300, 1000}});
    focus();
  }

  void press(ui::Point at, int clicks = 1, ui::Modifiers mods = {}, ui::MouseButton button = ui::MouseButton::Left) {
    update([&](Editor& e, Editor::Cx& c) {
      on_mouse_down(e, ui::MouseDownEvent{button, at, mods, clicks}, window, c);
    });
  }
  void release(ui::Point at, ui::MouseButton button = ui::MouseButton::Left) {
    update([&](Editor& e, Editor::Cx& c) { on_mouse_up(e, ui::MouseUpEvent{button, at, {}, 1}, window, c); });
  }
  void drag(ui::Point at) {
    update([&](Editor& e, Editor::Cx& c) { on_drag_move(e, at, window, c); });
  }
  void click(ui::Point at, int clicks = 1, ui::Modifiers mods = {}) {
    press(at, clicks, mods);
    release(at);
  }
  std::pair<std::size_t, std::size_t> active() {
    const cursor::Selection& s = state().selections.active();
    return {s.start, s.end};
  }
};

std::pair<std::size_t, std::size_t> span(std::size_t start, std::size_t end) { return {start, end}; }
ui::Modifiers shift() { return {.shift = true}; }
ui::Modifiers alt() { return {.alt = true}; }

TEST(Pointer, ClickResolvesThePointThroughTheLastLayout) {
  Fixture f;
  struct Case {
    const char* what;
    ui::Point at;
    std::size_t offset;
  };
  const Case cases[] = {
      {"inside the first line", {32, 5}, 3},           {"second line", {12, 25}, 12},
      {"right of a line's end", {290, 5}, 10},         {"above the first laid-out line", {40, -30}, 0},
      {"below the last line: its end", {40, 500}, 30},
  };
  for (const Case& c : cases) {
    f.click(c.at);
    EXPECT_EQ(f.active(), std::make_pair(c.offset, c.offset)) << c.what;
    EXPECT_FALSE(f.state().selecting) << c.what;
  }
}

// Proportional text as the wrapper measures it: 'i' 4 px, 'W' 16 px, every other character 10 px.
class ProportionalMeasurement : public display_map::text_wrapper::TextMeasurement {
 public:
  std::unique_ptr<display_map::text_wrapper::LineMeasurer> line_measurer(const ui::Font&, float) override {
    return std::make_unique<Measurer>();
  }

 private:
  struct Measurer : display_map::text_wrapper::LineMeasurer {
    float width(std::string_view text) override {
      float width = 0;
      for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) width += c == 'i' ? 4.0f : c == 'W' ? 16.0f : 10.0f;
      }
      return width;
    }
    float styled_width(std::string_view text, std::span<const display_map::text_wrapper::FontPiece>) override {
      return width(text);
    }
    std::vector<display_map::text_wrapper::WrapBoundary> wrap_line(
        std::span<const display_map::text_wrapper::WrapFragment>, float) override {
      return {};
    }
  };
};

// After an edit that no frame has drawn yet, the pointer reads the rows and the characters of the current text:
// a line added or joined above moves the rows, a changed line is measured anew in proportional text, and an offset
// never falls inside a character.
TEST(Pointer, PointerAfterAnEditBeforeTheNextFrameReadsTheCurrentText) {
  struct Case {
    const char* what;
    input_test::RangeEdit edit;
    ui::Point at;
    int clicks;
    std::pair<std::size_t, std::size_t> selected;
  };
  const Case cases[] = {
      {"a line added above", {{0, 0}, "new\n"}, {12, 25}, 1, span(5, 5)},
      {"a line joined above", {{10, 11}, ""}, {12, 25}, 1, span(23, 23)},
      {"a changed line, two bytes a character", {{0, 0}, "\u00e9\u00e9"}, {32, 5}, 1, span(5, 5)},
      {"right of a changed line's end", {{16, 22}, "\u00e9"}, {290, 25}, 1, span(18, 18)},
      {"below the rows of a shorter text", {{10, 30}, ""}, {40, 300}, 1, span(10, 10)},
      {"a double click selects the current word", {{0, 0}, "one two\n"}, {72, 25}, 2, span(14, 18)},
      // Eight narrow letters end at 32 px, the wide ones at 48, 64, 80 and 96 px.
      {"inside a wide letter of a changed line", {{0, 10}, "iiiiiiiiWWWW"}, {54, 5}, 1, span(9, 9)},
      {"past a wide letter's middle", {{0, 10}, "iiiiiiiiWWWW"}, {58, 5}, 1, span(10, 10)},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.update(
        [](Editor& e, Editor::Cx&) { e.display_map.set_measurement(std::make_shared<ProportionalMeasurement>()); });
    f.batch({c.edit});  // no paint after it
    f.click(c.at, c.clicks);
    EXPECT_EQ(f.active(), c.selected) << c.what;
  }
}

// The one-line field edited since its last frame is measured as it is now shown, in proportional text too.
TEST(Pointer, FieldClickAfterAnEditBeforeTheNextFrameMeasuresTheCurrentText) {
  using Field = input_test::FieldHarness::State;
  input_test::FieldHarness f(input_test::Start::Bare);
  f.set_text("alpha");
  f.paint({.bounds = {{0, 0}, {300, 20}}});
  f.focus();
  f.update([](Field& s, Field::Cx&) { s.display_map.set_measurement(std::make_shared<ProportionalMeasurement>()); });
  f.batch({{{0, 5}, "iiiiiiiiWWWW"}});  // no paint after it
  f.update([&](Field& s, Field::Cx& c) {
    on_mouse_down(s, ui::MouseDownEvent{ui::MouseButton::Left, {54, 5}, {}, 1}, f.window, c);
  });
  EXPECT_EQ(f.state().selections.active().start, 9u);
}

TEST(Pointer, DoubleAndTripleClickSelectWordAndLineAndDragNeverShrinksTheWord) {
  Fixture f;
  f.click({72, 25}, 2);  // "delta"
  EXPECT_EQ(f.active(), span(17, 22));

  f.press({72, 25}, 2);
  f.drag({22, 25});  // back into "gamma": the word stays selected
  EXPECT_EQ(f.active(), span(13, 22));
  f.drag({70, 25});
  EXPECT_EQ(f.active(), span(17, 22));
  f.release({70, 25});
  EXPECT_FALSE(f.state().anchor_selection.has_value()) << "the word anchor ends with the release";

  f.click({22, 25}, 3);
  EXPECT_EQ(f.active(), span(11, 22));
}

struct WordCase {
  const char* what;
  std::string_view text;
  std::string_view clicked;   // the first grapheme of the text that starts with these bytes
  std::string_view selected;  // the first stretch of the text equal to these bytes
  bool right_half = false;    // pressed in the clicked grapheme's right half, nearer the caret after it
};

// A double click and a long press on the clicked grapheme, each in an editor of its own, select `selected` (a long
// press on spaces places a caret instead).
void expect_word_selected(const WordCase& c) {
  // Every grapheme is one glyph 10 px wide: press 3 px (or 7 px, in its right half) into the clicked one.
  const std::size_t at = c.text.find(c.clicked);
  ASSERT_NE(at, std::string_view::npos) << c.what;
  float x = c.right_half ? 7 : 3;
  for (const unicode::Segment g : unicode::Graphemes(c.text)) {
    if (g.start < at) x += input_test::ADVANCE;
  }
  const std::size_t start = c.text.find(c.selected);
  ASSERT_NE(start, std::string_view::npos) << c.what;
  const bool blank = c.selected.find_first_not_of(' ') == std::string_view::npos;
  for (const bool long_press : {false, true}) {
    if (long_press && blank) continue;
    Fixture f;
    f.set_text(c.text, 0);
    f.paint({.bounds = {{0, 0}, {300, 40}}, .content = ui::Size{300, 1000}});
    if (long_press) {
      f.update([&](Editor& e, Editor::Cx& cx) {
        on_long_press(e, ui::LongPressEvent{{x, 5}, {x, 5}, ui::GesturePhase::Began}, f.window, cx);
      });
    } else {
      f.click({x, 5}, 2);
    }
    EXPECT_EQ(f.active(), span(start, start + c.selected.size())) << c.what << (long_press ? " (long press)" : "");
  }
}

// A double click selects the whole word under it in every script: its letters with the marks that combine with
// them (an accent, a vowel sign, a shadda) and the invisible format characters inside it (a zero-width non-joiner or
// joiner, a soft hyphen), digits of any script, "_". An ideograph, punctuation and a mark on anything but a letter
// stand apart from the word, and so does a format character at its edge; a run of spaces is a run of its own.
TEST(Pointer, DoubleClickSelectsAWholeWordInEveryScript) {
  const WordCase cases[] = {
      {"Hebrew", "\u05D0\u05DE\u05E8 \u05E9\u05DC\u05D5\u05DD \u05DC\u05DB\u05DD", "\u05DC",
       "\u05E9\u05DC\u05D5\u05DD"},
      {"Arabic before its comma", "\u0645\u0631\u062D\u0628\u0627\u060C \u0639\u0627\u0644\u0645", "\u062D",
       "\u0645\u0631\u062D\u0628\u0627"},
      {"Arabic with harakat and a shadda", "\u0642\u0627\u0644 \u0645\u064F\u062D\u064E\u0645\u0651\u064E\u062F\u064C",
       "\u062D", "\u0645\u064F\u062D\u064E\u0645\u0651\u064E\u062F\u064C"},
      {"Greek", "\u03BA\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1 \u03BA\u03CC\u03C3\u03BC\u03B5", "\u03BB",
       "\u03BA\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1"},
      {"Devanagari with vowel signs and a virama", "\u0939\u093F\u0928\u094D\u0926\u0940 \u092D\u093E\u0937\u093E",
       "\u0928", "\u0939\u093F\u0928\u094D\u0926\u0940"},
      {"Latin with combining accents", "un re\u0301sume\u0301 court", "s", "re\u0301sume\u0301"},
      {"Latin with a combining arrow", "v\u20D7x = 0", "x", "v\u20D7x"},
      {"Arabic-Indic digits", "\u0633\u0646\u0629 \u0662\u0660\u0662\u0666", "\u0660", "\u0662\u0660\u0662\u0666"},
      {"Devanagari digits after letters", "ab\u0967\u0968\u0969.", "\u0968", "ab\u0967\u0968\u0969"},
      {"an underscore", "snake_case x", "_", "snake_case"},
      {"an ideograph alone", "\u4E2D\u6587\u5B57", "\u6587", "\u6587"},
      {"a maqaf between Hebrew words", "\u05D1\u05D9\u05EA\u05BE\u05E1\u05E4\u05E8", "\u05BE", "\u05BE"},
      {"the word after a maqaf", "\u05D1\u05D9\u05EA\u05BE\u05E1\u05E4\u05E8", "\u05E4", "\u05E1\u05E4\u05E8"},
      {"a comma after Hebrew", "\u05E9\u05DC\u05D5\u05DD, \u05E2\u05D5\u05DC\u05DD", ",", ","},
      {"two spaces between Hebrew words", "\u05E9\u05DC\u05D5\u05DD  \u05E2\u05D5\u05DC\u05DD", " ", "  "},
      {"a word after an emoji's variation selector", "\u2764\uFE0Fword", "o", "word"},
      {"Persian with a zero-width non-joiner",
       "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645 \u0628\u0631\u0648\u0645", "\u062E",
       "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645"},
      {"Persian, on its first letter", "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645 \u0628\u0631\u0648\u0645",
       "\u0645", "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645"},
      {"a soft hyphen", "Silben\u00ADtrennung hier", "t", "Silben\u00ADtrennung"},
      {"a zero-width joiner between letters", "\u0DC1\u0DCA\u200D\u0DBB\u0DD3 \u0DBD\u0D82\u0D9A\u0DCF", "\u0DBB",
       "\u0DC1\u0DCA\u200D\u0DBB\u0DD3"},
      {"a soft hyphen at a word's end", "ab\u00AD cd", "a", "ab"},
      {"a direction mark at a word's start", "ab \u200Ecd", "c", "cd"},
      {"a zero-width space between words", "ab\u200Bcd", "c", "cd"},
      {"a word's last letter, on its right half", "word next", "d", "word", true},
      {"a word's last letter before the line's end, on its right half", "one word\nnext", "d", "word", true},
      {"an apostrophe inside a word", "I don't know", "d", "don't"},
      {"an apostrophe inside a word, clicked", "I don't know", "'", "don't"},
      {"a right single quote inside a word", "we can\u2019t go", "n\u2019", "can\u2019t"},
      {"a possessive", "the writer's pen", "w", "writer's"},
      {"a decimal point", "pi is 3.14 or so", "3", "3.14"},
      {"a thousands separator", "about 1,000 words", "1", "1,000"},
      {"thousands separators, clicked after the last", "1,000,000 words", "00 ", "1,000,000"},
      {"inner full stops of an abbreviation", "the U.S.A. team", "S", "U.S.A"},
      {"straight quotes at a word's edges", "say 'quoted' now", "q", "quoted"},
      {"curly quotes at a word's edges", "say \u2018quoted\u2019 now", "q", "quoted"},
      {"an apostrophe at a word's end", "the writers\u2019 room", "w", "writers"},
      {"an apostrophe at a number's start", "the '90s", "9", "90s"},
      {"a full stop at a word's end", "the end. Next", "nd.", "end"},
      {"a full stop at a number's end", "it cost 3. Then", "3", "3"},
      {"a hyphen", "a well-known fact", "w", "well"},
      {"a dash", "yes\u2014no", "y", "yes"},
      {"a comma between letters", "one,two", "o", "one"},
      {"a full stop between a digit and a letter", "version 2.x", "2", "2"},
      {"two apostrophes", "don''t", "d", "don"},
  };
  for (const WordCase& c : cases) expect_word_selected(c);
}

// A double click never takes part of a character drawn as one: an emoji with its skin tone or variation selector, a
// flag, a family joined by zero-width joiners.
TEST(Pointer, DoubleClickSelectsWholeGraphemes) {
  const WordCase cases[] = {
      {"an emoji with a skin tone", "\U0001F44D\U0001F3FD ok", "\U0001F44D", "\U0001F44D\U0001F3FD"},
      {"an emoji with a variation selector", "\u2764\uFE0F ok", "\u2764", "\u2764\uFE0F"},
      {"a flag", "\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7", "\U0001F1E9", "\U0001F1E9\U0001F1EA"},
      {"the flag after a flag", "\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7", "\U0001F1EB", "\U0001F1EB\U0001F1F7"},
      {"a family", "\U0001F468\u200D\U0001F469\u200D\U0001F467 ok", "\U0001F468",
       "\U0001F468\u200D\U0001F469\u200D\U0001F467"},
      {"an emoji with a skin tone, on its right half", "\U0001F44D\U0001F3FD ok", "\U0001F44D", "\U0001F44D\U0001F3FD",
       true},
      {"an emoji with a variation selector, on its right half", "\u2764\uFE0F ok", "\u2764", "\u2764\uFE0F", true},
      {"a flag at the line's end, on its right half", "ab \U0001F1E9\U0001F1EA\nnext", "\U0001F1E9",
       "\U0001F1E9\U0001F1EA", true},
  };
  for (const WordCase& c : cases) expect_word_selected(c);
}

TEST(Pointer, ShiftClickExtendsAndAltClickAddsACaret) {
  Fixture f;
  f.click({20, 5});
  f.click({30, 25}, 1, shift());
  EXPECT_EQ(f.active(), span(2, 14));

  f.click({10, 45}, 1, alt());
  ASSERT_EQ(f.state().selections.size(), 2u);
  EXPECT_EQ(f.state().selections.all()[1].start, 24u);
  EXPECT_EQ(f.active(), span(2, 14)) << "the active selection stays first";
}

TEST(Pointer, RightPressOutsideTheSelectionMovesTheCaretAndInsideKeepsIt) {
  Fixture f;
  f.click({72, 25}, 2);
  f.press({80, 25}, 1, {}, ui::MouseButton::Right);
  EXPECT_EQ(f.active(), span(17, 22));
  f.release({80, 25}, ui::MouseButton::Right);
  f.press({20, 5}, 1, {}, ui::MouseButton::Right);
  EXPECT_EQ(f.active(), span(2, 2));
  EXPECT_TRUE(f.state().pending_right_click.has_value());
  f.release({20, 5}, ui::MouseButton::Right);
  EXPECT_FALSE(f.state().pending_right_click.has_value());
}

// A selection the pointer makes becomes the primary selection when the button is released, over the input or
// anywhere else in the window; a click that selects nothing leaves it.
TEST(Pointer, ThePointersSelectionBecomesThePrimarySelectionOnRelease) {
  Fixture f;
  const auto primary = [&] { return f.cx.clipboard().read_primary(); };
  f.click({72, 25}, 2);
  EXPECT_EQ(primary(), "delta");
  f.click({20, 5});
  EXPECT_EQ(primary(), "delta");
  f.press({20, 5});
  f.drag({30, 25});
  EXPECT_EQ(primary(), "delta") << "only the release publishes";
  f.update([](Editor& e, Editor::Cx& cx) { on_window_mouse_up(e, cx); });  // released outside the input
  EXPECT_EQ(primary(), "pha beta\ngam");
  f.click({22, 25}, 3);
  EXPECT_EQ(primary(), "gamma delta");
  f.click({20, 5});
  f.click({30, 25}, 1, shift());
  EXPECT_EQ(primary(), "pha beta\ngam");
}

// A middle click inserts the primary selection where the pointer is, as one paste, and leaves the primary
// selection as it was; without one, or in an input that takes no edits, it changes nothing.
TEST(Pointer, AMiddleClickPastesThePrimarySelectionAtThePointer) {
  const auto middle = [](Fixture& f, ui::Point at) {
    f.press(at, 1, {}, ui::MouseButton::Middle);
    f.update([](Editor& e, Editor::Cx& cx) { on_window_mouse_up(e, cx); });
  };
  Fixture f;
  f.cx.clipboard().write_primary("XY");
  f.set_selections({input_test::range(0, 17, 22)});
  middle(f, {12, 25});
  EXPECT_EQ(f.text(), "alpha beta\ngXYamma delta\nepsilon");
  EXPECT_EQ(f.active(), span(14, 14));
  EXPECT_EQ(f.cx.clipboard().read_primary(), "XY");
  EXPECT_EQ(f.changes(), 1u);
  f.undo();
  EXPECT_EQ(f.text(), "alpha beta\ngamma delta\nepsilon");

  Fixture locked;
  locked.cx.clipboard().write_primary("XY");
  locked.update([](Editor& e, Editor::Cx&) { e.read_only = true; });
  middle(locked, {12, 25});
  Fixture empty;
  middle(empty, {12, 25});
  for (Fixture* g : {&locked, &empty}) {
    EXPECT_EQ(g->text(), "alpha beta\ngamma delta\nepsilon");
    EXPECT_EQ(g->changes(), 0u);
    EXPECT_EQ(g->count(InputEvent::PasteNonText{}), 0u);
  }
}

TEST(Pointer, DragPastTheBottomEdgeAutoScrollsUntilTheRelease) {
  Fixture f;
  f.press({2, 5});
  f.drag({2, 39});  // 15 px past the bottom zone's inner line at 24
  EXPECT_EQ(f.active(), span(0, 11));
  const float step = -(12 + 52 * 15 / 96.0f);
  EXPECT_FLOAT_EQ(*f.state().auto_scroll.delta(), step);
  EXPECT_EQ(f.state().scroll_handle.offset().y, 0) << "the first step comes one tick later";

  f.cx.advance_clock(16ms);
  EXPECT_FLOAT_EQ(f.state().scroll_handle.offset().y, step);
  f.cx.advance_clock(16ms);
  EXPECT_FLOAT_EQ(f.state().scroll_handle.offset().y, 2 * step);

  f.drag({5, 20});  // between the zones: the scrolling stops, the drag goes on
  f.cx.advance_clock(48ms);
  EXPECT_FLOAT_EQ(f.state().scroll_handle.offset().y, 2 * step);

  f.drag({5, 39});
  f.update([](Editor& e, Editor::Cx& cx) { on_window_mouse_up(e, cx); });  // released outside the input
  f.cx.advance_clock(48ms);
  EXPECT_FLOAT_EQ(f.state().scroll_handle.offset().y, 2 * step);
  EXPECT_FALSE(f.state().selecting);
  const auto selected = f.active();
  f.drag({5, 5});
  EXPECT_EQ(f.active(), selected) << "the selection no longer follows the pointer";
}

TEST(Pointer, WheelScrollsByLinesOrPixelsAndLetsTheEventGoOnAtTheEnds) {
  Fixture f;
  struct Case {
    ui::ScrollDelta delta;
    float expected_y;
    bool stopped;
  };
  const Case cases[] = {
      {{ui::ScrollDelta::Unit::Lines, {0, -3}}, -60, true},
      {{ui::ScrollDelta::Unit::Pixels, {0, -7.5f}}, -67.5f, true},
      {{ui::ScrollDelta::Unit::Lines, {0, 100}}, 0, true},
      {{ui::ScrollDelta::Unit::Pixels, {0, 10}}, 0, false},  // already at the top
      {{ui::ScrollDelta::Unit::Pixels, {0, -5000}}, -960, true},
  };
  for (const Case& c : cases) {
    f.cx.app().set_propagating(true);
    f.update([&](Editor& e, Editor::Cx& cx) {
      on_scroll_wheel(e, ui::ScrollWheelEvent{{5, 5}, c.delta, {}, ui::TouchPhase::Moved}, f.window, cx);
    });
    EXPECT_FLOAT_EQ(f.state().scroll_handle.offset().y + 0.0f, c.expected_y);
    EXPECT_EQ(!f.cx.app().propagating(), c.stopped) << c.expected_y;
  }
}

}  // namespace
}  // namespace base::input::state
