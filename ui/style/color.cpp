/*
 * Converts colours between HSLA and RGBA and does their alpha arithmetic. Hex values and partly
 * transparent blends are worked out in RGB and return through `to_hsla`, which gives greys hue 0.
 * `to_rgba` wraps the hue and clamps the other channels; `to_hsla` takes its channels as they
 * come.
 */
#include "ui/style/color.h"

#include <algorithm>
#include <cmath>

namespace ui {

Hsla Hsla::opacity(float factor) const { return with_alpha(a * factor); }

Hsla Hsla::fade_out(float factor) const { return with_alpha(a * (1.0f - std::clamp(factor, 0.0f, 1.0f))); }

Hsla to_hsla(Rgba c) {
  float max = std::max({c.r, c.g, c.b});
  float min = std::min({c.r, c.g, c.b});
  float l = (max + min) / 2;
  float d = max - min;
  // Black and white would divide by zero here.
  float s = (l == 0 || l == 1) ? 0 : d / (l < 0.5f ? 2 * l : 2 - 2 * l);
  float h = 0;
  if (d != 0) {
    if (max == c.r) {
      // Negative when blue exceeds green: (1, 0, 0.5) gives -0.5, which becomes 5.5 and ends as
      // hue 0.917.
      h = std::fmod((c.g - c.b) / d, 6.0f);
      if (h < 0) h += 6;
    } else if (max == c.g) {
      h = (c.b - c.r) / d + 2;
    } else {
      h = (c.r - c.g) / d + 4;
    }
    h /= 6;
  }
  return {h, s, l, c.a};
}

Rgba to_rgba(Hsla c) {
  float h = c.h - std::floor(c.h);
  float s = std::clamp(c.s, 0.0f, 1.0f);
  float l = std::clamp(c.l, 0.0f, 1.0f);
  float chroma = (1 - std::fabs(2 * l - 1)) * s;
  float sector = h * 6;
  float x = chroma * (1 - std::fabs(std::fmod(sector, 2.0f) - 1));
  float m = l - chroma / 2;
  float r = 0, g = 0, b = 0;
  // A tiny negative hue can round up to a full turn, sector 6; the remainder brings it back to
  // red.
  switch (static_cast<int>(sector) % 6) {
    case 0:
      r = chroma, g = x;
      break;
    case 1:
      r = x, g = chroma;
      break;
    case 2:
      g = chroma, b = x;
      break;
    case 3:
      g = x, b = chroma;
      break;
    case 4:
      r = x, b = chroma;
      break;
    default:
      r = chroma, b = x;
      break;
  }
  return {r + m, g + m, b + m, std::clamp(c.a, 0.0f, 1.0f)};
}

Hsla blend(Hsla bottom, Hsla top) {
  if (top.a >= 1) return top;
  if (top.a <= 0) return bottom;
  Rgba t = to_rgba(top);
  Rgba b = to_rgba(bottom);
  float a = t.a + b.a * (1 - t.a);
  if (a <= 0) return transparent_black();
  // Weights each colour by its share of the alpha, then divides that out: white at 0.5 over black
  // at 0.5 gives 0.67 at alpha 0.75.
  auto mix = [&](float tc, float bc) { return (tc * t.a + bc * b.a * (1 - t.a)) / a; };
  return to_hsla({mix(t.r, b.r), mix(t.g, b.g), mix(t.b, b.b), a});
}

Hsla rgb(std::uint32_t hex) { return rgba((hex << 8) | 0xFF); }

Hsla rgba(std::uint32_t hex) {
  auto channel = [hex](int shift) { return static_cast<float>((hex >> shift) & 0xFF) / 255.0f; };
  return to_hsla({channel(24), channel(16), channel(8), channel(0)});
}

}  // namespace ui
