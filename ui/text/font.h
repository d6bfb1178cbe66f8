#pragma once
// Fonts as values: a family by name with weight, style, OpenType features and fallback families.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ui {

// 100 (thin) to 900 (black); 400 is normal and 700 bold.
struct FontWeight {
  float value = 400;
  bool operator==(const FontWeight&) const = default;
};
inline constexpr FontWeight FONT_WEIGHT_NORMAL{400};
inline constexpr FontWeight FONT_WEIGHT_MEDIUM{500};
inline constexpr FontWeight FONT_WEIGHT_SEMIBOLD{600};
inline constexpr FontWeight FONT_WEIGHT_BOLD{700};

enum class FontStyle : std::uint8_t { Normal, Italic, Oblique };

// Family names the theme uses for the platform's own faces; text systems map them to installed fonts.
inline constexpr const char* SYSTEM_UI_FONT_FAMILY = ".SystemUIFont";
// The monospace family is fontconfig's "monospace" alias, which names the desktop's own choice.
inline constexpr const char* SYSTEM_MONO_FONT_FAMILY = "monospace";

struct Font {
  std::string family;
  std::vector<std::pair<std::string, std::uint32_t>> features;  // tag ("calt", "liga") → value
  std::vector<std::string> fallbacks;
  FontWeight weight;
  FontStyle style = FontStyle::Normal;
  bool operator==(const Font&) const = default;

  // The family at normal weight and style.
  static Font named(std::string family) {
    Font font;
    font.family = std::move(family);
    return font;
  }
};

// A font resolved by a text system; meaningful only to the text system that handed it out.
struct FontId {
  std::uint32_t value = 0;
  bool operator==(const FontId&) const = default;
};

}  // namespace ui
