#pragma once

// Motion values the theme carries for animated widgets. Nothing animates with them yet; their defaults are fixed.

#include <cstdint>
#include <functional>
#include <memory>
#include <variant>

#include "ui/clock.h"

namespace base::motion {

// The built-in easing curves.
enum class Curve : std::uint8_t { Linear, EaseIn, EaseOut, EaseInOut, EaseInCubic, EaseOutCubic, EaseInOutCubic };

using EasingFn = std::function<float(float)>;

// Either a built-in curve or a function of t in [0, 1].
using Easing = std::variant<Curve, std::shared_ptr<const EasingFn>>;

struct Transition {
  ui::Duration duration{};
  ui::Duration delay{};
  std::uint32_t repeat = 0;
  Easing easing = Curve::Linear;

  // The eased value at `t`, which is first clamped to [0, 1].
  float ease(float t) const;
};

}  // namespace base::motion

namespace base::plot {

// The motion defaults of plots: three transitions easing out cubically, no duration, and the settling numbers.
struct PlotMotion {
  motion::Transition enter;
  motion::Transition update;
  motion::Transition exit;
  ui::Duration stagger{};
  float spring = 1.0f;
  float rest_threshold = 0.001f;
  bool enabled = true;

  static PlotMotion make_default();
};

}  // namespace base::plot
