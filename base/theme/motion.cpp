/*
 * Turns a transition's progress into an eased value, through a built-in curve or a supplied
 * function, and builds the plots' default motion, whose three transitions share one function
 * object. Transition::ease clamps first, so ease_curve can rely on t lying in 0 to 1.
 */
#include "base/theme/motion.h"

#include <algorithm>
#include <cmath>

namespace base::motion {

namespace {

float ease_curve(Curve curve, float t) {
  switch (curve) {
    case Curve::Linear:
      return t;
    case Curve::EaseIn:
      return t * t;
    case Curve::EaseOut:
      return 1 - (1 - t) * (1 - t);
    case Curve::EaseInOut:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Curve::EaseInCubic:
      return t * t * t;
    case Curve::EaseOutCubic:
      return 1 - std::pow(1 - t, 3.0f);
    case Curve::EaseInOutCubic:
      // Both halves give 0.5 at the midpoint; t = 0.75 gives 1 - 0.125 / 2 = 0.9375.
      return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
  }
  return t;
}

}  // namespace

float Transition::ease(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  if (const auto* curve = std::get_if<Curve>(&easing)) return ease_curve(*curve, t);
  const auto& fn = std::get<std::shared_ptr<const EasingFn>>(easing);
  // A null pointer or an empty function means linear; calling an empty std::function would throw.
  return fn && *fn ? (*fn)(t) : t;
}

}  // namespace base::motion

namespace base::plot {

PlotMotion PlotMotion::make_default() {
  auto ease_out_cubic = std::make_shared<const motion::EasingFn>([](float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return 1 - (1 - t) * (1 - t) * (1 - t);
  });
  motion::Transition transition{{}, {}, 0, ease_out_cubic};
  return PlotMotion{transition, transition, transition};
}

}  // namespace base::plot
