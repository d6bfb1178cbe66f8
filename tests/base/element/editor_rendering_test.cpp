// An editor drawn with the Qt text system and painted as the Qt window paints it, checked by probing pixels. The
// frame is kept as <temp>/editor_frame.png for a look.

#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <string>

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

}  // namespace
}  // namespace base::input::element
