/*
 * Builds the two colour palettes as plain values and picks between them by the window's
 * appearance. Theme::for_appearance and scrollbar_style both decide through is_light, so panels
 * and scrollbars switch together. Nothing is cached: a call builds its palette anew, and
 * input_style copies colours out of the palette it is called on, so a new appearance needs both
 * made again.
 */
#include "src/theme/theme.h"

#include "ui/platform.h"

#include "base/input/editor/highlighting.h"
#include "base/scrollbar/style_resolution.h"

namespace theme {
namespace {

using ui::rgb;
using ui::rgba;

// A colour given in degrees of hue.
ui::Hsla hsla(float degrees, float s, float l, float a) { return {degrees / 360.0f, s, l, a}; }

Theme light() {
  // Designated initialisers must follow the order in which Theme declares its fields; a field left
  // out compiles and silently takes its default. The last byte of an rgba value is opacity: 0x3d
  // in the selection is 61 of 255, about 24 % of the accent.
  return {
      .background = rgb(0xfafafa),
      .surface = rgb(0xffffff),
      .text = rgb(0x242529),
      .muted = rgb(0x7e8085),
      .faint = rgb(0xb4b4ba),
      .border = rgb(0xe6e6e7),
      .raised = rgb(0xf1f1f2),
      .hover = rgba(0x0000000c),
      .accent = rgb(0x6277db),
      .danger = hsla(8, 0.6f, 0.47f, 1),
      .selection = rgba(0x6277db3d),
      .mark_hard = hsla(45, 0.9f, 0.55f, 0.2f),
      .mark_very_hard = hsla(5, 0.75f, 0.6f, 0.2f),
      .mark_weakener = hsla(275, 0.6f, 0.62f, 0.2f),
      .mark_term = hsla(180, 0.6f, 0.42f, 0.22f),
      .mark_style = hsla(325, 0.65f, 0.58f, 0.2f),
      .mark_review = hsla(85, 0.85f, 0.6f, 0.4f),
      .mark_passive = hsla(140, 0.5f, 0.45f, 0.22f),
      .scrim = hsla(0, 0, 0, 0.25f),
      .glass = hsla(0, 0, 1, 0.55f),
      .glass_hover = hsla(0, 0, 1, 0.8f),
      .glass_border = hsla(0, 0, 0, 0.08f),
      .glass_highlight = hsla(0, 0, 1, 0.9f),
      .glass_shadow = hsla(0, 0, 0, 0.12f),
  };
}

// The hover overlay and the glass edge are white here and black in light(), since darkening would
// hardly show on these backgrounds.
Theme dark() {
  return {
      .background = rgb(0x282c33),
      .surface = rgb(0x2f343e),
      .text = rgb(0xdce0e5),
      .muted = rgb(0x878a98),
      .faint = rgb(0x5c6370),
      .border = rgb(0x363c46),
      .raised = rgb(0x353b45),
      .hover = rgba(0xffffff0e),
      .accent = rgb(0x74ade8),
      // Light enough to read as error text on every dark background at 4.5:1 or more.
      .danger = hsla(8, 0.65f, 0.72f, 1),
      .selection = rgba(0x74ade83d),
      .mark_hard = hsla(45, 0.8f, 0.5f, 0.16f),
      .mark_very_hard = hsla(5, 0.7f, 0.55f, 0.2f),
      .mark_weakener = hsla(275, 0.55f, 0.65f, 0.22f),
      .mark_term = hsla(180, 0.5f, 0.5f, 0.24f),
      .mark_style = hsla(325, 0.55f, 0.62f, 0.22f),
      .mark_review = hsla(85, 0.65f, 0.45f, 0.3f),
      .mark_passive = hsla(140, 0.45f, 0.5f, 0.25f),
      .scrim = hsla(0, 0, 0, 0.5f),
      .glass = hsla(0, 0, 1, 0.07f),
      .glass_hover = hsla(0, 0, 1, 0.12f),
      .glass_border = hsla(0, 0, 1, 0.1f),
      .glass_highlight = hsla(0, 0, 1, 0.16f),
      .glass_shadow = hsla(0, 0, 0, 0.4f),
  };
}

// A value not named here, including one added to the enum later, gets the dark side.
bool is_light(ui::WindowAppearance appearance) {
  return appearance == ui::WindowAppearance::Light || appearance == ui::WindowAppearance::VibrantLight;
}

}  // namespace

Theme Theme::for_appearance(ui::WindowAppearance appearance) { return is_light(appearance) ? light() : dark(); }

base::scrollbar::ScrollbarStyle scrollbar_style(ui::WindowAppearance appearance) {
  return is_light(appearance) ? base::scrollbar::ScrollbarStyle{} : base::scrollbar::thumbs_drawn_in(dark().text);
}

// Fields not assigned here keep the defaults of InputEditorStyle.
base::input::highlighting::InputEditorStyle Theme::input_style() const {
  base::input::highlighting::InputEditorStyle style;
  style.foreground = text;
  style.muted_foreground = muted;
  style.selection = selection;
  style.cursor = accent;
  return style;
}

}  // namespace theme
