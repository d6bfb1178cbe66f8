/*
 * Checks how spelling marks are kept current when lines are checked again. One test applies the
 * splices to a list of marks and compares the outcome with a list written out by hand; the other
 * asks which run of marks a range reaches or a point falls in. Marks are built from byte ranges
 * with spelling_marks, so the cases read as offsets into the text, listed in text order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "src/text_change/text_change_marks.h"
#include "src/theme/theme.h"

namespace {

using keldo_text::ByteRange;
using text_change::TextDecoration;
using Ranges = std::vector<ByteRange>;

// The marks held after the splices, each made on what the ones before it left, as the editor's set makes them.
std::vector<TextDecoration> spliced(std::vector<TextDecoration> held, const Ranges& lines, const Ranges& found,
                                    const ui::HighlightStyle& style) {
  // Order matters: keep_front and keep_back count from the two ends of the list as the splices
  // before have left it, not of the list first passed in.
  for (text_change::SpellingSplice& splice : text_change::spelling_splices(held, lines, found, style)) {
    // If the two kept ends overlapped, the erase below would be given a range whose start lies
    // past its end.
    EXPECT_LE(splice.keep_front + splice.keep_back, held.size());
    held.erase(held.begin() + static_cast<std::ptrdiff_t>(splice.keep_front),
               held.end() - static_cast<std::ptrdiff_t>(splice.keep_back));
    held.insert(held.begin() + static_cast<std::ptrdiff_t>(splice.keep_front), splice.middle.begin(),
                splice.middle.end());
  }
  return held;
}

TEST(SpellingMarks, TheMarksOfTheLinesCheckedGiveWayToThoseFoundThereAndTheOthersStay) {
  const ui::HighlightStyle style =
      text_change::spelling_style(theme::Theme::for_appearance(ui::WindowAppearance::Light));
  const struct {
    const char* name;
    Ranges held;
    Ranges lines;
    Ranges found;
    Ranges after;
  } cases[] = {
      {"one line among others",
       {{0, 3}, {12, 15}, {14, 16}, {30, 33}},
       {{10, 20}},
       {{11, 13}},
       {{0, 3}, {11, 13}, {30, 33}}},
      {"a line that gains marks, then one that loses them",
       {{0, 3}, {12, 15}, {22, 24}, {26, 28}, {40, 43}},
       {{10, 20}, {20, 30}},
       {{10, 11}, {13, 14}, {16, 18}},
       {{0, 3}, {10, 11}, {13, 14}, {16, 18}, {40, 43}}},
      {"lines apart, the first losing its marks",
       {{1, 2}, {3, 4}, {12, 14}, {25, 27}},
       {{0, 10}, {20, 30}},
       {{21, 23}, {24, 26}},
       {{12, 14}, {21, 23}, {24, 26}}},
      {"a mark reaching in from before the line", {{5, 12}, {14, 16}}, {{10, 20}}, {}, {}},
      {"nothing held", {}, {{0, 10}, {10, 20}}, {{2, 4}, {12, 14}}, {{2, 4}, {12, 14}}},
      {"what lies in no line checked is not taken",
       {{2, 4}},
       {{10, 20}},
       {{2, 4}, {5, 6}, {12, 13}, {25, 26}},
       {{2, 4}, {12, 13}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(spliced(text_change::spelling_marks(c.held, style), c.lines, c.found, style),
              text_change::spelling_marks(c.after, style))
        << c.name;
  }
}

TEST(SpellingMarks, TheMarksReachingARangeOrHoldingAPoint) {
  const std::vector<TextDecoration> held = text_change::spelling_marks(Ranges{{0, 3}, {5, 9}, {12, 14}}, {});
  const struct {
    ByteRange range;
    // Index of the first mark reached and the index past the last. An empty run still has a place:
    // 3-5 only touches 0-3 and 5-9, so it gives 1 and 1.
    std::pair<std::size_t, std::size_t> reached;
  } cases[] = {
      {{3, 5}, {1, 1}},    // between two marks, touching both
      {{2, 6}, {0, 2}},    //
      {{7, 7}, {1, 2}},    // a point inside a mark
      {{5, 5}, {1, 1}},    // a point at a mark's start is not inside it
      {{9, 9}, {2, 2}},    // nor one at its end
      {{0, 20}, {0, 3}},   //
      {{20, 30}, {3, 3}},  // after them all
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text_change::spelling_marks_reaching(held, c.range), c.reached) << c.range.start << "-" << c.range.end;
  }
}

}  // namespace
