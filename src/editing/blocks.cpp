/*
 * Splits a text into paragraphs in one pass over its lines: `open` remembers where the current one
 * starts until a blank line or the end of the text closes it.
 */
#include "src/editing/blocks.h"

#include "src/editing/text_range.h"

namespace editing {

std::vector<ByteRange> blocks(std::string_view text) {
  std::vector<ByteRange> found;
  constexpr std::size_t NONE = std::string_view::npos;
  std::size_t open = NONE;  // the start of the block being read
  const auto close = [&](std::size_t end) {
    while (end > open && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
    found.push_back({open, end});
    open = NONE;
  };
  // For "a\n\nb" this gives {0, 1} and {3, 4}, the second closed after the loop.
  for (std::size_t line = 0; line < text.size();) {
    const std::size_t line_feed = text.find('\n', line);
    const std::size_t next = line_feed == std::string_view::npos ? text.size() : line_feed + 1;
    if (is_blank(text.substr(line, next - line))) {
      if (open != NONE) close(line);
    } else if (open == NONE) {
      open = line;
    }
    line = next;
  }
  if (open != NONE) close(text.size());
  return found;
}

}  // namespace editing
