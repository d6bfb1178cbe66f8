/*
 * Checks colour conversion, blending and fading, and how style refinements are layered. Hsla
 * components, hue included, run from 0 to 1, and conversions are compared with a tolerance because
 * they round.
 */
#include "ui/style/color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ui/style/style.h"

namespace {

void expect_near(ui::Hsla actual, ui::Hsla expected) {
  // A plain difference: hues just below 1 and at 0 count as far apart, though they are neighbours
  // on the colour wheel.
  EXPECT_NEAR(actual.h, expected.h, 1e-4);
  EXPECT_NEAR(actual.s, expected.s, 1e-4);
  EXPECT_NEAR(actual.l, expected.l, 1e-4);
  EXPECT_NEAR(actual.a, expected.a, 1e-4);
}

TEST(Color, HexValuesConvertByTheStandardFormulaAndBack) {
  struct Case {
    ui::Hsla converted;
    ui::Hsla expected;
  };
  // For 0x55A0FC blue is largest: the hue is (4 + (85 - 160) / 167) / 6 = 0.5918, and the
  // lightness (252 + 85) / 510 = 0.6608.
  std::vector<Case> cases = {
      {ui::rgb(0xFF0000), {0, 1, 0.5f, 1}},
      {ui::rgb(0x00FF00), {1.0f / 3, 1, 0.5f, 1}},
      {ui::rgb(0x0000FF), {2.0f / 3, 1, 0.5f, 1}},
      {ui::rgb(0xFF00FF), {5.0f / 6, 1, 0.5f, 1}},  // red largest, negative remainder wraps
      {ui::rgb(0xFFFFFF), {0, 0, 1, 1}},
      {ui::rgb(0x000000), {0, 0, 0, 1}},
      {ui::rgb(0x55A0FC), {0.5918f, 0.9653f, 0.6608f, 1}},
      {ui::rgba(0x80808040), {0, 0, 0.502f, 0.251f}},
  };
  for (const Case& c : cases) {
    expect_near(c.converted, c.expected);
    expect_near(ui::to_hsla(ui::to_rgba(c.converted)), c.expected);
  }
}

TEST(Color, BlendOpacityAndFadeOut) {
  ui::Hsla red = ui::rgb(0xFF0000), blue = ui::rgb(0x0000FF);
  expect_near(ui::blend(red, blue.with_alpha(0)), red);
  expect_near(ui::blend(red, blue), blue);
  // Compared as RGB, where an even mix of red and blue is half of each.
  ui::Rgba half = ui::to_rgba(ui::blend(red, blue.with_alpha(0.5f)));
  EXPECT_NEAR(half.r, 0.5f, 1e-4);
  EXPECT_NEAR(half.b, 0.5f, 1e-4);
  EXPECT_NEAR(half.a, 1, 1e-4);
  EXPECT_EQ(red.opacity(0.4f).a, 0.4f);
  EXPECT_EQ(red.fade_out(0.25f).a, 0.75f);
  // Fading by more than the whole stops at 0 instead of going negative.
  EXPECT_EQ(red.fade_out(2).a, 0);

  // Fading a background fades every colour of a gradient.
  ui::Background gradient = ui::LinearGradient{90, {red, 0}, {blue.with_alpha(0.5f), 1}};
  auto faded = std::get<ui::LinearGradient>(gradient.opacity(0.5f).fill);
  EXPECT_EQ(faded.from.color.a, 0.5f);
  // Opacity scales the existing alpha, 0.5 x 0.5, rather than replacing it.
  EXPECT_EQ(faded.to.color.a, 0.25f);
  EXPECT_EQ(ui::Background(red).opacity(0.5f), ui::Background(red.with_alpha(0.5f)));
}

TEST(Style, RefinementsLaySetPropertiesOverTheBase) {
  ui::Style base;
  base.background = ui::rgb(0x111111);
  base.opacity = 0.4f;
  base.text.font_size = ui::px(13);
  ui::StyleRefinement hover;
  hover.opacity = 0.9f;
  hover.text.color = ui::rgb(0x222222);
  ui::StyleRefinement later;
  later.opacity = 1;
  // Refinements can be merged before they reach the base: the later opacity of 1 replaces 0.9,
  // while the text colour, unset in the later one, survives.
  hover.refine(later);
  base.refine(hover);
  EXPECT_EQ(base.background, ui::rgb(0x111111));
  EXPECT_EQ(base.opacity, 1);
  EXPECT_EQ(base.text.font_size, ui::px(13));
  EXPECT_EQ(base.text.color, ui::rgb(0x222222));

  ui::TextStyle inherited;
  inherited.refine(base.text);
  // The size is set in pixels, so the 16 passed in does not affect it.
  EXPECT_EQ(inherited.font_size_px(16), 13);
  EXPECT_EQ(inherited.line_height_px(16), 16.25f);  // 125 % of the size by default
}

}  // namespace
