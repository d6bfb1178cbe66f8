/*
 * Checks paragraph measuring and the truncation of one line, with a monospace text system that
 * gives each letter 10 px, so expected sizes follow from counting letters and rows. The measuring
 * tests use rows of 20 px. Truncation is checked by text, run lengths and the colour of the last
 * run.
 */
#include "ui/text/paragraph.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/text/monospace_text_system.h"

namespace {

using ui::AvailableSpace;
using ui::TextRun;

TextRun run(std::size_t len, ui::Hsla color) {
  TextRun r;
  r.len = len;
  r.font = ui::Font::named("Mono");
  r.color = color;
  return r;
}

struct Fixture {
  ui::TextSystem text{std::make_shared<ui::MonospaceTextSystem>(10)};
};

TEST(Paragraph, MeasuresForEachKindOfSpace) {
  Fixture f;
  std::string s = "one three fives";  // 150 px on one line; the longest word is 50 px
  std::vector<TextRun> runs = {run(s.size(), ui::black())};
  struct Case {
    ui::KnownSize known;
    ui::AvailableSize space;
    ui::WhiteSpace white_space;
    ui::Size expected;
  };
  auto max = AvailableSpace::max_content(), min = AvailableSpace::min_content();
  // At 100 px "one three" takes 90 and "fives" moves to a second row: 90 by 40, the width of the
  // widest row and not of the space. A known width of 95 takes precedence over the 400 available.
  // Nowrap ignores the 100. At width 0 the 13 letters make 13 rows, 260 px, and the two spaces add
  // none.
  std::vector<Case> cases = {
      {{}, {max, max}, ui::WhiteSpace::Normal, {150, 20}},
      {{}, {min, max}, ui::WhiteSpace::Normal, {50, 60}},
      {{}, {AvailableSpace::definite(100), max}, ui::WhiteSpace::Normal, {90, 40}},
      {{95.0f, std::nullopt}, {AvailableSpace::definite(400), max}, ui::WhiteSpace::Normal, {90, 40}},
      {{}, {AvailableSpace::definite(100), max}, ui::WhiteSpace::Nowrap, {150, 20}},
      {{}, {AvailableSpace::definite(0), max}, ui::WhiteSpace::Normal, {10, 260}},  // a row a letter
  };
  for (const Case& c : cases) {
    ui::ParagraphStyle style{16, 20, c.white_space};
    ui::Size size = ui::measure_paragraph(f.text, s, runs, style, c.known, c.space);
    // The index of the case labels a failure; it comes out right because c is a reference into
    // cases, not a copy.
    EXPECT_EQ(size.width, c.expected.width) << &c - cases.data();
    EXPECT_EQ(size.height, c.expected.height) << &c - cases.data();
  }
}

TEST(Paragraph, ALineFeedStartsARowEvenWhenTheTextWouldFitOnOne) {
  Fixture f;
  const std::string s = "one\nthree";
  const std::vector<TextRun> runs = {run(s.size(), ui::black())};
  const ui::Size size = ui::measure_paragraph(f.text, s, runs, ui::ParagraphStyle{16, 20, ui::WhiteSpace::Normal}, {},
                                              {AvailableSpace::max_content(), AvailableSpace::max_content()});
  // The width is that of the wider row, "three", and the height is two rows of 20.
  EXPECT_EQ(size.width, 50);
  EXPECT_EQ(size.height, 40);
}

TEST(Paragraph, TruncatesWithAnEllipsisInTheStyleOfTheRunItFollows) {
  Fixture f;
  ui::Hsla red = ui::rgb(0xFF0000), blue = ui::rgb(0x0000FF);
  std::vector<TextRun> runs = {run(3, red), run(4, blue)};  // "abc" red, "defg" blue: 70 px
  struct Case {
    float width;
    std::string text;
    // Lengths are in bytes, and the ellipsis is 3 bytes but one advance of 10 px. At 69 px the
    // blue run keeps "de" and gains the ellipsis: 2 + 3 = 5. At 40 px the red run becomes 3 + 3 =
    // 6 and the blue run is gone.
    std::vector<std::size_t> lens;
    ui::Hsla last;
  };
  std::vector<Case> cases = {
      {70, "abcdefg", {3, 4}, blue},            // fits
      {69, "abcde\xE2\x80\xA6", {3, 5}, blue},  // 5 letters and the ellipsis: 60 px
      {40, "abc\xE2\x80\xA6", {6}, red},        // cut at the end of the red run
      {5, "\xE2\x80\xA6", {3}, red},            // nothing fits but the ellipsis
  };
  for (const Case& c : cases) {
    ui::TruncatedLine line = ui::truncate_line(f.text, "abcdefg", runs, 16, c.width);
    EXPECT_EQ(line.text, c.text) << c.width;
    std::vector<std::size_t> lens;
    for (const TextRun& r : line.runs) lens.push_back(r.len);
    EXPECT_EQ(lens, c.lens) << c.width;
    EXPECT_EQ(line.runs.back().color, c.last) << c.width;
  }
}

}  // namespace
