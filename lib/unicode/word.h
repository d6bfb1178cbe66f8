#pragma once
// Word segments by the default word boundary rules of Unicode Standard Annex 29, applied by rule alone: no
// dictionary, so an ideograph is a segment of its own and a run of Thai letters splits at every letter, exactly as
// the annex's default rules say. Offsets are UTF-8 byte offsets; the segments cover the text without gaps. An
// invalid byte reads as U+FFFD (see utf8.h).

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <vector>

#include "lib/unicode/segment.h"

namespace unicode {

enum class WordKind : std::uint8_t {
  Word = 0,   // holds at least one alphanumeric character (see is_alphanumeric): "don't", "3.5", "Wi"
  Space = 1,  // White_Space characters only
  Other = 2,  // anything else: a punctuation mark, a symbol, an emoji
};

struct WordSegment {
  std::size_t start = 0;
  std::size_t end = 0;
  WordKind kind = WordKind::Other;
  friend bool operator==(const WordSegment&, const WordSegment&) = default;
};

// The segments of a text, in order:  for (WordSegment s : WordSegments(text)) ...
class WordSegments {
 public:
  class Iterator {
   public:
    using value_type = WordSegment;
    using difference_type = std::ptrdiff_t;
    Iterator() = default;
    explicit Iterator(std::string_view text);
    WordSegment operator*() const { return current_; }
    Iterator& operator++();
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(std::default_sentinel_t) const { return current_.start >= text_.size(); }
    bool operator==(const Iterator& other) const { return current_.start == other.current_.start; }

   private:
    void scan();
    std::string_view text_;
    WordSegment current_;
    // Rule context carried from one segment to the next (regional indicators pair up across segment ends).
    std::uint8_t before_ = 0;
    std::uint8_t before_that_ = 0;
    std::size_t regional_run_ = 0;
  };

  explicit WordSegments(std::string_view text) : text_(text) {}
  Iterator begin() const { return Iterator(text_); }
  std::default_sentinel_t end() const { return {}; }

 private:
  std::string_view text_;
};

// All segments at once.
std::vector<WordSegment> word_segments(std::string_view text);

namespace detail {
void for_each_word(std::string_view text, void (*each)(void* context, const WordSegment& word), void* context);
}

// Calls `each(segment)` for the segments of kind Word alone, in order. A text of ASCII only, as most prose is,
// takes a shorter path to the same segments.
template <class Each>
void for_each_word(std::string_view text, Each&& each) {
  using Callable = std::remove_reference_t<Each>;
  detail::for_each_word(
      text, [](void* context, const WordSegment& word) { (*static_cast<Callable*>(context))(word); },
      const_cast<void*>(static_cast<const void*>(&each)));
}

// The segments of kind Word alone, in order.
std::vector<WordSegment> words(std::string_view text);

}  // namespace unicode
