/*
 * Computes the window's measures from viewport, zoom and line height, without any state. The
 * footer limit is the base of the preview's paddings, and all of them share the editor's top
 * padding and the same count of lines to keep, so a change to one shifts the others.
 */
#include "src/window/window_layout.h"

#include <bit>
#include <cstdint>

namespace window {

namespace {

// The key that orders floats totally: the bits as a signed integer, negative values' magnitude bits flipped.
std::int32_t total_key(float v) {
  auto bits = std::bit_cast<std::int32_t>(v);
  // The shift gives a mask of 0 for positive values and 0x7FFFFFFF for negative ones. So -1
  // (0xBF800000) becomes 0xC07FFFFF and -2 (0xC0000000) becomes 0xBFFFFFFF, which is smaller as a
  // signed integer.
  return bits ^ static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 31) >> 1);
}

}  // namespace

float total_min(float a, float b) { return total_key(b) < total_key(a) ? b : a; }
float total_max(float a, float b) { return total_key(b) > total_key(a) ? b : a; }

ui::Edges<ui::Pixels> editor_padding(float viewport_width, float zoom) {
  // At zoom 1 a viewport of 1000 gives 70 a side; one of 900 would give 20, so 32 is used.
  float side = total_max((viewport_width - 860 * zoom) / 2, 32 * zoom);
  return {48 * zoom, side, 0, side};
}

ui::Edges<ui::Pixels> editor_frame_padding(ui::Edges<ui::Pixels> text_padding, bool folding) {
  const float gutter = folding ? 6 + 18 : 6;
  constexpr float END_GAP = 10;
  // With sides of 70 and folding on, right becomes 60 and left 46. Sides narrower than the gutter
  // stop at 0.
  return {text_padding.top, total_max(text_padding.right - END_GAP, 0), text_padding.bottom,
          total_max(text_padding.left - gutter, 0)};
}

DocumentMetrics document_metrics(std::optional<float> font_size, float zoom) {
  float size = font_size.value_or(19.0f);
  // Keeps the default proportion of 33 to 19: a size of 38 gives a line of 66.
  float line = font_size ? *font_size * 33 / 19 : 33.0f;
  return {size * zoom, line * zoom, line / 2 * zoom};
}

namespace {

// The lines the text keeps in sight below its top padding: two where the height below the titlebar holds them.
float lines_kept(float below, float text_top, float line_height) { return below - text_top >= 2 * line_height ? 2 : 1; }

}  // namespace

float footer_band_limit(float viewport_height, float zoom, float line_height) {
  const float below = viewport_height - TITLEBAR_HEIGHT;
  const float text_top = editor_padding(0, zoom).top;
  const float text = text_top + lines_kept(below, text_top, line_height) * line_height;
  // At zoom 1 with lines of 33, a viewport of 640 leaves 600 and the limit is 150. One of 140
  // leaves 100, keeps one line, and gives 19, the rest after 48 + 33.
  return total_max(total_min(below / 4, below - text), 0);
}

float preview_top_padding(float viewport_height, float zoom, float line_height, float first_line) {
  const float area = viewport_height - TITLEBAR_HEIGHT - footer_band_limit(viewport_height, zoom, line_height);
  // In that 140 viewport the area is 81, so a first line ending at 50 cuts the padding from 48 to
  // 31.
  return total_max(total_min(editor_padding(0, zoom).top, area - first_line), 0);
}

float preview_bottom_padding(float viewport_height, float zoom, float line_height) {
  const float below = viewport_height - TITLEBAR_HEIGHT;
  const float lines = lines_kept(below, editor_padding(0, zoom).top, line_height) * line_height;
  const float least_area = below - footer_band_limit(viewport_height, zoom, line_height);
  return total_max(total_min(96 * zoom, least_area - lines), 0);
}

std::string_view key_context(const OpenPanels& open) {
  // The order of the tests is the precedence: with both rewrite and preview open, the context is
  // "Rewrite". `settings` has no context of its own here.
  if (open.leave_question) return "LeaveQuestion";
  if (open.whats_new) return "WhatsNew";
  if (open.editing_menu) return "EditingMenu";
  if (open.rewrite) return "Rewrite";
  if (open.preview) return "Preview";
  return "Editing";
}

int chrome_fade_millis(bool hovered) { return hovered ? 150 : 300; }

}  // namespace window
