#include "lib/unicode/grapheme.h"

namespace unicode {

bool is_grapheme_boundary(std::string_view text, std::size_t offset) { return offset == 0 || offset == text.size(); }
std::size_t next_grapheme_boundary(std::string_view text, std::size_t) { return text.size(); }
std::size_t previous_grapheme_boundary(std::string_view, std::size_t) { return 0; }

Graphemes::Iterator::Iterator(std::string_view text) : text_(text), end_(text.size()) {}
Graphemes::Iterator& Graphemes::Iterator::operator++() {
  start_ = end_;
  return *this;
}

}  // namespace unicode
