#pragma once
// Colours. The layer keeps hue, saturation, lightness and alpha as floats in 0..1 (hue as a fraction of a turn);
// platforms and painters convert to red, green and blue at the edge.

#include <cstdint>

namespace ui {

struct Rgba {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 1;
  bool operator==(const Rgba&) const = default;
};

struct Hsla {
  float h = 0;
  float s = 0;
  float l = 0;
  float a = 0;
  bool operator==(const Hsla&) const = default;

  // The same colour with its alpha multiplied by `factor`.
  Hsla opacity(float factor) const;
  // The same colour with its alpha reduced by `factor` (clamped to 0..1): 0 keeps it, 1 makes it transparent.
  Hsla fade_out(float factor) const;
  // The same colour with alpha `alpha`.
  Hsla with_alpha(float alpha) const { return {h, s, l, alpha}; }
};

// `top` painted over `bottom` (source-over compositing); a transparent `top` leaves `bottom` as it is.
Hsla blend(Hsla bottom, Hsla top);

Hsla to_hsla(Rgba c);
Rgba to_rgba(Hsla c);

// 0xRRGGBB, opaque.
Hsla rgb(std::uint32_t hex);
// 0xRRGGBBAA.
Hsla rgba(std::uint32_t hex);

inline Hsla transparent_black() { return {0, 0, 0, 0}; }
inline Hsla black() { return {0, 0, 0, 1}; }
inline Hsla white() { return {0, 0, 1, 1}; }

}  // namespace ui
