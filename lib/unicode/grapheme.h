#pragma once
// Extended grapheme clusters (Unicode Standard Annex 29), found on the UTF-8 text itself, with the rule that keeps
// an Indic conjunct (consonant, virama, consonant) in one cluster.
//
// Boundaries are byte offsets. 0 and the text length are always boundaries; an offset inside a multi-byte character
// never is. An invalid byte is a cluster of its own (it reads as U+FFFD, see utf8.h).

#include <cstddef>
#include <iterator>
#include <string_view>

#include "lib/unicode/segment.h"

namespace unicode {

bool is_grapheme_boundary(std::string_view text, std::size_t offset);
// The first boundary after `offset`; the text length when there is none.
std::size_t next_grapheme_boundary(std::string_view text, std::size_t offset);
// The last boundary before `offset`; 0 when there is none.
std::size_t previous_grapheme_boundary(std::string_view text, std::size_t offset);

// The clusters of a text, in order:  for (Segment g : Graphemes(text)) ...
class Graphemes {
 public:
  class Iterator {
   public:
    using value_type = Segment;
    using difference_type = std::ptrdiff_t;
    Iterator() = default;
    explicit Iterator(std::string_view text);
    Segment operator*() const { return {start_, end_}; }
    Iterator& operator++();
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(std::default_sentinel_t) const { return start_ >= text_.size(); }
    bool operator==(const Iterator& other) const { return start_ == other.start_; }

   private:
    std::string_view text_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
  };

  explicit Graphemes(std::string_view text) : text_(text) {}
  Iterator begin() const { return Iterator(text_); }
  std::default_sentinel_t end() const { return {}; }

 private:
  std::string_view text_;
};

}  // namespace unicode
