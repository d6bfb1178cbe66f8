/*
 * Converts a provider's RGBA colours to HSLA, with hue as a fraction of a full turn, and orders
 * them by where their ranges start.
 */
#include "base/input/editor/lsp_state/document_colors.h"

#include <algorithm>
#include <cmath>

namespace base::input::lsp {

ui::Hsla rgba_to_hsla(const Color& c) {
  const float max = std::max({c.red, c.green, c.blue});
  const float min = std::min({c.red, c.green, c.blue});
  const float l = (max + min) / 2;
  const float d = max - min;
  // Black and white are taken out first, as the divisor would be 0 for them.
  const float s = (l == 0.0f || l == 1.0f) ? 0.0f : d / (l < 0.5f ? 2 * l : 2 - 2 * l);
  float h = 0;
  if (d != 0) {
    if (max == c.red) {
      h = std::fmod((c.green - c.blue) / d, 6.0f);
      // `fmod` keeps the sign, so a red with more blue than green comes out negative and is moved
      // up one turn: red 1, green 0, blue 0.5 gives -0.5, then 5.5, and a final hue of about
      // 0.917.
      if (h < 0) h += 6;
    } else if (max == c.green) {
      h = (c.blue - c.red) / d + 2;
    } else {
      h = (c.red - c.green) / d + 4;
    }
    h /= 6;
  }
  return ui::Hsla{h, s, l, c.alpha};
}

DocumentColorList to_document_colors(const std::vector<ColorInformation>& colors) {
  DocumentColorList out;
  out.reserve(colors.size());
  for (const ColorInformation& info : colors) out.emplace_back(info.range, rgba_to_hsla(info.color));
  // Only starts are compared; entries with equal starts keep the provider's order.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first.start < b.first.start; });
  return out;
}

}  // namespace base::input::lsp
