#pragma once
// Word segments by the default word boundary rules of Unicode Standard Annex 29, applied by rule alone: no
// dictionary, so an ideograph is a segment of its own and a run of Thai letters splits at every letter, exactly as
// the annex's default rules say. Offsets are UTF-8 byte offsets; the segments cover the text without gaps. An
// invalid byte reads as U+FFFD (see utf8.h).

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <vector>

#include "lib/unicode/segment.h"
#include "lib/unicode/utf8.h"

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

// What the word rules need to know of an ASCII byte, as bits.
enum AsciiWordClass : std::uint8_t {
  ASCII_IS_WORD = 1,  // a letter, a digit or "_": any two of them side by side join
  ASCII_IS_ALPHANUMERIC = 2,
  ASCII_IS_LETTER = 4,
  ASCII_IS_DIGIT = 8,
  ASCII_IS_MID_LETTER = 16,  // joins two letters: ' . :
  ASCII_IS_MID_NUMBER = 32,  // joins two digits: ' . , ;
};
extern const std::array<std::uint8_t, 256> ASCII_WORD_CLASSES;

// The Word segments of a text of ASCII only. There the rules come down to this: a segment that holds a letter or
// digit is a run of letters, digits and "_", where also a single mid-letter mark between two letters or a single
// mid-number mark between two digits joins; every other character stands apart from it.
template <class Each>
void for_each_ascii_word(std::string_view text, Each& each) {
  const auto class_of = [text](std::size_t at) { return ASCII_WORD_CLASSES[static_cast<unsigned char>(text[at])]; };
  const std::size_t size = text.size();
  for (std::size_t at = 0; at < size;) {
    if (!(class_of(at) & ASCII_IS_WORD)) {
      ++at;
      continue;
    }
    const std::size_t start = at;
    std::uint8_t seen = 0;
    for (;;) {
      while (at < size && (class_of(at) & ASCII_IS_WORD)) seen |= class_of(at++);
      if (at + 1 >= size) break;
      const std::uint8_t mark = class_of(at);
      const std::uint8_t sides = class_of(at - 1) & class_of(at + 1);
      const bool joins = ((mark & ASCII_IS_MID_LETTER) && (sides & ASCII_IS_LETTER)) ||
                         ((mark & ASCII_IS_MID_NUMBER) && (sides & ASCII_IS_DIGIT));
      if (!joins) break;
      ++at;
    }
    if (seen & ASCII_IS_ALPHANUMERIC) each(WordSegment{start, at, WordKind::Word});
  }
}
}  // namespace detail

// Calls `each(segment)` for the segments of kind Word alone, in order. A text of ASCII only, as most prose is,
// takes a shorter path to the same segments.
template <class Each>
void for_each_word(std::string_view text, Each&& each) {
  if (ascii_prefix(text) == text.size()) {
    detail::for_each_ascii_word(text, each);
    return;
  }
  using Callable = std::remove_reference_t<Each>;
  detail::for_each_word(
      text, [](void* context, const WordSegment& word) { (*static_cast<Callable*>(context))(word); },
      const_cast<void*>(static_cast<const void*>(&each)));
}

// The segments of kind Word alone, in order.
std::vector<WordSegment> words(std::string_view text);

}  // namespace unicode
