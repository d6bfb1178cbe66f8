// Lines of both directions in the editor laid out by the Qt text system: selections and range decorations cover
// the glyphs of their characters, stretch by stretch where they cross a change of direction; clicks past a
// right-to-left line's edges and its end caret land where Qt's layout puts them. Where each grapheme's glyphs
// stand is held against Qt's own layout in the Qt text system's tests; here the editor's shapes are held against
// those glyph edges.

#include <gtest/gtest.h>

#include <algorithm>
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

// Where the glyphs of the bytes [start, end) of the line's one row stand, in window x, joined where they touch.
std::vector<ui::XSpan> glyphs_of(BidiFixture& f, std::size_t start, std::size_t end) {
  const layout::LastLayout& last = *f.state().last_layout;
  const ui::LineLayout& row = std::get<ui::ShapedLine>((*last.lines)[0].row(0).content).layout();
  // The row's x = 0 in the window: the element's left edge and the gutter.
  const float origin = f.state().last_bounds->origin.x + last.text_offset_x;
  std::vector<ui::XSpan> glyphs;
  for (std::size_t k = 0; k < row.carets.size(); ++k) {
    const std::size_t at = row.carets[k].index;
    const ui::GlyphEdges e =
        row.edges.empty() ? ui::GlyphEdges{row.carets[k].x, row.x_for_index(at + 1)} : row.edges[k];
    if (at >= start && at < end) glyphs.push_back({origin + e.left(), origin + e.right()});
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
    const ui::LineLayout& row = std::get<ui::ShapedLine>((*last.lines)[0].row(0).content).layout();
    ASSERT_TRUE(row.right_to_left);
    ASSERT_TRUE(row.end_caret);
    const float origin = f.state().last_bounds->origin.x + last.text_offset_x;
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

}  // namespace
}  // namespace base::input::element
