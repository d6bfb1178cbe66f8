#pragma once
// What a platform's text system provides: its fonts and the shaping of one line.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/text/font.h"
#include "ui/text/line_layout.h"
#include "ui/text/text_direction.h"
#include "ui/text/text_run.h"

namespace ui {

class PlatformTextSystem {
 public:
  virtual ~PlatformTextSystem() = default;

  virtual std::vector<std::string> all_font_names() const = 0;
  // The family of the platform's default interface font.
  virtual std::string default_ui_font_family() const = 0;
  // Resolves a font (an unknown family falls back to a face the platform picks). Equal fonts give equal ids.
  virtual FontId font_id(const Font& font) = 0;
  // Shapes `text` with runs that cover it from its start. Runs that stop short leave the rest in the last run's
  // font; bytes past the text are ignored. Never fails: any text gives a layout with a width, and a size the
  // platform cannot render (none at all, or far too large) is laid out at the nearest it can, which the layout's
  // `font_size` gives. `paragraph` is the direction of the paragraph the line is a row of (a row cut from a
  // left-to-right paragraph runs left to right though it starts with a right-to-left word); Auto lays the line
  // out in its own.
  virtual LineLayout layout_line(std::string_view text, Pixels font_size, std::span<const FontRun> runs,
                                 TextDirection paragraph) = 0;
  // The width of the line `layout_line` gives, found without its carets and glyphs where the platform can.
  virtual Pixels line_width(std::string_view text, Pixels font_size, std::span<const FontRun> runs,
                            TextDirection paragraph) {
    return layout_line(text, font_size, runs, paragraph).width;
  }
};

}  // namespace ui
