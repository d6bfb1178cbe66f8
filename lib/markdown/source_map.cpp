/*
 * Keeps segments that each pair a stretch of text with its stretch of source. A query finds the
 * last segment beginning at or before the offset, then adds the distance into it. The search is
 * binary, so runs and line endings must be added in ascending text order.
 */
#include "lib/markdown/source_map.h"

#include <algorithm>

namespace markdown {

void SourceMap::add_run(std::size_t text_start, std::size_t source_start, std::size_t length) {
  if (length == 0) return;
  if (!segments_.empty()) {
    Segment& last = segments_.back();
    // A two-byte line ending has unequal lengths and never grows, since start_of and end_of count
    // byte for byte only where the lengths match.
    bool contiguous = last.text_length == last.source_length && last.text_start + last.text_length == text_start &&
                      last.source_start + last.source_length == source_start;
    if (contiguous) {
      last.text_length += length;
      last.source_length += length;
      return;
    }
  }
  segments_.push_back({text_start, source_start, length, length});
}

void SourceMap::add_line_ending(std::size_t text_start, std::size_t source_start, std::size_t source_length) {
  segments_.push_back({text_start, source_start, 1, source_length});
}

const SourceMap::Segment* SourceMap::segment_containing(std::size_t at) const {
  // Most contents are one line, one segment.
  if (segments_.size() == 1) return at < segments_.front().text_start ? nullptr : &segments_.front();
  auto it = std::upper_bound(segments_.begin(), segments_.end(), at,
                             [](std::size_t a, const Segment& s) { return a < s.text_start; });
  if (it == segments_.begin()) return nullptr;
  return &*(it - 1);
}

std::size_t SourceMap::start_of(std::size_t at) const {
  const Segment* s = segment_containing(at);
  if (s == nullptr) return segments_.empty() ? 0 : segments_.front().source_start;
  if (at >= s->text_start + s->text_length) return s->source_start + s->source_length;
  if (s->text_length != s->source_length) return s->source_start;
  return s->source_start + (at - s->text_start);
}

std::size_t SourceMap::end_of(std::size_t at) const {
  if (at == 0) return start_of(0);
  // Looking up the byte before `at` keeps an end on its own line: with a one-byte line ending at
  // text 2, source 12, and the next run at text 3, source 20, end_of(3) is 13 while start_of(3) is
  // 20.
  const Segment* s = segment_containing(at - 1);
  if (s == nullptr) return start_of(0);
  if (s->text_length != s->source_length || at >= s->text_start + s->text_length)
    return s->source_start + s->source_length;
  return s->source_start + (at - s->text_start);
}

}  // namespace markdown
