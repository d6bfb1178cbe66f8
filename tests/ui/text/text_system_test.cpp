/*
 * Checks shaping, hit testing, wrapping, caching and painting of lines through ui::TextSystem over
 * a monospace platform. Letters advance 10 px unless a test sets another advance, so positions can
 * be worked out by hand. The platform counts the lines it lays out, which is how the cache tests
 * tell a reused line from a new one. Painting tests read the primitives back from a ui::Scene in
 * the order they were added.
 */
#include "ui/text/text_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ui/text/monospace_text_system.h"

namespace {

using ui::TextRun;

TextRun run(std::size_t len, const char* family, ui::Hsla color) {
  TextRun r;
  r.len = len;
  r.font = ui::Font::named(family);
  r.color = color;
  return r;
}

std::vector<TextRun> plain(std::size_t len) { return {run(len, "Mono", ui::black())}; }

struct Fixture {
  // Kept beside the text system so that tests can set advances and read the layout count. It must
  // be declared before text, whose initializer uses it.
  std::shared_ptr<ui::MonospaceTextSystem> platform = std::make_shared<ui::MonospaceTextSystem>(10);
  ui::TextSystem text{platform};

  ui::ShapedLine shape(const std::string& s) { return text.shape_line(s, 16, plain(s.size())); }
  std::vector<std::size_t> wrap(const std::string& s, float width) {
    // The starts are byte offsets of the rows after the first, so text that stays on one row gives
    // an empty list.
    return text.wrap_line(s, 16, plain(s.size()), width)->starts;
  }
};

TEST(ShapedLine, ByteOffsetAndPositionQueries) {
  Fixture f;
  ui::ShapedLine line = f.shape("h\xC3\xA9lo");  // "hélo": é takes bytes 1..3
  ASSERT_EQ(line.width(), 40);
  struct XForIndex {
    std::size_t index;
    float x;
  };
  // Byte 2 lies inside é and maps to the x after it, 20, the same as byte 3. An index past the
  // end, 9, gives the line's full width.
  for (auto [index, x] : std::vector<XForIndex>{{0, 0}, {1, 10}, {2, 20}, {3, 20}, {5, 40}, {9, 40}}) {
    EXPECT_EQ(line.x_for_index(index), x) << index;
  }
  struct ForX {
    float x;
    std::optional<std::size_t> index;
    std::size_t closest;
  };
  // index_for_x names the glyph under x and has no answer outside 0 to 40, while
  // closest_index_for_x rounds to the nearer glyph edge and clamps. At 16 the glyph is é, byte 1,
  // but its right edge at 20 is nearer than 10, so the closest index is 3.
  for (auto [x, index, closest] : std::vector<ForX>{
           {-1, std::nullopt, 0}, {0, 0, 0}, {14, 1, 1}, {16, 1, 3}, {39, 4, 5}, {40, 5, 5}, {41, std::nullopt, 5}}) {
    EXPECT_EQ(line.index_for_x(x), index) << x;
    EXPECT_EQ(line.closest_index_for_x(x), closest) << x;
  }
}

TEST(ShapedLine, GraphemesAreOneAdvanceAndMarksCanTakeNone) {
  Fixture f;
  EXPECT_EQ(f.shape("e\xCC\x81x").width(), 20);  // e + combining acute, then x
  f.platform->set_advance(U'W', 25);
  EXPECT_EQ(f.shape("WiW").x_for_index(2), 35);
}

TEST(TextSystem, WrapsAtBreakOpportunitiesThenBetweenGraphemes) {
  struct Case {
    std::string text;
    float width;
    std::vector<std::size_t> starts;
  };
  // A row may fill the width exactly: "aaaa bbbb" is 90 px, so at 90 only "cccc" moves down, and
  // at 80 each word has its own row. At 35 "cdefghij" first moves to byte 3, then splits every
  // three letters. At width 0 a row still takes one grapheme.
  std::vector<Case> cases = {
      {"aaaa bbbb cccc", 140, {}},
      {"aaaa bbbb cccc", 90, {10}},
      {"aaaa bbbb cccc", 80, {5, 10}},
      {"aaaa bbbb cccc", 40, {5, 10}},
      {"abcdefghij", 35, {3, 6, 9}},
      {"ab cdefghij", 35, {3, 6, 9}},
      {"aa    bb", 20, {6}},  // the spaces hang at the end of the first row
      {"abc", 0, {1, 2}},
      {"", 10, {}},
      {"ab\ncd", 140, {3}},  // a line feed always ends its row
      {"ab\n\ncd", 140, {3, 4}},
      {"aaaa bbbb\ncc", 60, {5, 10}},
      {"ab\n", 140, {}},  // closing the text, it opens no empty row
  };
  Fixture f;
  for (const Case& c : cases) EXPECT_EQ(f.wrap(c.text, c.width), c.starts) << c.text << " at " << c.width;
}

TEST(TextSystem, ShapedLinesAreCachedForOneFrameMore) {
  Fixture f;
  f.shape("cached");
  f.shape("cached");
  EXPECT_EQ(f.platform->lines_laid_out(), 1);
  f.text.finish_frame();
  f.shape("cached");  // used again in the next frame: kept
  f.text.finish_frame();
  f.text.finish_frame();
  EXPECT_EQ(f.text.cached_lines(), 0u);
  f.shape("cached");
  // A count of 2 also shows that the shape call after the first finish_frame was served from the
  // cache; otherwise this would be 3.
  EXPECT_EQ(f.platform->lines_laid_out(), 2);
  // Another font is another line.
  f.text.shape_line("cached", 16, std::vector<TextRun>{run(6, "Sans", ui::black())});
  EXPECT_EQ(f.platform->lines_laid_out(), 3);
}

TEST(TextSystem, MarksThatMoveOverOneColourDoNotShapeTheLineAgain) {
  Fixture f;
  ui::Hsla red = ui::rgb(0xFF0000), blue = ui::rgb(0x0000FF), green = ui::rgb(0x00FF00);
  auto marked = [&](std::size_t from, std::size_t to) {
    // Needs from <= to <= 6, as the lengths are unsigned and must add up to the 6 bytes of the
    // text.
    std::vector<TextRun> runs = {run(from, "Mono", red), run(to - from, "Mono", red), run(6 - to, "Mono", red)};
    runs[1].background = green;
    return f.text.shape_line("abcdef", 16, runs);
  };
  marked(1, 3);
  ui::ShapedLine moved = marked(2, 5);
  EXPECT_EQ(f.platform->lines_laid_out(), 1);
  ui::Scene scene;
  moved.paint_background(scene, {0, 0}, 20, ui::TextAlign::Left, std::nullopt);
  // The background follows the second call's runs, bytes 2 to 5, though the layout is reused.
  // Marks cached with the layout would give x 10 and width 20.
  EXPECT_EQ(std::get<ui::Quad>(scene.entries()[0].primitive).bounds, (ui::Bounds{{20, 0}, {30, 20}}));
  // Another colour is shaped on its own, so that each glyph takes its run's colour.
  ui::ShapedLine two = f.text.shape_line("abcdef", 16, std::vector<TextRun>{run(2, "Mono", red), run(4, "Mono", blue)});
  EXPECT_EQ(f.platform->lines_laid_out(), 2);
  ui::Scene painted;
  two.paint(painted, {0, 0}, 20, ui::TextAlign::Left, std::nullopt);
  EXPECT_EQ(std::get<ui::GlyphRun>(painted.entries()[1].primitive).color, blue);
}

TEST(ShapedLine, PaintsRunsInTheirColoursWithDecorationsAndAlignment) {
  Fixture f;
  ui::Hsla red = ui::rgb(0xFF0000), blue = ui::rgb(0x0000FF), green = ui::rgb(0x00FF00);
  std::vector<TextRun> runs = {run(2, "Mono", red), run(3, "Mono", blue)};
  runs[0].background = green;
  runs[0].underline = ui::UnderlineStyle{std::nullopt, 1, true};
  runs[1].strikethrough = ui::StrikethroughStyle{green, 2};
  // The font size is 10 here, not 16, yet the advance stays 10 px, so the line is 50 px wide.
  ui::ShapedLine line = f.text.shape_line("abcde", 10, runs);
  ui::Scene scene;
  line.paint_background(scene, {100, 0}, 20, ui::TextAlign::Right, 80);
  line.paint(scene, {100, 0}, 20, ui::TextAlign::Right, 80);
  const auto& entries = scene.entries();
  // One background, two glyph runs, an underline and a strikethrough. The background comes first
  // because paint_background is called before paint.
  ASSERT_EQ(entries.size(), 5u);
  // Right alignment in 80 px moves the 50 px line by 30.
  EXPECT_EQ(std::get<ui::Quad>(entries[0].primitive).bounds, (ui::Bounds{{130, 0}, {20, 20}}));
  auto first = std::get<ui::GlyphRun>(entries[1].primitive);
  auto second = std::get<ui::GlyphRun>(entries[2].primitive);
  EXPECT_EQ(first.color, red);
  EXPECT_EQ(second.color, blue);
  EXPECT_EQ(first.positions, (std::vector<ui::Point>{{130, 13}, {140, 13}}));  // baseline: 5 + ascent 8
  EXPECT_EQ(second.glyphs.size(), 3u);
  auto underline = std::get<ui::Underline>(entries[3].primitive);
  EXPECT_TRUE(underline.wavy);
  // The underline names no colour and takes its run's red; the strikethrough below names green and
  // keeps it over blue.
  EXPECT_EQ(underline.color, red);
  EXPECT_EQ(underline.width, 20);
  auto strike = std::get<ui::Strikethrough>(entries[4].primitive);
  EXPECT_EQ(strike.origin.x, 150);
  EXPECT_EQ(strike.color, green);
  // A line wider than the alignment width is not moved, so its last glyph stays in view at its own x.
  EXPECT_EQ(line.alignment_offset(ui::TextAlign::Right, 30), 0);
  // Centred: (300 - 50) / 2 = 125.
  EXPECT_EQ(line.alignment_offset(ui::TextAlign::Center, 300), 125);
}

}  // namespace
