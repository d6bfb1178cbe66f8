/*
 * Exercises the interval arithmetic that styles text before it is shaped: layering decorations,
 * clipping styles, marking the composed part, and cutting, splitting and aligning runs. A
 * highlight carries its own start and end, but a run has only a length, and its position is the
 * sum of the lengths before it. Most run tests therefore compare lists of lengths, where one wrong
 * cut shifts everything after it. Plain values are enough here, with no window or layout.
 */
#include "base/input/element/text_runs.h"

#include <gtest/gtest.h>

#include <vector>

namespace base::input::element {
namespace {

ui::TextRun run(std::size_t len) {
  ui::TextRun r;
  r.len = len;
  return r;
}

std::vector<std::size_t> lengths(const Runs& runs) {
  std::vector<std::size_t> out;
  for (const ui::TextRun& r : runs) out.push_back(r.len);
  return out;
}

// Styles differ only in hue, which is enough to tell by equality which one a piece received.
ui::HighlightStyle coloured(float hue) {
  ui::HighlightStyle style;
  style.color = ui::Hsla{hue, 1, 0.5f, 1};
  return style;
}

TEST(TextRunsTest, DecorationsComposeOverTheWholeVisibleRange) {
  const std::vector<decorations::TextDecoration> inside{{{2, 5}, coloured(0.1f)}};
  const std::vector<decorations::TextDecoration> outside{{{20, 25}, coloured(0.2f)}};
  const std::vector<const std::vector<decorations::TextDecoration>*> one{&inside};
  // The single decoration yields 0..2, 2..5 and 5..10: the gaps are filled with the default style
  // so that the pieces cover the whole range.
  const auto composed = compose_decoration_collections({}, one, 0, 10);
  ASSERT_TRUE(composed);
  ASSERT_EQ(composed->size(), 3u);
  EXPECT_EQ(((*composed)[0].start), 0u);
  EXPECT_EQ(((*composed)[0].style), ui::HighlightStyle{});
  EXPECT_EQ(((*composed)[1].start), 2u);
  EXPECT_EQ(((*composed)[1].style), coloured(0.1f));
  EXPECT_EQ(((*composed)[2].end), 10u);

  const std::vector<const std::vector<decorations::TextDecoration>*> none{&outside};
  // With no decoration inside 0..10 the answer is nullopt, not one plain piece over the range.
  EXPECT_EQ(compose_decoration_collections({}, none, 0, 10), std::nullopt);
}

TEST(TextRunsTest, ClippingKeepsOnlyTheRangesParts) {
  const Highlights highlights{{0, 10, coloured(0.1f)}, {10, 30, coloured(0.2f)}};
  const std::vector<ByteRange> ranges{{2, 4}, {8, 12}, {25, 40}};
  // The range 8..12 crosses the style border at 10 and gives two pieces; 25..40 stops at 30, where
  // the highlights end.
  const Highlights clipped = clip_styles_to_ranges(highlights, ranges);
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  for (const ui::Highlight& h : clipped) spans.emplace_back(h.start, h.end);
  EXPECT_EQ(spans, (std::vector<std::pair<std::size_t, std::size_t>>{{2, 4}, {8, 10}, {10, 12}, {25, 30}}));
}

TEST(TextRunsTest, ImeUnderlineSplitsTheComposedPart) {
  const ui::UnderlineStyle ime{ui::Hsla{0, 0, 0, 1}, 1, false};
  struct Case {
    std::optional<ByteRange> composing;
    std::vector<std::size_t> lengths;
    std::size_t underlined;  // index of the underlined piece, or lengths.size() for none
  };
  // A composition over the whole run gives one underlined piece, with no empty pieces beside it.
  // An index of 1 with a single length means that no piece is underlined.
  const Case cases[] = {
      {ByteRange{3, 6}, {3, 3, 4}, 1},
      {ByteRange{0, 10}, {10}, 0},
      {ByteRange{1003, 1006}, {10}, 1},  // elsewhere in the text
      {std::nullopt, {10}, 1},
  };
  for (const Case& c : cases) {
    const Runs runs = split_run_for_ime_underline(run(10), {0, 10}, c.composing, ime);
    EXPECT_EQ(lengths(runs), c.lengths);
    for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i].underline.has_value(), i == c.underlined);
  }
  // An empty run gives no pieces, even where the composition covers its position.
  EXPECT_TRUE(split_run_for_ime_underline(run(0), {0, 0}, ByteRange{0, 1}, ime).empty());
  // A run placed later in the text is split where the composition meets it.
  EXPECT_EQ(lengths(split_run_for_ime_underline(run(10), {1000, 1010}, ByteRange{1003, 1006}, ime)),
            (std::vector<std::size_t>{3, 3, 4}));
}

TEST(TextRunsTest, RunsForRangeCutTheRunsToIt) {
  const Runs runs{run(4), run(4), run(4)};
  // The second argument is added to the range: 1..7 becomes 3..9 over runs ending at 4, 8 and 12,
  // so it takes 1, 4 and 1 bytes.
  EXPECT_EQ(lengths(runs_for_range(runs, 2, {1, 7})), (std::vector<std::size_t>{1, 4, 1}));
  EXPECT_EQ(lengths(runs_for_range(runs, 0, {4, 8})), (std::vector<std::size_t>{4}));
  EXPECT_TRUE(runs_for_range(runs, 0, {12, 14}).empty());

  // The cutter of ascending ranges answers the same, a zero-length run included.
  const Runs mixed{run(3), run(0), run(5), run(2), run(6)};
  // One cutter serves the whole loop, so the starts must not go back, though ranges may overlap,
  // as 3..9 and 3..4 do. The empty run sits at byte 3, and the last two ranges reach past the end
  // at 16.
  RunCutter cutter(mixed);
  for (const ByteRange r : {ByteRange{0, 2}, ByteRange{2, 3}, ByteRange{3, 9}, ByteRange{3, 4}, ByteRange{8, 16},
                            ByteRange{15, 20}, ByteRange{20, 22}}) {
    EXPECT_EQ(lengths(cutter.cut(r.start, r.end)), lengths(runs_for_range(mixed, 0, r))) << r.start << ".." << r.end;
  }
}

TEST(TextRunsTest, PlaceholderLines) {
  // Breaks belong to no line, so "b" gets one byte of the four-byte run. The final break opens an
  // empty third line, and an empty text still has one line.
  const auto lines = placeholder_line_runs("a\nb\n", Runs{run(4)});
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "a");
  EXPECT_EQ(lines[1].text, "b");
  EXPECT_EQ(lines[2].text, "");
  EXPECT_EQ(lengths(lines[1].runs), (std::vector<std::size_t>{1}));
  EXPECT_EQ(placeholder_line_runs("", Runs{}).size(), 1u);
}

TEST(TextRunsTest, RunsAlignToCharacterBoundaries) {
  const std::string text = "a😀b";  // the emoji takes bytes 1..5
  // Runs that already end on character boundaries give nullopt, meaning there is nothing to
  // change.
  EXPECT_EQ(align_runs_to_char_boundaries(text, Runs{run(1), run(4), run(1)}), std::nullopt);
  // A run ending inside the emoji is extended to its end; a run wholly inside it disappears.
  const auto aligned = align_runs_to_char_boundaries(text, Runs{run(2), run(1), run(3)});
  ASSERT_TRUE(aligned);
  // The runs end at 2, 3 and 6. The first grows to 5, the second has nothing left, and the third
  // keeps only byte 5..6.
  EXPECT_EQ(lengths(*aligned), (std::vector<std::size_t>{5, 1}));
  // A run list that stops inside the emoji ends at the emoji's end.
  const auto short_list = align_runs_to_char_boundaries(text, Runs{run(3)});
  ASSERT_TRUE(short_list);
  EXPECT_EQ(lengths(*short_list), (std::vector<std::size_t>{5}));
}

}  // namespace
}  // namespace base::input::element
