/*
 * Checks the light palette against fixed hex colours, and checks that reading the global theme
 * does not install it while asking for mutable access does.
 */
#include "base/theme/theme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "ui/test_platform/test_app_context.h"

namespace base::theme {
namespace {

// Rounds each channel instead of truncating: a lightness of 0.039 gives 9.945, which must become
// 0x0A, not 0x09. Alpha is left out of the result, so callers compare it separately.
std::uint32_t hex_of(ui::Hsla c) {
  const ui::Rgba rgba = ui::to_rgba(c);
  const auto channel = [](float v) { return static_cast<std::uint32_t>(std::lround(v * 255)); };
  return channel(rgba.r) << 16 | channel(rgba.g) << 8 | channel(rgba.b);
}

TEST(Theme, LightPaletteMatchesItsHexValues) {
  // Listed in the index order of `ColorTokens::at`, so reordering the tokens means reordering
  // these values.
  const std::uint32_t expected[18] = {0xFFFFFF, 0x0A0A0A, 0xFFFFFF, 0x0A0A0A, 0x171717, 0xFAFAFA,
                                      0xE5E5E5, 0x171717, 0xF5F5F5, 0x737373, 0xF5F5F5, 0x171717,
                                      0xEF4444, 0xFAFAFA, 0xE5E5E5, 0xE5E5E5, 0xA3A3A3, 0x55A0FC};
  const theme_tokens::ColorTokens tokens = theme_tokens::ColorTokens::light();
  for (std::size_t i = 0; i < 18; ++i) {
    EXPECT_EQ(hex_of(tokens.at(i)), expected[i]) << "token " << i;
    // Only the last token is translucent.
    EXPECT_FLOAT_EQ(tokens.at(i).a, i == 17 ? 0.3f : 1.0f) << "token " << i;
  }
  EXPECT_FLOAT_EQ(tokens.text.l, 0.039f);
  // Hue is stored as a fraction of a full turn, hence the factor of 360.
  EXPECT_NEAR(tokens.selection.h * 360, 213.05f, 0.01f);
}

TEST(Theme, CopyBeforeInstallLeavesNoGlobalAndMutableAccessInstallsIt) {
  ui::TestAppContext cx;
  // Taken by value, so it stays usable after the mutable access below installs a theme.
  Theme copy = Theme::global(cx.app());
  EXPECT_FALSE(cx.app().has_global<Theme>());
  EXPECT_EQ(copy.scrollbar_timing.hide_delay, std::chrono::seconds(2));
  EXPECT_EQ(copy.scrollbar_timing.default_show, scrollbar::ScrollbarShow::Scrolling);

  Theme::global_mut(cx.app()).scrollbar_timing.slide_on_show = true;
  EXPECT_TRUE(cx.app().has_global<Theme>());
  EXPECT_TRUE(Theme::global(cx.app()).scrollbar_timing.slide_on_show) << "later reads see the installed theme";
}

}  // namespace
}  // namespace base::theme
