#pragma once
// What fills a box: one colour, or a linear gradient.

#include <variant>

#include "ui/style/color.h"

namespace ui {

struct ColorStop {
  Hsla color;
  float position = 0;  // 0 at the gradient's start, 1 at its end
  bool operator==(const ColorStop&) const = default;
};

// Two colours blending along a direction: an angle in degrees as in CSS (0 runs upwards, 90 to the right, 180
// down). Before the first stop the first colour holds, after the second the second.
struct LinearGradient {
  float angle = 180;
  ColorStop from{{}, 0};
  ColorStop to{{}, 1};
  bool operator==(const LinearGradient&) const = default;
};

struct Background {
  std::variant<Hsla, LinearGradient> fill;

  Background(Hsla color) : fill(color) {}                             // NOLINT: a colour is a background
  Background(LinearGradient gradient) : fill(std::move(gradient)) {}  // NOLINT
  bool operator==(const Background&) const = default;

  // Every colour's alpha multiplied by `factor`.
  Background opacity(float factor) const;
};

}  // namespace ui
