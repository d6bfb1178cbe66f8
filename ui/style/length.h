#pragma once
// Lengths as styles write them: logical pixels, multiples of the root text size, a share of a reference length,
// or auto (the layout decides).

#include <cstdint>
#include <optional>

#include "ui/geometry.h"

namespace ui {

// The root text size: what 1 rem is.
inline constexpr Pixels DEFAULT_REM_SIZE = 16;

struct Length {
  enum class Unit : std::uint8_t { Auto, Px, Rem, Fraction };
  Unit unit = Unit::Auto;
  float value = 0;

  static constexpr Length automatic() { return {}; }
  static constexpr Length px(Pixels v) { return {Unit::Px, v}; }
  static constexpr Length rem(float v) { return {Unit::Rem, v}; }
  // percent(50) is half of the reference length.
  static constexpr Length percent(float v) { return {Unit::Fraction, v / 100.0f}; }

  bool is_auto() const { return unit == Unit::Auto; }
  bool operator==(const Length&) const = default;

  // Pixels, or nothing for auto and for a share of an unknown reference.
  std::optional<Pixels> resolve(std::optional<Pixels> reference, Pixels rem_size) const {
    switch (unit) {
      case Unit::Px:
        return value;
      case Unit::Rem:
        return value * rem_size;
      case Unit::Fraction:
        if (reference) return value * *reference;
        return std::nullopt;
      case Unit::Auto:
        break;
    }
    return std::nullopt;
  }

  // As resolve, with `fallback` where that gives nothing (padding and margins use 0).
  Pixels resolve_or(std::optional<Pixels> reference, Pixels rem_size, Pixels fallback) const {
    return resolve(reference, rem_size).value_or(fallback);
  }
};

inline constexpr Length px(Pixels v) { return Length::px(v); }
inline constexpr Length rems(float v) { return Length::rem(v); }
inline constexpr Length percent(float v) { return Length::percent(v); }

}  // namespace ui
