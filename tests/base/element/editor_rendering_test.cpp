// An editor drawn with the Qt text system and painted as the Qt window paints it, checked by probing pixels. The
// frame is kept as <temp>/editor_frame.png for a look.

#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <string>

#include "base/input/element/range_paths.h"
#include "tests/base/element/input_fixture.h"
#include "tests/support/image_pixels.h"
#include "tests/ui_qt/qt_app.h"
#include "ui/qt/frame_image.h"
#include "ui/qt/qt_text_system.h"

// The font configuration library keeps a cache for the life of the process; it is not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so"; }

namespace base::input::element {
namespace {

using Fixture = testing::InputFixture<kind::EditorMode>;

const ui::Hsla WAVY = ui::rgb(0xE00000);
const ui::Hsla STRAIGHT = ui::rgb(0x0000E0);
const ui::Hsla RANGE_FILL = ui::rgb(0x00C000);

using test_support::any_pixel;

TEST(EditorRenderingTest, WrappedTextSelectionCaretAndDecorations) {
  ensure_qt_app();
  auto text_system = std::make_shared<ui::QtTextSystem>();
  Fixture f{ui::Size{360, 160}, text_system};
  const std::string text =
      "Keldo writes prose. This first paragraph is long enough to wrap onto a second row.\n"
      "Second paragraph with a wavy word and a straight one.";
  f.set_text(text);
  const std::size_t wavy = text.find("wavy"), straight = text.find("straight"), second = text.find("Second");
  f.update([&](auto& s, auto&) {
    ui::HighlightStyle wavy_style;
    wavy_style.underline = ui::UnderlineStyle{WAVY, 1, true};
    ui::HighlightStyle straight_style;
    straight_style.underline = ui::UnderlineStyle{STRAIGHT, 1, false};
    s.extras.text_decorations.create({decorations::TextDecoration{{wavy, wavy + 4}, wavy_style}});
    s.extras.text_decorations.create({decorations::TextDecoration{{straight, straight + 8}, straight_style}});
    s.extras.range_decorations.create(
        {decorations::RangeDecoration{{second, second + 6}, RANGE_FILL.opacity(0.5f), false}});
  });
  f.focus();
  f.select(text.find("enough"), second + 3);
  f.settle();

  const QImage image = ui::render_frame(f.renderer.scene(), f.window, *text_system, ui::rgb(0xFFFFFF));
  image.save(QString::fromStdString(::testing::TempDir() + "editor_frame.png"));
  const layout::LastLayout& last = *f.state().last_layout;
  const float h = last.line_height;
  ASSERT_EQ(last.lines->size(), 2u);
  const auto& first = (*last.lines)[0];
  ASSERT_GE(first.row_count(), 2u) << "the first paragraph wraps";

  // The caret, at the selection's head in "Second", in the caret colour.
  const ui::Bounds caret = *last.cursor_bounds;
  const QColor caret_pixel =
      image.pixelColor(static_cast<int>(caret.origin.x + 1), static_cast<int>(caret.origin.y + h / 2));
  EXPECT_LT(caret_pixel.red(), 60);
  EXPECT_GT(caret_pixel.blue(), 200);

  // The selection covers the line break after the first paragraph: one space width of selection colour there.
  const auto& last_row = first.row(first.row_count() - 1);
  const float row_y = h * static_cast<float>(first.row_count() - 1);
  const QColor selected = image.pixelColor(static_cast<int>(last.text_offset_x + last_row.width + last.space_width / 2),
                                           static_cast<int>(row_y + h / 2));
  EXPECT_GT(selected.blue(), selected.red() + 40) << "selection tint past the row's end";
  // Above the selection's first row nothing is tinted.
  const QColor plain = image.pixelColor(static_cast<int>(last.text_offset_x + last_row.width + last.space_width / 2),
                                        static_cast<int>(row_y - h / 2));
  EXPECT_EQ(plain, QColor(255, 255, 255));

  // Decorations on the second paragraph, which wraps too: each band is the lower half of the word's row.
  auto word_band = [&](std::size_t at, std::size_t len) {
    const ui::Point p0 = *last.line_and_position_for_offset(at).point;
    const ui::Point p1 = *last.line_and_position_for_offset(at + len).point;
    return QRect(static_cast<int>(p0.x), static_cast<int>(p0.y + h / 2), static_cast<int>(p1.x - p0.x),
                 static_cast<int>(h / 2));
  };
  EXPECT_TRUE(any_pixel(image, word_band(wavy, 4), [](QColor c) { return c.red() > 150 && c.green() < 90; }))
      << "wavy underline under \"wavy\"";
  EXPECT_TRUE(any_pixel(image, word_band(straight, 8), [](QColor c) {
    return c.blue() > c.red() + 60 && c.blue() > c.green() + 60;
  })) << "straight underline under \"straight\"";
  EXPECT_FALSE(any_pixel(image, word_band(wavy, 4), [](QColor c) { return c.blue() > c.red() + 60; }));
  const QRect fill = word_band(second + 3, 3).adjusted(0, -static_cast<int>(h / 2), 0, 0);  // past the selection
  EXPECT_TRUE(any_pixel(image, fill, [](QColor c) { return c.green() > c.red() + 60 && c.green() > c.blue() + 60; }))
      << "range background behind \"Second\"";
}

// Carets and selection highlights on lines of either direction, laid out by the Qt text system: the end of a
// right-to-left line is at its left edge, and a highlight within a run of one direction covers the selected
// characters' glyphs only.
TEST(EditorRenderingTest, CaretsAndSelectionsFollowTheLinesDirection) {
  ensure_qt_app();
  auto text_system = std::make_shared<ui::QtTextSystem>();
  const std::string rtl = "سطر عربي كامل مع 123 أرقام.";
  const std::string ltr = "A plain English line.";
  const std::size_t word = rtl.find("عربي"), word_end = word + std::string("عربي").size();
  struct Case {
    const char* name;
    std::string text;
    std::size_t start, end;  // the selection; the caret's place is checked where they meet
  };
  const Case cases[] = {
      {"caret at the end of a right-to-left line", rtl, rtl.size(), rtl.size()},
      {"the last three characters of a right-to-left line", rtl, rtl.size() - std::string("ام.").size(), rtl.size()},
      {"a word inside a right-to-left line", rtl, word, word_end},
      {"the last three characters of a left-to-right line", ltr, ltr.size() - 3, ltr.size()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f{ui::Size{600, 120}, text_system};
    f.set_text(c.text);
    f.focus();
    const auto caret_at = [&](std::size_t at) {
      f.select(at, at);
      f.settle();
      return f.state().last_layout->cursor_bounds->origin.x;
    };
    const float line_start = caret_at(0);
    f.select(c.start, c.end);
    f.settle();
    const layout::LastLayout& last = *f.state().last_layout;
    ASSERT_EQ(last.lines->size(), 1u);
    ASSERT_EQ((*last.lines)[0].row_count(), 1u);
    const auto& row = (*last.lines)[0].row(0);
    const float caret = last.cursor_bounds->origin.x;
    const float left_edge = line_start - row.caret_x(0);  // where the row's x = 0 is drawn
    const auto quads = layout_range_corners(c.start, c.end, last);

    if (&c == &cases[0]) {
      EXPECT_FLOAT_EQ(caret, left_edge) << "the end of a right-to-left line is at its left edge";
      EXPECT_GT(line_start - caret, row.width * 0.9f);
    } else if (&c == &cases[1]) {
      ASSERT_TRUE(quads);
      ASSERT_EQ(quads->size(), 1u);
      EXPECT_FLOAT_EQ((*quads)[0][0].x, 0) << "the highlight ends at the line's left edge";
      EXPECT_FLOAT_EQ((*quads)[0][1].x, row.caret_x(c.start)) << "and starts at the right edge of its first letter";
      EXPECT_LT((*quads)[0][1].x, row.width / 3);
    } else if (&c == &cases[2]) {
      ASSERT_TRUE(quads);
      ASSERT_EQ(quads->size(), 1u);
      EXPECT_FLOAT_EQ((*quads)[0][0].x, row.caret_x(word_end)) << "from the left edge of its last letter";
      EXPECT_FLOAT_EQ((*quads)[0][1].x, row.caret_x(word)) << "to the right edge of its first";
      EXPECT_GT((*quads)[0][1].x - (*quads)[0][0].x, row.width / 10);
      EXPECT_LT((*quads)[0][1].x - (*quads)[0][0].x, row.width / 3);
    } else {
      EXPECT_FLOAT_EQ(caret - line_start, row.width) << "the end of a left-to-right line is at its right edge";
      ASSERT_TRUE(quads);
      ASSERT_EQ(quads->size(), 1u);
      EXPECT_FLOAT_EQ((*quads)[0][0].x, row.x_for_index(c.start));
      EXPECT_FLOAT_EQ((*quads)[0][1].x, row.width);
    }
  }
}

}  // namespace
}  // namespace base::input::element
