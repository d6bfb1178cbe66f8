#include "base/text_boundary.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "lib/unicode/properties.h"
#include "lib/unicode/utf8.h"

namespace base::text_boundary {

namespace {

constexpr std::size_t MAX_RUN = 128;

enum class WordClass : std::uint8_t { Word, Mark, Newline, Whitespace, Other };

// A word is what the hover test reads as one: "_" and the letters and digits of every script, but an ideograph
// stands alone. A combining mark belongs to the character before it.
WordClass classify(char32_t c) {
  if (unicode::is_combining_mark(c)) return WordClass::Mark;
  if (c == U'_' || (unicode::is_alphanumeric(c) && !unicode::is_ideographic(c))) return WordClass::Word;
  if (c == U'\n' || c == U'\r') return WordClass::Newline;
  if (unicode::is_white_space(c)) return WordClass::Whitespace;
  return WordClass::Other;
}

// The class of the run around `ch`: a mark's is that of the character it combines with, the nearest one before it
// that is no mark; a mark on anything but a word character stands alone.
WordClass run_class(char32_t ch, std::u32string_view before) {
  const WordClass own = classify(ch);
  if (own != WordClass::Mark) return own;
  for (char32_t c : before.substr(0, MAX_RUN)) {
    const WordClass base = classify(c);
    if (base != WordClass::Mark) return base == WordClass::Word ? WordClass::Word : WordClass::Other;
  }
  return WordClass::Other;
}

std::size_t utf8_length(char32_t c) {
  std::string encoded;
  unicode::append_utf8(encoded, c);
  return encoded.size();
}

enum class Direction : std::uint8_t { Before, After };

// Byte length of the leading characters of `chars` that continue a run of class `run`. A word takes the marks
// after each of its characters; read backwards, marks join only with the character before them.
std::size_t run_length(WordClass run, std::u32string_view chars, Direction direction) {
  if (run != WordClass::Word && run != WordClass::Whitespace) return 0;
  std::size_t bytes = 0;
  std::size_t held_marks = 0;
  for (char32_t c : chars.substr(0, MAX_RUN)) {
    const WordClass own = classify(c);
    if (run == WordClass::Word && own == WordClass::Mark) {
      (direction == Direction::After ? bytes : held_marks) += utf8_length(c);
      continue;
    }
    if (own != run) break;
    bytes += held_marks + utf8_length(c);
    held_marks = 0;
  }
  return bytes;
}

}  // namespace

input::ByteRange word_range_from_chars(std::size_t index, char32_t ch, std::u32string_view before,
                                       std::u32string_view after) {
  const WordClass run = run_class(ch, before);
  const std::size_t start = index - std::min(index, run_length(run, before, Direction::Before));
  return input::ByteRange{start, index + utf8_length(ch) + run_length(run, after, Direction::After)};
}

}  // namespace base::text_boundary
