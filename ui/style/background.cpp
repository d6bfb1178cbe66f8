/*
 * Fades a fill through its colours' alpha alone; a gradient keeps its angle and stop positions,
 * and `factor` is not clamped.
 */
#include "ui/style/background.h"

namespace ui {

Background Background::opacity(float factor) const {
  if (const auto* color = std::get_if<Hsla>(&fill)) return color->opacity(factor);
  LinearGradient gradient = std::get<LinearGradient>(fill);
  gradient.from.color = gradient.from.color.opacity(factor);
  gradient.to.color = gradient.to.color.opacity(factor);
  return gradient;
}

}  // namespace ui
