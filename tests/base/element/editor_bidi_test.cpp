// Lines of both directions in the editor laid out by the Qt text system: selections and range decorations cover
// the glyphs of their characters, stretch by stretch where they cross a change of direction; clicks past a
// right-to-left line's edges and its end caret land where Qt's layout puts them. Where each grapheme's glyphs
// stand is held against Qt's own layout in the Qt text system's tests; here the editor's shapes are held against
// those glyph edges.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/input/pointer/pointer.h"
#include "tests/base/element/input_fixture.h"
#include "tests/ui_qt/qt_app.h"
#include "ui/qt/qt_text_system.h"

namespace base::input::element {
namespace {

using BidiFixture = testing::InputFixture<kind::EditorMode>;

const ui::Hsla FINDING = ui::rgb(0x00C000).opacity(0.5f);

const std::string HEBREW_WORDS = "abc \u05d1\u05d2\u05d3 \u05d4\u05d5\u05d6\u05d7 xyz";
const std::string RTL_ENGLISH = "\u05e9\u05dc\u05d5\u05dd world";
const std::string RTL_DIGITS = "\u05e9\u05dc\u05d5\u05dd \u05d1\u05d2 2026";

// The left and right of each contour of a path.
std::vector<ui::XSpan> contour_extents(const ui::Path& path) {
  std::vector<ui::XSpan> out;
  for (const std::vector<ui::Point>& contour : path.contours) {
    ui::XSpan extent{contour.front().x, contour.front().x};
    for (const ui::Point& p : contour) extent = {std::min(extent.left, p.x), std::max(extent.right, p.x)};
    out.push_back(extent);
  }
  std::ranges::sort(out, {}, &ui::XSpan::left);
  return out;
}

// Row `k` of the first line as the last frame shaped it: its layout, the bytes of the line before it, and where
// its x = 0 stands in the window (the element's left edge, the gutter and the row's indent).
struct ShownRow {
  const ui::LineLayout* layout;
  std::size_t start;
  float origin;
};

ShownRow shown_row(BidiFixture& f, std::size_t k = 0) {
  const layout::LastLayout& last = *f.state().last_layout;
  const auto& line = (*last.lines)[0];
  const float indent = k == 0 ? 0 : line.wrap_indent_x;
  return {&std::get<ui::ShapedLine>(line.row(k).content).layout(), line.len_before(k),
          f.state().last_bounds->origin.x + last.text_offset_x + indent};
}

// Where the glyphs of the bytes [start, end) of the line stand on its row `k`, in window x, joined where they touch.
std::vector<ui::XSpan> glyphs_of(BidiFixture& f, std::size_t start, std::size_t end, std::size_t k = 0) {
  const ShownRow shown = shown_row(f, k);
  const ui::LineLayout& row = *shown.layout;
  std::vector<ui::XSpan> glyphs;
  for (std::size_t c = 0; c < row.carets.size(); ++c) {
    const std::size_t at = shown.start + row.carets[c].index;
    const ui::GlyphEdges e =
        row.edges.empty() ? ui::GlyphEdges{row.carets[c].x, row.x_for_index(row.carets[c].index + 1)} : row.edges[c];
    if (at >= start && at < end) glyphs.push_back({shown.origin + e.left(), shown.origin + e.right()});
  }
  return ui::joined_spans(glyphs);
}

void expect_spans_near(const std::vector<ui::XSpan>& got, const std::vector<ui::XSpan>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t k = 0; k < got.size(); ++k) {
    EXPECT_NEAR(got[k].left, want[k].left, 0.5f) << "stretch " << k;
    EXPECT_NEAR(got[k].right, want[k].right, 0.5f) << "stretch " << k;
  }
}

TEST(EditorBidiTest, SelectionsAndFindingsCoverTheirCharactersGlyphs) {
  ensure_qt_app();
  auto text_system = std::make_shared<ui::QtTextSystem>();
  const std::size_t first = HEBREW_WORDS.find("\u05d1"), second = HEBREW_WORDS.find("\u05d4");
  const std::size_t hebrew_end = RTL_DIGITS.find("2026") - 1;
  struct Case {
    const char* name;
    std::string text;
    std::size_t start, end;
    std::size_t stretches;  // where the range shows
  };
  const Case cases[] = {
      {"the first Hebrew word", HEBREW_WORDS, first, first + 6, 1},
      {"the second Hebrew word", HEBREW_WORDS, second, second + 8, 1},
      {"one letter where the direction changes", HEBREW_WORDS, first, first + 2, 1},
      {"from the English into the Hebrew", HEBREW_WORDS, 1, first + 2, 2},
      {"from a Hebrew word to the English after it", HEBREW_WORDS, second, HEBREW_WORDS.size() - 1, 2},
      {"a Hebrew phrase before digits", RTL_DIGITS, 0, hebrew_end, 1},
      {"the English ending a right-to-left line", RTL_ENGLISH, RTL_ENGLISH.find('w'), RTL_ENGLISH.size() - 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BidiFixture f{ui::Size{600, 120}, text_system};
    f.set_text(c.text);
    f.update([&](auto& s, auto&) {
      s.extras.range_decorations.create({decorations::RangeDecoration{{c.start, c.end}, FINDING, false}});
    });
    f.focus();
    f.select(c.start, c.end);
    f.settle();
    const std::vector<ui::XSpan> want = glyphs_of(f, c.start, c.end);
    ASSERT_EQ(want.size(), c.stretches);
    int selections = 0, findings = 0;
    for (const ui::Path& path : f.primitives<ui::Path>()) {
      if (path.color == testing::SELECTION) {
        ++selections;
        expect_spans_near(contour_extents(path), want);
      } else if (path.color == FINDING) {
        ++findings;
        expect_spans_near(contour_extents(path), want);
      }
    }
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(findings, 1);
  }
}

// The caret after the last character stands where Qt's layout puts it, also in a right-to-left line that ends in
// English or digits (inside the line, after them); a click past the left edge of a right-to-left line lands at
// its logical end, past its right edge at its start.
TEST(EditorBidiTest, EndCaretAndClicksPastARightToLeftLine) {
  ensure_qt_app();
  auto text_system = std::make_shared<ui::QtTextSystem>();
  for (const std::string& text :
       {RTL_ENGLISH, RTL_DIGITS, std::string("\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd")}) {
    SCOPED_TRACE(text);
    BidiFixture f{ui::Size{600, 120}, text_system};
    f.set_text(text);
    f.focus();
    f.select(text.size(), text.size());
    f.settle();
    const layout::LastLayout& last = *f.state().last_layout;
    const ShownRow shown = shown_row(f);
    const ui::LineLayout& row = *shown.layout;
    const float origin = shown.origin;
    ASSERT_TRUE(row.right_to_left);
    ASSERT_TRUE(row.end_caret);
    EXPECT_FLOAT_EQ(last.cursor_bounds->origin.x, origin + *row.end_caret);
    if (text != RTL_ENGLISH && text != RTL_DIGITS) {
      EXPECT_FLOAT_EQ(*row.end_caret, 0) << "after right-to-left text, at the left edge";
    }
    if (text == RTL_ENGLISH) {
      EXPECT_NEAR(origin + *row.end_caret, glyphs_of(f, text.find('w'), text.size()).front().right, 0.5f)
          << "after \"world\", at the right of its glyphs";
    }

    const float y = f.state().last_bounds->origin.y + last.line_height / 2;
    const auto click = [&](float x) { return state::resolve_mouse_position(f.state(), ui::Point{x, y}).offset; };
    EXPECT_EQ(click(origin - 3), text.size()) << "past the end edge";
    EXPECT_EQ(click(origin + row.width + 20), 0u) << "past the start edge";
  }
}

// The numbers one to ten, a word each: in Hebrew, and in Arabic.
const std::string HEBREW_TEN =
    "\u05d0\u05d7\u05ea \u05e9\u05ea\u05d9\u05d9\u05dd \u05e9\u05dc\u05d5\u05e9 \u05d0\u05e8\u05d1\u05e2 "
    "\u05d7\u05de\u05e9 \u05e9\u05e9 \u05e9\u05d1\u05e2 \u05e9\u05de\u05d5\u05e0\u05d4 \u05ea\u05e9\u05e2 "
    "\u05e2\u05e9\u05e8";
const std::string HEBREW_FOUR = "\u05d0\u05e8\u05d1\u05e2", HEBREW_TEN_WORD = "\u05e2\u05e9\u05e8";
const std::string ARABIC_TEN =
    "\u0648\u0627\u062d\u062f \u0627\u062b\u0646\u0627\u0646 \u062b\u0644\u0627\u062b\u0629 "
    "\u0623\u0631\u0628\u0639\u0629 \u062e\u0645\u0633\u0629 \u0633\u062a\u0629 \u0633\u0628\u0639\u0629 "
    "\u062b\u0645\u0627\u0646\u064a\u0629 \u062a\u0633\u0639\u0629 \u0639\u0634\u0631\u0629";
const std::string ARABIC_FOUR = "\u0623\u0631\u0628\u0639\u0629", ARABIC_TEN_WORD = "\u0639\u0634\u0631\u0629";
const std::string HEBREW_HELLO = "\u05e9\u05dc\u05d5\u05dd", HEBREW_WORLD = "\u05e2\u05d5\u05dc\u05dd";

// Numbers with no strong character: European digits and Arabic-Indic ones, by turns.
std::string numbers_by_turns() {
  std::string out;
  for (int n = 100; n < 140; ++n) {
    if (!out.empty()) out += ' ';
    for (const char digit : std::to_string(n)) {
      if (n % 2 == 0) {
        out += digit;
      } else {
        out += "\xD9";  // U+0660 and the nine after it, in UTF-8
        out += static_cast<char>(0xA0 + (digit - '0'));
      }
    }
  }
  return out;
}

// The row of the first line that starts at byte `start` and holds the bytes up to `end`.
std::optional<std::size_t> row_from(BidiFixture& f, std::size_t start, std::size_t end) {
  const auto& line = (*f.state().last_layout->lines)[0];
  for (std::size_t k = 0; k < line.row_count(); ++k) {
    if (line.len_before(k) == start) {
      return end <= line.len_before(k) + line.row(k).len ? std::optional(k) : std::nullopt;
    }
  }
  return std::nullopt;
}

// A row cut from a paragraph runs in the paragraph's direction, whatever its own first word: in an English
// paragraph the row that starts inside a run of Hebrew or Arabic words shows that run, right to left within
// itself, left of the English after it; in a Hebrew paragraph a row that starts with an English word runs right
// to left, its English at its right. The caret at each word's start stands at the word's first glyph, and a click
// on a word lands in it. A paragraph without a strong character lays its rows out left to right, as a row of its
// own would be. The rows wrapped as the window narrows and those of a text set at the narrow width agree.
TEST(EditorBidiTest, WrappedRowsRunInTheirParagraphsDirection) {
  ensure_qt_app();
  auto text_system = std::make_shared<ui::QtTextSystem>();
  const std::string numbers = numbers_by_turns();
  const std::string numbers_shown = numbers.substr(numbers.find(' ', numbers.size() / 2) + 1);
  const std::string first_number = numbers_shown.substr(0, numbers_shown.find(' '));
  const std::string after = numbers_shown.substr(first_number.size() + 1);
  const std::string second_number = after.substr(0, after.find(' '));
  struct Case {
    const char* name;
    std::string text;
    std::string row_start;                   // the word the row starts with
    std::vector<std::string> left_to_right;  // words of the row, as they show from left to right
    bool right_to_left;                      // the row's start at its right edge
  };
  const Case cases[] = {
      {"Hebrew words in an English paragraph",
       "one two three four five six seven eight nine ten eleven twelve " + HEBREW_TEN + " then english words follow",
       HEBREW_FOUR,
       {HEBREW_TEN_WORD, HEBREW_FOUR, "then"},
       false},
      {"Arabic words in an English paragraph",
       "one two three four five six seven eight nine ten eleven twelve " + ARABIC_TEN + " then english words follow",
       ARABIC_FOUR,
       {ARABIC_TEN_WORD, ARABIC_FOUR, "then"},
       false},
      {"a row of a Hebrew paragraph that starts with English",
       HEBREW_TEN + " english words follow here " + HEBREW_HELLO + " " + HEBREW_WORLD + " and more",
       "english",
       {HEBREW_WORLD, HEBREW_HELLO, "english", "here"},
       true},
      {"numbers alone", numbers, first_number, {first_number, second_number}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t start = c.text.find(c.row_start);
    std::size_t end = 0;
    for (const std::string& word : c.left_to_right) end = std::max(end, c.text.find(word) + word.size());
    // The window narrowed until a row starts with the word and holds the others.
    BidiFixture resized{ui::Size{900, 400}, text_system};
    resized.set_text(c.text);
    resized.focus();
    resized.settle();
    std::optional<float> width;
    for (float w = 900; w >= 100 && !width; w -= 2) {
      resized.window.set_viewport_size({w, 400});
      resized.settle();
      if (row_from(resized, start, end)) width = w;
    }
    ASSERT_TRUE(width);
    BidiFixture fresh{ui::Size{*width, 400}, text_system};
    fresh.set_text(c.text);
    fresh.focus();
    fresh.settle();
    for (BidiFixture* f : {&resized, &fresh}) {
      SCOPED_TRACE(f == &resized ? "resized" : "set fresh");
      const std::optional<std::size_t> k = row_from(*f, start, end);
      ASSERT_TRUE(k);
      const ShownRow shown = shown_row(*f, *k);
      EXPECT_EQ(shown.layout->right_to_left, c.right_to_left);
      std::vector<ui::XSpan> before;
      for (const std::string& word : c.left_to_right) {
        SCOPED_TRACE(word);
        const std::size_t at = c.text.find(word);
        const std::vector<ui::XSpan> glyphs = glyphs_of(*f, at, at + word.size(), *k);
        ASSERT_EQ(glyphs.size(), 1u);
        if (!before.empty()) {
          EXPECT_LE(before.front().right, glyphs.front().left + 0.5f) << "right of the word before";
        }
        before = glyphs;
        // The caret at the word's start stands at the edge of its glyphs where its text begins.
        f->select(at, at);
        f->settle();
        const ui::LineLayout& row = *shown_row(*f, *k).layout;
        const std::size_t caret = static_cast<std::size_t>(
            std::ranges::find(row.carets, at - shown.start, &ui::Caret::index) - row.carets.begin());
        ASSERT_LT(caret, row.carets.size());
        const float lead = row.edges.empty() ? row.carets[caret].x : row.edges[caret].lead;
        EXPECT_NEAR(f->state().last_layout->cursor_bounds->origin.x, shown.origin + lead, 0.5f);
        // A click on the word lands in it.
        const layout::LastLayout& last = *f->state().last_layout;
        const float y = f->state().last_bounds->origin.y + last.line_height * (static_cast<float>(*k) + 0.5f);
        const std::size_t clicked =
            state::resolve_mouse_position(f->state(), {(glyphs.front().left + glyphs.front().right) / 2, y}).offset;
        EXPECT_GE(clicked, at);
        EXPECT_LE(clicked, at + word.size());
      }
    }
  }
}

}  // namespace
}  // namespace base::input::element
