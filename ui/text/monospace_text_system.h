#pragma once
// A deterministic text system for logic tests: every grapheme is one glyph of a fixed advance (changeable per
// first character), whatever the font, laid out left to right in the order of the text whatever its direction;
// the ascent is 0.8 and the descent 0.2 of the font size.

#include <unordered_map>

#include "ui/text/platform_text_system.h"

namespace ui {

class MonospaceTextSystem : public PlatformTextSystem {
 public:
  explicit MonospaceTextSystem(Pixels advance = 10) : advance_(advance) {}

  // Graphemes that start with `c` advance by `advance` (0 for marks that take no room).
  void set_advance(char32_t c, Pixels advance) { advances_[c] = advance; }

  std::vector<std::string> all_font_names() const override { return {"Mono", "Sans"}; }
  std::string default_ui_font_family() const override { return "Sans"; }
  FontId font_id(const Font& font) override;
  LineLayout layout_line(std::string_view text, Pixels font_size, std::span<const FontRun> runs,
                         TextDirection paragraph) override;

  int lines_laid_out() const { return lines_laid_out_; }

 private:
  Pixels advance_;
  std::unordered_map<char32_t, Pixels> advances_;
  std::vector<Font> fonts_;
  int lines_laid_out_ = 0;
};

}  // namespace ui
