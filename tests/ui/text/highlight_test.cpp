/*
 * Checks how two lists of highlights combine into one and how a highlight style changes a text
 * style. The first test pins exact results for small lists written by hand; the second holds
 * ui::combine_highlights to a slow reference on 200 random pairs of lists. The reference calls the
 * same HighlightStyle::merge, so the random test covers where cuts fall and in which order styles
 * merge, while the blended values rest on the first test. The last test applies a style to a black
 * base style and reads the resulting run.
 */
#include "ui/text/highlight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using ui::Highlight;
using ui::HighlightStyle;

HighlightStyle colored(ui::Hsla c) {
  HighlightStyle s;
  s.color = c;
  return s;
}

HighlightStyle bold() {
  HighlightStyle s;
  s.font_weight = ui::FONT_WEIGHT_BOLD;
  return s;
}

HighlightStyle faded(float f) {
  HighlightStyle s;
  s.fade_out = f;
  return s;
}

TEST(Highlights, CombineCutsAtEveryBoundaryAndMergesInOrder) {
  ui::Hsla red = ui::rgb(0xFF0000), blue = ui::rgb(0x0000FF);
  std::vector<Highlight> first = {{0, 6, colored(red)}, {8, 10, faded(0.5f)}};
  // Bold from 4 to 9 overlaps the end of red, spans the gap from 6 to 8 and stops inside the faded
  // range, which gives cuts at 0, 4, 6, 8, 9 and 10.
  std::vector<Highlight> second = {{4, 9, bold()}, {6, 8, colored(blue.with_alpha(0))}, {9, 10, faded(0.2f)}};
  std::vector<Highlight> combined = ui::combine_highlights(first, second);

  HighlightStyle red_bold = colored(red);
  red_bold.font_weight = ui::FONT_WEIGHT_BOLD;
  HighlightStyle bold_clear = bold();
  bold_clear.color = blue.with_alpha(0);
  HighlightStyle half_bold = faded(0.5f);
  half_bold.font_weight = ui::FONT_WEIGHT_BOLD;
  std::vector<Highlight> expected = {
      {0, 4, colored(red)}, {4, 6, red_bold},
      {6, 8, bold_clear},                          // nothing to blend over: the later colour as it is
      {8, 9, half_bold},    {9, 10, faded(0.6f)},  // (0.2 + 1) × 0.5
  };
  EXPECT_EQ(combined, expected);

  // Gaps are left out and touching highlights are not joined.
  std::vector<Highlight> apart = {{0, 2, bold()}, {2, 3, bold()}, {5, 7, bold()}};
  EXPECT_EQ(ui::combine_highlights(apart, {}), apart);
}

// Every segment between two boundaries, with every highlight that covers it merged in list order: the plain
// reading of the combination, to hold the sweep to.
std::vector<Highlight> combined_segment_by_segment(const std::vector<Highlight>& first,
                                                   const std::vector<Highlight>& second) {
  // The first list goes in front because merging depends on order: a later colour is laid over an
  // earlier one.
  std::vector<Highlight> all = first;
  all.insert(all.end(), second.begin(), second.end());
  std::vector<std::size_t> bounds;
  for (const Highlight& h : all) bounds.insert(bounds.end(), {h.start, h.end});
  std::ranges::sort(bounds);
  // A bound left in twice would make a segment of no length, such as 3 to 3, and a highlight from
  // 0 to 6 would pass the cover test below and emit it.
  bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
  std::vector<Highlight> out;
  // Written as i + 1 because size() - 1 would wrap round when both lists are empty.
  for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
    std::optional<HighlightStyle> style;
    for (const Highlight& h : all) {
      // No highlight starts or ends inside a segment, so it covers all of it or none. Empty and
      // reversed highlights cover nothing, yet their ends still cut: 5 to 5 splits 0 to 10 in two.
      if (h.start > bounds[i] || h.end < bounds[i + 1]) continue;
      if (!style) style.emplace();
      style->merge(h.style);
    }
    // A segment covered only by a default style is still emitted; the optional tells that apart
    // from a gap.
    if (style) out.push_back({bounds[i], bounds[i + 1], *style});
  }
  return out;
}

TEST(Highlights, CombiningDeepOverlapsGivesWhatEachSegmentCoveredBy) {
  // Nested, crossing, repeated, empty and reversed highlights, as decorations of a long line pile up.
  std::mt19937 random(7);
  const std::vector<HighlightStyle> styles = {colored(ui::rgb(0xFF0000).with_alpha(0.5f)), bold(), faded(0.3f),
                                              colored(ui::rgb(0x00FF00)), HighlightStyle{}};
  for (int round = 0; round < 200; ++round) {
    std::vector<Highlight> lists[2];
    for (auto& list : lists) {
      const int n = static_cast<int>(random() % 12);
      for (int i = 0; i < n; ++i) {
        const std::size_t start = random() % 30;
        // One time in four the end is 0 to 2 before the start, with std::min keeping it from
        // wrapping below zero: start 1 and a draw of 2 give end 0.
        const std::size_t end =
            random() % 4 == 0 ? start - std::min<std::size_t>(start, random() % 3) : start + random() % 15;
        list.push_back({start, end, styles[random() % styles.size()]});
      }
    }
    ASSERT_EQ(ui::combine_highlights(lists[0], lists[1]), combined_segment_by_segment(lists[0], lists[1]))
        << "round " << round;
  }
}

TEST(Highlights, AppliedToATextStyle) {
  ui::TextStyle base;
  base.color = ui::rgb(0x000000);
  base.font_family = "Body";
  EXPECT_EQ(ui::highlighted_run(base, {}, 3).color, base.color);  // an empty style changes nothing
  EXPECT_EQ(ui::highlighted_run(base, {}, 3).font, base.font());

  HighlightStyle style = colored(ui::rgb(0xFFFFFF).with_alpha(0.5f));
  style.fade_out = 0.5f;
  style.font_style = ui::FontStyle::Italic;
  style.underline = ui::UnderlineStyle{std::nullopt, 1, true};
  ui::TextRun run = ui::highlighted_run(base, style, 4);
  EXPECT_EQ(run.len, 4u);
  EXPECT_NEAR(run.color.l, 0.5f, 1e-4);  // white at half alpha over black, then
  EXPECT_NEAR(run.color.a, 0.5f, 1e-4);  // faded by half
  EXPECT_EQ(run.font.style, ui::FontStyle::Italic);
  EXPECT_EQ(run.font.family, "Body");
  EXPECT_TRUE(run.underline->wavy);
}

}  // namespace
