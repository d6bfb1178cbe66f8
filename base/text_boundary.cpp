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

// The nearest character of `chars` that is neither a mark nor a format character; none when there is none.
char32_t nearest_base(std::u32string_view chars) {
  for (char32_t c : chars.substr(0, MAX_RUN)) {
    if (!attaches(classify(c))) return c;
  }
  return U'\0';
}

WordClass nearest_base_class(std::u32string_view chars) {
  const char32_t base = nearest_base(chars);
  return base == U'\0' ? WordClass::Other : classify(base);
}

constexpr char32_t RIGHT_SINGLE_QUOTE = U'\u2019';  // also the typographic apostrophe

bool is_letter(char32_t c) { return unicode::is_alphabetic(c) && !unicode::is_ideographic(c); }

// Whether the punctuation `middle` between the characters `one` and `other` (marks and format characters aside)
// belongs to the word, as the Unicode word rules keep it: an apostrophe or a full stop between two letters ("don't",
// "U.S.A"), an apostrophe, a full stop or a comma between two digits ("3.14", "1,000"). At a word's edge, or between
// a letter and a digit, it splits, and so does a second one in a row.
bool joins_inside(char32_t one, char32_t middle, char32_t other) {
  const bool apostrophe = middle == U'\'' || middle == RIGHT_SINGLE_QUOTE;
  if ((apostrophe || middle == U'.') && is_letter(one) && is_letter(other)) return true;
  return (apostrophe || middle == U'.' || middle == U',') && unicode::is_numeric(one) && unicode::is_numeric(other);
}

// The class of the run around `ch`: a mark's is that of the character it combines with, the nearest one before it
// that does not attach; a format character's is a word's when a word character stands on either side of it. A mark
// or format character with no word beside it stands alone, and so does punctuation that does not join two letters
// or two digits.
WordClass run_class(char32_t ch, std::u32string_view before, std::u32string_view after) {
  const WordClass own = classify(ch);
  const bool in_word = nearest_base_class(before) == WordClass::Word ||
                       (own == WordClass::Format && nearest_base_class(after) == WordClass::Word);
  if (attaches(own)) return in_word ? WordClass::Word : WordClass::Other;
  if (own == WordClass::Other && joins_inside(nearest_base(before), ch, nearest_base(after))) return WordClass::Word;
  return own;
}

enum class Direction : std::uint8_t { Before, After };

// Byte length of the leading characters of `chars` that continue a run of class `run` grown from the character
// `from` (the clicked one, or for a mark the letter it combines with). A word takes the marks after each of its
// characters, and a format character only where a word character follows it; read backwards, both join only when a
// word character stands before them. So a format character at a word's edge never joins the word to what lies
// beyond it. Punctuation joins where it stands inside the word (joins_inside), the characters on both sides read
// within the run's reach.
std::size_t run_length(WordClass run, char32_t from, std::u32string_view chars, Direction direction) {
  if (run != WordClass::Word && run != WordClass::Whitespace) return 0;
  chars = chars.substr(0, MAX_RUN);
  std::size_t bytes = 0;
  std::size_t held = 0;
  char32_t last = from;  // the run's last character that is neither a mark nor a format character
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    const WordClass own = classify(c);
    if (run == WordClass::Word && attaches(own)) {
      const bool joins_now = direction == Direction::After && own == WordClass::Mark && held == 0;
      (joins_now ? bytes : held) += unicode::utf8_length(c);
      continue;
    }
    const bool inside =
        run == WordClass::Word && own == WordClass::Other && joins_inside(last, c, nearest_base(chars.substr(i + 1)));
    if (own != run && !inside) break;
    bytes += held + unicode::utf8_length(c);
    held = 0;
    last = c;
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
  for (auto c = before.rbegin(); c != before.rend(); ++c) unicode::append_utf8(read.text, *c);
  read.at = read.text.size();
  unicode::append_utf8(read.text, ch);
  for (char32_t c : after) unicode::append_utf8(read.text, c);
  return read;
}

}  // namespace

input::ByteRange word_range_from_chars(std::size_t index, char32_t ch, std::u32string_view before,
                                       std::u32string_view after) {
  const WordClass run = run_class(ch, before, after);
  const char32_t from = attaches(classify(ch)) ? nearest_base(before) : ch;
  const Context read = context(ch, before, after);
  // The run, then widened to whole grapheme clusters: a character drawn as one (an emoji with its skin tone or
  // variation selector, a flag, a family joined by zero-width joiners) is never cut.
  std::size_t start = read.at - run_length(run, from, before, Direction::Before);
  std::size_t end = read.at + unicode::utf8_length(ch) + run_length(run, from, after, Direction::After);
  if (!unicode::is_grapheme_boundary(read.text, start)) start = unicode::previous_grapheme_boundary(read.text, start);
  if (!unicode::is_grapheme_boundary(read.text, end)) end = unicode::next_grapheme_boundary(read.text, end);
  return input::ByteRange{index - std::min(index, read.at - start), index + (end - read.at)};
}

}  // namespace base::text_boundary
