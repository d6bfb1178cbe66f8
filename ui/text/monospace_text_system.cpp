/*
 * Lays out text by arithmetic alone: one pass over the graphemes adds up advances, and the width
 * so far places each glyph and caret. Runs carry ids that font_id gave out earlier.
 */
#include "ui/text/monospace_text_system.h"

#include <algorithm>

#include "lib/unicode/grapheme.h"
#include "lib/unicode/utf8.h"

namespace ui {

FontId MonospaceTextSystem::font_id(const Font& font) {
  auto it = std::find(fonts_.begin(), fonts_.end(), font);
  if (it == fonts_.end()) it = fonts_.insert(fonts_.end(), font);
  // The id is the font's index, so fonts_ may only grow at its end.
  return {static_cast<std::uint32_t>(it - fonts_.begin())};
}

LineLayout MonospaceTextSystem::layout_line(std::string_view text, Pixels font_size, std::span<const FontRun> runs,
                                            TextDirection /*paragraph*/) {
  ++lines_laid_out_;
  LineLayout line;
  line.font_size = font_size;
  line.ascent = font_size * 0.8f;
  line.descent = font_size * 0.2f;
  line.len = text.size();
  std::size_t run = 0;
  // Byte where the current run ends: with runs of 3 and 2 bytes, a grapheme at byte 3 takes the
  // second. The last run also covers text beyond it.
  std::size_t run_end = runs.empty() ? text.size() : runs[0].len;
  for (unicode::Segment g : unicode::Graphemes(text)) {
    while (run + 1 < runs.size() && g.start >= run_end) run_end += runs[++run].len;
    FontId font = runs.empty() ? FontId{} : runs[run].font;
    char32_t first = unicode::decode(text, g.start).code_point;
    auto custom = advances_.find(first);
    Pixels advance = custom == advances_.end() ? advance_ : custom->second;
    const auto at = static_cast<LineIndex>(g.start);
    line.carets.push_back({at, line.width});
    line.glyphs.push_back({font, static_cast<std::uint32_t>(first), {line.width, 0}, at});
    line.width += advance;
  }
  return line;
}

}  // namespace ui
