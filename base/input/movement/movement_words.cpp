#include "base/input/movement/movement_words.h"

#include <algorithm>
#include <optional>
#include <string>

#include "lib/unicode/word.h"

namespace base::input::movement {

namespace {

// The segmentation reads only whole buffer lines beside the offset, widening the window line by line (doubling)
// until it finds a stop. A line break is a word boundary on both sides, so segmenting from a line's start, or up
// to the end of a line break, gives the same segments as segmenting the whole text: a long document is never
// copied for one keystroke.

std::size_t start_of(const rope::Rope& text, std::size_t offset) {
  return text.clip_offset(std::min(offset, text.len()), rope::Bias::Left);
}

}  // namespace

std::size_t next_word_end(const rope::Rope& text, std::size_t offset) {
  const std::size_t from = start_of(text, offset);
  const std::size_t first_row = text.offset_to_point(from).row;
  std::size_t rows = 1;
  while (true) {
    const std::size_t next_row = first_row + rows;
    const std::size_t to = next_row < text.line_count() ? text.line_start(next_row) : text.len();
    const std::string window = text.slice(from, to);
    for (const unicode::WordSegment segment : unicode::WordSegments(window)) {
      if (segment.kind != unicode::WordKind::Space) return from + segment.end;
    }
    if (to >= text.len()) return text.len();
    rows *= 2;
  }
}

std::size_t previous_word_start(const rope::Rope& text, std::size_t offset) {
  const std::size_t to = start_of(text, offset);
  const std::size_t last_row = text.offset_to_point(to).row;
  std::size_t rows = 1;
  while (true) {
    const std::size_t first_row = last_row >= rows - 1 ? last_row - (rows - 1) : 0;
    const std::size_t from = text.line_start(first_row);
    const std::string window = text.slice(from, to);
    std::optional<std::size_t> stop;
    for (const unicode::WordSegment segment : unicode::WordSegments(window)) {
      if (segment.kind != unicode::WordKind::Space) stop = from + segment.start;
    }
    if (stop) return *stop;
    if (from == 0) return 0;
    rows *= 2;
  }
}

}  // namespace base::input::movement
