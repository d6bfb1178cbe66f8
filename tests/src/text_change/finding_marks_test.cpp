/*
 * Tests the choices behind drawing findings: the colours for each kind, whether a finding counts
 * as a plain removal, and which of several overlapping marks are drawn. The functions are called
 * directly with small values, and no window is needed.
 */
#include "src/text_change/finding_marks.h"

#include <gtest/gtest.h>

#include "tests/src/window/finding_fixture.h"
#include "ui/platform.h"

namespace text_change {
namespace {

using analysis::ByteRange;
using analysis::Finding;
using analysis::Fix;
using analysis::Kind;
using window::finding;

TEST(FindingMarks, ColoursGroupTheKinds) {
  theme::Theme t = theme::Theme::for_appearance(ui::WindowAppearance::Light);
  struct Case {
    // The kinds are given as numbers and cast. Rows 5 and 15 share one colour, 16 and 26 another,
    // and 27 goes back to the colour of 5.
    unsigned kind;
    // The two colours differ only for kinds 2 and 4, whose mark is the accent at an alpha of 0.18
    // while the card has it in full.
    ui::Hsla card, mark;
  } cases[] = {
      {0, t.mark_hard, t.mark_hard},
      {1, t.mark_very_hard, t.mark_very_hard},
      {2, t.accent, t.accent.with_alpha(0.18f)},
      {3, t.mark_passive, t.mark_passive},
      {4, t.accent, t.accent.with_alpha(0.18f)},
      {5, t.mark_weakener, t.mark_weakener},
      {15, t.mark_weakener, t.mark_weakener},
      {16, t.mark_style, t.mark_style},
      {26, t.mark_style, t.mark_style},
      {27, t.mark_weakener, t.mark_weakener},
      {28, t.mark_term, t.mark_term},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kind_color(Kind(c.kind), t), c.card) << c.kind;
    EXPECT_EQ(mark_color(Kind(c.kind), t), c.mark) << c.kind;
  }
}

TEST(FindingMarks, RemovalIsARemoveFixWithNoOtherChoice) {
  Finding remove = finding(Kind::FillerWord, {0, 4}, Fix{"Remove", "", {0, 4}});
  // The first fix is the same removal as above, but the list after it offers another choice, and
  // that alone makes the finding no removal.
  Finding remove_with_choices =
      finding(Kind::FillerWord, {0, 4}, Fix{"Remove", "", {0, 4}}, {Fix{"Use “a”", "a", {0, 4}}});
  Finding other = finding(Kind::FillerWord, {0, 4}, Fix{"Use “so”", "so", {0, 4}});
  EXPECT_TRUE(is_removal(remove));
  EXPECT_FALSE(is_removal(remove_with_choices));
  EXPECT_FALSE(is_removal(other));
  EXPECT_FALSE(is_removal(Finding{}));
}

TEST(FindingMarks, ThinningKeepsOnlyMarksThatReachFurther) {
  struct Case {
    std::vector<ByteRange> ranges;
    // These are indices into `ranges`, in the order of drawing: {8, 9} comes first in its list but
    // is drawn last, so its index 0 ends the result.
    std::vector<std::size_t> kept;
  } cases[] = {
      {{}, {}},
      {{{0, 4}, {0, 9}}, {1}},                // same start: the longer one
      {{{5, 9}, {2, 9}}, {1}},                // same end: the earlier one
      {{{0, 6}, {3, 10}}, {0, 1}},            // starts inside, ends beyond: kept too
      {{{0, 10}, {2, 4}, {12, 14}}, {0, 2}},  // nested: dropped
      {{{8, 9}, {0, 2}, {3, 5}}, {1, 2, 0}},  // drawn in start order
      {{{0, 0}, {0, 0}}, {0}},                // an empty range reaches as far as its twin
  };
  // Read in start order, a range stays only when it ends beyond those before it. After {0, 10},
  // the range {2, 4} adds nothing and goes, while {12, 14} reaches further and stays. Of two equal
  // ranges one is kept, even when both are empty.
  for (const auto& c : cases) EXPECT_EQ(thinned_marks(c.ranges), c.kept);
}

}  // namespace
}  // namespace text_change
