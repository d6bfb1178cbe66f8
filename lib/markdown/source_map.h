#pragma once
// Inline content gathered from several source lines (container markers and indentation left out, line endings
// written as "\n"), with the way back from each of its bytes to the document's byte offsets.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace markdown {

class SourceMap {
 public:
  // Appends source bytes [source_start, source_start + length) that were copied to `text` verbatim.
  void add_run(std::size_t text_start, std::size_t source_start, std::size_t length);
  // Appends one "\n" of the text standing for a line ending of `source_length` bytes (1 or 2) in the source.
  void add_line_ending(std::size_t text_start, std::size_t source_start, std::size_t source_length);
  // Empties the map, keeping its memory for the next content.
  void clear() { segments_.clear(); }

  // The source offset of the text byte at `at` (the end of the source when `at` is past the text).
  std::size_t start_of(std::size_t at) const;
  // The source offset just past the text byte at `at - 1`; for `at` 0 the start of the first byte.
  std::size_t end_of(std::size_t at) const;

 private:
  struct Segment {
    std::size_t text_start;
    std::size_t source_start;
    std::size_t text_length;
    std::size_t source_length;
  };
  const Segment* segment_containing(std::size_t at) const;
  std::vector<Segment> segments_;
};

// The content of a paragraph, heading or table cell.
struct InlineContent {
  // The content: a stretch of the document when it is one line, otherwise `lines` joined.
  std::string_view text;
  std::string lines;
  SourceMap map;
};

}  // namespace markdown
