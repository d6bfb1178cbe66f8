#include "base/input/editor/display_map/token_layout_cache.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/monospace_measurement.h"

namespace base::input::token_presentation {
namespace {

using display_map::text_wrapper::InlineMetric;
using inline_tokens::InlineToken;
using inline_tokens::InlineTokenSpan;

const InlineToken NAME{"person", "1", "Ada"};
const InlineToken PLACE{"place", "2", "Paris"};

class TokenLayoutCacheTest : public ::testing::Test {
 protected:
  TokenLayoutInput input(std::size_t revision) { return {spans_, revision, &text_, LONGEST_LINE, measurer_.get()}; }

  // "ab @x cd" then the longest line, 17 bytes; tokens over "@x" and over "longest".
  static constexpr std::size_t LONGEST_LINE = 1;
  rope::Rope text_{"ab @x cd\nlongest line here"};
  std::vector<InlineTokenSpan> spans_ = {{NAME, {3, 5}}, {PLACE, {9, 16}}};
  display_map::testing::MonospaceMeasurement measurement_;
  std::unique_ptr<display_map::text_wrapper::LineMeasurer> measurer_ = measurement_.line_measurer(ui::Font{}, 16);
  TokenStyleKey style_{ui::Font{}, 16, 400, 20, false};
};

TEST_F(TokenLayoutCacheTest, MetricsFollowWidthsStyleAndRevision) {
  TokenLayoutCache cache;
  const std::vector<MeasuredChip> chips = {{NAME, 50}, {PLACE, 70}};
  const auto first = cache.update(chips, style_, input(1));
  EXPECT_EQ(*first, (std::vector<InlineMetric>{{3, 5, 50}, {9, 16, 70}}));
  EXPECT_EQ(cache.update(chips, style_, input(1)), first) << "an unchanged frame keeps the list";
  EXPECT_NE(cache.update(chips, style_, input(2)), first) << "a new token revision rebuilds it";

  const std::vector<MeasuredChip> wider = {{NAME, 55}};
  EXPECT_EQ(*cache.update(wider, style_, input(2)), (std::vector<InlineMetric>{{3, 5, 55}, {9, 16, 70}}));

  // A new style forgets the widths measured in the old one: only the chips measured again have metrics.
  TokenStyleKey bigger = style_;
  bigger.font_size = 18;
  EXPECT_EQ(*cache.update(wider, bigger, input(2)), (std::vector<InlineMetric>{{3, 5, 55}}));
  EXPECT_EQ(cache.width_of(PLACE), std::nullopt);

  // Widths of tokens that are gone are dropped.
  spans_.pop_back();
  cache.update(chips, bigger, input(3));
  EXPECT_EQ(cache.width_of(PLACE), std::nullopt);
  EXPECT_EQ(cache.width_of(NAME), 50.0f);
}

TEST_F(TokenLayoutCacheTest, WidestLineCountsChipsWhileSoftWrapIsOff) {
  TokenStyleKey no_wrap = style_;
  no_wrap.soft_wrap_off = true;
  struct Case {
    float name_width;
    float place_width;
    float widest;
  };
  // Line 0: "ab " and " cd" (60) around the first chip; line 1: " line here" (100) after the second.
  const std::vector<Case> cases = {{50, 10, 110}, {200, 10, 260}, {10, 100, 200}};
  for (const Case& c : cases) {
    TokenLayoutCache cache;
    const std::vector<MeasuredChip> chips = {{NAME, c.name_width}, {PLACE, c.place_width}};
    cache.update(chips, no_wrap, input(1));
    EXPECT_EQ(cache.widest_line_width(), c.widest) << c.name_width << " " << c.place_width;
  }
}

}  // namespace
}  // namespace base::input::token_presentation
