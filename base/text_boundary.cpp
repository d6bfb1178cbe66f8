#include "base/text_boundary.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "lib/unicode/grapheme.h"
#include "lib/unicode/properties.h"
#include "lib/unicode/utf8.h"

namespace base::text_boundary {

namespace {

constexpr std::size_t MAX_RUN = 128;
// The one format character that marks where a word may break rather than standing inside it.
constexpr char32_t ZERO_WIDTH_SPACE = U'\u200B';

enum class WordClass : std::uint8_t { Word, Mark, Format, Newline, Whitespace, Other };

// A word is what the hover test reads as one: "_" and the letters and digits of every script, but an ideograph
// stands alone. A combining mark belongs to the character before it; an invisible format character (a zero-width
// non-joiner in a Persian word, a soft hyphen, a joiner) to the word it stands inside.
WordClass classify(char32_t c) {
  if (unicode::is_combining_mark(c)) return WordClass::Mark;
  if (unicode::is_format(c) && c != ZERO_WIDTH_SPACE) return WordClass::Format;
  if (c == U'_' || (unicode::is_alphanumeric(c) && !unicode::is_ideographic(c))) return WordClass::Word;
  if (c == U'\n' || c == U'\r') return WordClass::Newline;
  if (unicode::is_white_space(c)) return WordClass::Whitespace;
  return WordClass::Other;
}

// Marks and format characters take the class of the characters they stand with.
bool attaches(WordClass c) { return c == WordClass::Mark || c == WordClass::Format; }

// The class of the nearest character of `chars` that is neither a mark nor a format character.
WordClass nearest_base(std::u32string_view chars) {
  for (char32_t c : chars.substr(0, MAX_RUN)) {
    const WordClass base = classify(c);
    if (!attaches(base)) return base;
  }
  return WordClass::Other;
}

// The class of the run around `ch`: a mark's is that of the character it combines with, the nearest one before it
// that does not attach; a format character's is a word's when a word character stands on either side of it. A mark
// or format character with no word beside it stands alone.
WordClass run_class(char32_t ch, std::u32string_view before, std::u32string_view after) {
  const WordClass own = classify(ch);
  const bool in_word =
      nearest_base(before) == WordClass::Word || (own == WordClass::Format && nearest_base(after) == WordClass::Word);
  if (attaches(own)) return in_word ? WordClass::Word : WordClass::Other;
  return own;
}

std::size_t utf8_length(char32_t c) {
  std::string encoded;
  unicode::append_utf8(encoded, c);
  return encoded.size();
}

enum class Direction : std::uint8_t { Before, After };

// Byte length of the leading characters of `chars` that continue a run of class `run`. A word takes the marks
// after each of its characters, and a format character only where a word character follows it; read backwards,
// both join only when a word character stands before them. So a format character at a word's edge never joins
// the word to what lies beyond it.
std::size_t run_length(WordClass run, std::u32string_view chars, Direction direction) {
  if (run != WordClass::Word && run != WordClass::Whitespace) return 0;
  std::size_t bytes = 0;
  std::size_t held = 0;
  for (char32_t c : chars.substr(0, MAX_RUN)) {
    const WordClass own = classify(c);
    if (run == WordClass::Word && attaches(own)) {
      const bool joins_now = direction == Direction::After && own == WordClass::Mark && held == 0;
      (joins_now ? bytes : held) += utf8_length(c);
      continue;
    }
    if (own != run) break;
    bytes += held + utf8_length(c);
    held = 0;
  }
  return bytes;
}

// The characters read as one UTF-8 text, `ch` at byte `at` of it.
struct Context {
  std::string text;
  std::size_t at = 0;
};

Context context(char32_t ch, std::u32string_view before, std::u32string_view after) {
  Context read;
  before = before.substr(0, MAX_RUN);
  for (auto c = before.rbegin(); c != before.rend(); ++c) unicode::append_utf8(read.text, *c);
  read.at = read.text.size();
  unicode::append_utf8(read.text, ch);
  for (char32_t c : after.substr(0, MAX_RUN)) unicode::append_utf8(read.text, c);
  return read;
}

}  // namespace

input::ByteRange word_range_from_chars(std::size_t index, char32_t ch, std::u32string_view before,
                                       std::u32string_view after) {
  const WordClass run = run_class(ch, before, after);
  const Context read = context(ch, before, after);
  // The run, then widened to whole grapheme clusters: a character drawn as one (an emoji with its skin tone or
  // variation selector, a flag, a family joined by zero-width joiners) is never cut.
  std::size_t start = read.at - run_length(run, before, Direction::Before);
  std::size_t end = read.at + utf8_length(ch) + run_length(run, after, Direction::After);
  if (!unicode::is_grapheme_boundary(read.text, start)) start = unicode::previous_grapheme_boundary(read.text, start);
  if (!unicode::is_grapheme_boundary(read.text, end)) end = unicode::next_grapheme_boundary(read.text, end);
  return input::ByteRange{index - std::min(index, read.at - start), index + (end - read.at)};
}

}  // namespace base::text_boundary
