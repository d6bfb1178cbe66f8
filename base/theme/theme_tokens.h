#pragma once

// The semantic tokens of the component library's theme: colours, typography, radii, spacing and shadows.

#include <array>
#include <string>
#include <vector>

#include "ui/style/color.h"
#include "ui/style/style.h"

namespace base::theme_tokens {

struct ShadowTokens {
  std::vector<ui::BoxShadow> small;
  std::vector<ui::BoxShadow> medium;
  std::vector<ui::BoxShadow> large;
};

// One step of the type scale: size and line height in logical pixels, weight on the 100–900 scale.
struct TextStep {
  float size = 0;
  float line_height = 0;
  int weight = 400;
  bool operator==(const TextStep&) const = default;
};

struct TypographyTokens {
  std::string sans;
  std::string mono;
  std::array<TextStep, 6> steps;
};

// Eighteen colours; other code refers to them by these names (or by their numbers 0 to 17, in this order).
struct ColorTokens {
  ui::Hsla backdrop;
  ui::Hsla text;
  ui::Hsla panel;
  ui::Hsla panel_text;
  ui::Hsla strong;
  ui::Hsla strong_text;
  ui::Hsla soft;
  ui::Hsla soft_text;
  ui::Hsla faint;
  ui::Hsla faint_text;
  ui::Hsla tint;
  ui::Hsla tint_text;
  ui::Hsla alert;
  ui::Hsla alert_text;
  ui::Hsla line;
  ui::Hsla field_line;
  ui::Hsla outline;
  ui::Hsla selection;

  // The library's only palette.
  static ColorTokens light();
  // Token number `index` (0 to 17).
  const ui::Hsla& at(std::size_t index) const;
};

struct SemanticThemeTokens {
  ShadowTokens shadows;
  TypographyTokens typography;
  ColorTokens colors;
  std::array<float, 6> radii{};
  std::array<float, 7> spacing{};

  static SemanticThemeTokens make_default();
};

}  // namespace base::theme_tokens
