#include "lib/unicode/word.h"

namespace unicode {

WordSegments::Iterator::Iterator(std::string_view text) : text_(text) { current_ = {0, text.size(), WordKind::Other}; }
WordSegments::Iterator& WordSegments::Iterator::operator++() {
  current_.start = current_.end;
  return *this;
}
void WordSegments::Iterator::scan() {}

std::vector<WordSegment> word_segments(std::string_view text) {
  std::vector<WordSegment> segments;
  for (const WordSegment& segment : WordSegments(text)) segments.push_back(segment);
  return segments;
}

}  // namespace unicode
