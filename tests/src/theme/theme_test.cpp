/*
 * Pins the light and dark palettes to expected colours, then checks what a rounded table can't
 * show: colours that must equal each other exactly, greys with no hue, and error text that stands
 * out from its ground. The table drives the first test through pointers to members, so one loop
 * reads the same role out of both palettes. Channels are fractions, with hue as a part of the full
 * circle and an alpha of 1 for opaque.
 */
#include "src/theme/theme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "tests/support/contrast.h"
#include "ui/platform.h"

namespace {

using theme::Theme;
using ui::WindowAppearance;

// One role of the palette. The member pointer belongs to no theme, so the same row reads its field
// from the light one and the dark one; the name serves the failure messages.
struct Row {
  const char* name;
  ui::Hsla Theme::*field;
  ui::Hsla light;
  ui::Hsla dark;
};

// The palettes in HSLA, rounded to four places.
const std::vector<Row> ROWS{
    {"background", &Theme::background, {0, 0, 0.9804f, 1}, {0.6061f, 0.1209f, 0.1784f, 1}},
    {"surface", &Theme::surface, {0, 0, 1, 1}, {0.6111f, 0.1376f, 0.2137f, 1}},
    {"text", &Theme::text, {0.6333f, 0.0649f, 0.151f, 1}, {0.5926f, 0.1475f, 0.8804f, 1}},
    {"muted", &Theme::muted, {0.619f, 0.0279f, 0.5078f, 1}, {0.6373f, 0.0762f, 0.5627f, 1}},
    {"faint", &Theme::faint, {0.6667f, 0.0417f, 0.7176f, 1}, {0.6083f, 0.098f, 0.4f, 1}},
    {"border", &Theme::border, {0.6667f, 0.0204f, 0.9039f, 1}, {0.6042f, 0.129f, 0.2431f, 1}},
    {"raised", &Theme::raised, {0.6667f, 0.037f, 0.9471f, 1}, {0.6042f, 0.1311f, 0.2392f, 1}},
    {"hover", &Theme::hover, {0, 0, 0, 0.0471f}, {0, 0, 1, 0.0549f}},
    {"accent", &Theme::accent, {0.6377f, 0.6269f, 0.6216f, 1}, {0.5848f, 0.716f, 0.6824f, 1}},
    {"danger", &Theme::danger, {8 / 360.0f, 0.6f, 0.47f, 1}, {8 / 360.0f, 0.65f, 0.72f, 1}},
    {"selection", &Theme::selection, {0.6377f, 0.6269f, 0.6216f, 0.2392f}, {0.5848f, 0.716f, 0.6824f, 0.2392f}},
    {"mark_hard", &Theme::mark_hard, {45 / 360.0f, 0.9f, 0.55f, 0.2f}, {45 / 360.0f, 0.8f, 0.5f, 0.16f}},
    {"mark_very_hard", &Theme::mark_very_hard, {5 / 360.0f, 0.75f, 0.6f, 0.2f}, {5 / 360.0f, 0.7f, 0.55f, 0.2f}},
    {"mark_weakener", &Theme::mark_weakener, {275 / 360.0f, 0.6f, 0.62f, 0.2f}, {275 / 360.0f, 0.55f, 0.65f, 0.22f}},
    {"mark_term", &Theme::mark_term, {180 / 360.0f, 0.6f, 0.42f, 0.22f}, {180 / 360.0f, 0.5f, 0.5f, 0.24f}},
    {"mark_style", &Theme::mark_style, {325 / 360.0f, 0.65f, 0.58f, 0.2f}, {325 / 360.0f, 0.55f, 0.62f, 0.22f}},
    {"mark_review", &Theme::mark_review, {85 / 360.0f, 0.85f, 0.6f, 0.4f}, {85 / 360.0f, 0.65f, 0.45f, 0.3f}},
    {"mark_passive", &Theme::mark_passive, {140 / 360.0f, 0.5f, 0.45f, 0.22f}, {140 / 360.0f, 0.45f, 0.5f, 0.25f}},
    {"scrim", &Theme::scrim, {0, 0, 0, 0.25f}, {0, 0, 0, 0.5f}},
    {"glass", &Theme::glass, {0, 0, 1, 0.55f}, {0, 0, 1, 0.07f}},
    {"glass_hover", &Theme::glass_hover, {0, 0, 1, 0.8f}, {0, 0, 1, 0.12f}},
    {"glass_border", &Theme::glass_border, {0, 0, 0, 0.08f}, {0, 0, 1, 0.1f}},
    {"glass_highlight", &Theme::glass_highlight, {0, 0, 1, 0.9f}, {0, 0, 1, 0.16f}},
    {"glass_shadow", &Theme::glass_shadow, {0, 0, 0, 0.12f}, {0, 0, 0, 0.4f}},
};

void expect_near(const ui::Hsla& actual, const ui::Hsla& expected, const std::string& what) {
  // Half a unit of the fourth decimal, the most that rounding to four places can move a value. The
  // light background's lightness is 250/255 = 0.980392, which the table gives as 0.9804, about
  // 0.000008 away.
  constexpr float PLACES = 0.00005f;
  EXPECT_NEAR(actual.h, expected.h, PLACES) << what;
  EXPECT_NEAR(actual.s, expected.s, PLACES) << what;
  EXPECT_NEAR(actual.l, expected.l, PLACES) << what;
  EXPECT_NEAR(actual.a, expected.a, PLACES) << what;
}

TEST(Palette, EveryRoleHasItsLightAndDarkColour) {
  // Counts the roles by size, taking Theme to hold nothing but colours: a field added there
  // without a row here stops the test at this line. A row entered twice would hide one left out,
  // so each row needs a field of its own.
  ASSERT_EQ(ROWS.size() * sizeof(ui::Hsla), sizeof(Theme));
  const Theme light = Theme::for_appearance(WindowAppearance::Light);
  const Theme dark = Theme::for_appearance(WindowAppearance::Dark);
  for (const Row& row : ROWS) {
    // The dot binds tighter than the member-pointer operator, so row.field is read first and then
    // applied to the theme.
    expect_near(light.*row.field, row.light, std::string("light ") + row.name);
    expect_near(dark.*row.field, row.dark, std::string("dark ") + row.name);
  }
}

TEST(Palette, AppearancesPickTheLightOrTheDarkPalette) {
  const Theme light = Theme::for_appearance(WindowAppearance::Light);
  const Theme dark = Theme::for_appearance(WindowAppearance::Dark);
  // Were both palettes the same, the comparisons below would hold whichever one was picked.
  EXPECT_NE(light, dark);
  EXPECT_EQ(Theme::for_appearance(WindowAppearance::VibrantLight), light);
  EXPECT_EQ(Theme::for_appearance(WindowAppearance::VibrantDark), dark);
  // An appearance given as a bare number instead of one of the names above gets the dark palette.
  EXPECT_EQ(Theme::for_appearance(static_cast<WindowAppearance>(7)), dark);
}

// Compares with plain equality where the table allows a tolerance, so a colour made from another
// must match it to the last bit. The alpha 61/255 is the 0.2392 of the selection row, and the hue
// 8/360 comes out the same because the same float division is done on both sides.
TEST(Palette, ConvertedColoursKeepTheirExactProperties) {
  for (WindowAppearance appearance : {WindowAppearance::Light, WindowAppearance::Dark}) {
    const Theme t = Theme::for_appearance(appearance);
    // The selection is the accent itself, only translucent.
    EXPECT_EQ(t.selection, t.accent.with_alpha(61 / 255.0f));
    EXPECT_EQ(t.danger.h, 8 / 360.0f);
  }
  const Theme light = Theme::for_appearance(WindowAppearance::Light);
  // Greys have no hue or saturation, white included (lightness exactly 1 must not divide by zero).
  EXPECT_EQ(light.background, (ui::Hsla{0, 0, 250 / 255.0f, 1}));
  EXPECT_EQ(light.surface, (ui::Hsla{0, 0, 1, 1}));
}

using test_contrast::contrast;

// Error sentences (a failed download, a setup that could not be saved) are read on the window, the panels and the
// selected rows of lists, in both palettes.
TEST(Palette, ErrorTextIsReadableOnEveryBackground) {
  for (WindowAppearance appearance : {WindowAppearance::Light, WindowAppearance::Dark}) {
    const Theme t = Theme::for_appearance(appearance);
    // Deduced from a literal, the first type of each pair is const char* whatever the name's
    // length, so the three pairs share one type and can stand in one braced list.
    for (const auto& [name, ground] :
         {std::pair{"background", t.background}, std::pair{"surface", t.surface}, std::pair{"raised", t.raised}}) {
      EXPECT_GE(contrast(t.danger, ground), 4.5f) << name << (appearance == WindowAppearance::Dark ? " dark" : "");
    }
  }
}

}  // namespace
