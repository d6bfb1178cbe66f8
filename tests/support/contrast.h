#pragma once
// The contrast ratio of two opaque colours, as the accessibility guidelines count it: the lighter one's relative
// luminance plus 0.05 over the darker one's plus 0.05.

#include <algorithm>
#include <cmath>

#include "ui/style/color.h"

namespace test_contrast {

inline double contrast(ui::Hsla a, ui::Hsla b) {
  auto luminance = [](ui::Hsla c) {
    const ui::Rgba rgb = ui::to_rgba(c);
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(rgb.r) + 0.7152 * channel(rgb.g) + 0.0722 * channel(rgb.b);
  };
  const double x = luminance(a), y = luminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

}  // namespace test_contrast
