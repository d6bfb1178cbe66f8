/*
 * Builds the theme's default design values: a light palette, a type scale, radii and spacing, with
 * the shadow lists left empty. The default tokens take their colours from ColorTokens::light, and
 * ColorTokens::at reads a palette's colours by number.
 */
#include "base/theme/theme_tokens.h"

#include "ui/panic.h"
#include "ui/text/font.h"

namespace base::theme_tokens {

namespace {

// Hue in degrees, as the palette is written.
ui::Hsla hsla(float hue_degrees, float s, float l, float a) { return {hue_degrees / 360.0f, s, l, a}; }

}  // namespace

ColorTokens ColorTokens::light() {
  const ui::Hsla white = hsla(0, 0, 1.0f, 1);
  const ui::Hsla ink = hsla(0, 0, 0.039f, 1);
  const ui::Hsla strong = hsla(0, 0, 0.09f, 1);
  const ui::Hsla near_white = hsla(0, 0, 0.98f, 1);
  const ui::Hsla soft = hsla(0, 0, 0.898f, 1);
  const ui::Hsla faint = hsla(0, 0, 0.961f, 1);
  // Several tokens share one local colour, so changing soft also changes line and field_line.
  return ColorTokens{
      .backdrop = white,
      .text = ink,
      .panel = white,
      .panel_text = ink,
      .strong = strong,
      .strong_text = near_white,
      .soft = soft,
      .soft_text = strong,
      .faint = faint,
      .faint_text = hsla(0, 0, 0.451f, 1),
      .tint = faint,
      .tint_text = strong,
      .alert = hsla(0, 0.842f, 0.602f, 1),
      .alert_text = near_white,
      .line = soft,
      .field_line = soft,
      .outline = hsla(0, 0, 0.639f, 1),
      .selection = ui::rgb(0x55A0FC).with_alpha(0.3f),
  };
}

const ui::Hsla& ColorTokens::at(std::size_t index) const {
  // The order here defines the token numbers, from backdrop at 0 to selection at 17, so an entry
  // inserted midway renumbers those after it. The pointers lead to members, so the returned
  // reference lives as long as the palette, not this local table.
  const ui::Hsla* tokens[] = {&backdrop, &text,       &panel, &panel_text, &strong,  &strong_text,
                              &soft,     &soft_text,  &faint, &faint_text, &tint,    &tint_text,
                              &alert,    &alert_text, &line,  &field_line, &outline, &selection};
  if (index >= std::size(tokens)) ui::panic("colour token number out of range");
  return *tokens[index];
}

SemanticThemeTokens SemanticThemeTokens::make_default() {
  // Steps are found by position, not size: the 13 px step stands last, after 20 px, and sorting
  // them would change what each index yields.
  return SemanticThemeTokens{
      .shadows = {},
      .typography = {".SystemUIFont",
                     ui::SYSTEM_MONO_FONT_FAMILY,
                     {TextStep{12, 16, 400}, TextStep{14, 20, 400}, TextStep{16, 24, 400}, TextStep{18, 28, 400},
                      TextStep{20, 28, 400}, TextStep{13, 20, 400}}},
      .colors = ColorTokens::light(),
      .radii = {0, 3, 6, 8, 12, 9999},
      .spacing = {2, 4, 8, 12, 16, 24, 32},
  };
}

}  // namespace base::theme_tokens
