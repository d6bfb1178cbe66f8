#include "lib/unicode/word.h"

#include <array>

#include "lib/unicode/break_classes.h"
#include "lib/unicode/properties.h"
#include "lib/unicode/utf8.h"

namespace unicode {
namespace {

using detail::WordBreak;

bool is_newline(WordBreak b) { return b == U_WB_NEWLINE || b == U_WB_CR || b == U_WB_LF; }
// Extending marks, format characters and joiners attach to the character before them and are skipped by the rules
// that look at letters, digits and the punctuation between them.
bool is_ignorable(WordBreak b) { return b == U_WB_EXTEND || b == U_WB_FORMAT || b == U_WB_ZWJ; }
constexpr bool is_letter(WordBreak b) { return b == U_WB_ALETTER || b == U_WB_HEBREW_LETTER; }
constexpr bool is_letter_or_number(WordBreak b) { return is_letter(b) || b == U_WB_NUMERIC; }
constexpr auto ASCII_ALPHANUMERIC = [] {
  std::array<bool, 256> alphanumeric{};
  for (char32_t c = 0; c < 0x80; ++c) {
    alphanumeric[c] = detail::ascii_word_break(c) == U_WB_ALETTER || detail::ascii_word_break(c) == U_WB_NUMERIC;
  }
  return alphanumeric;
}();
bool is_ascii_alphanumeric(char byte) { return ASCII_ALPHANUMERIC[static_cast<unsigned char>(byte)]; }
constexpr bool is_mid_letter(WordBreak b) {
  return b == U_WB_MIDLETTER || b == U_WB_MIDNUMLET || b == U_WB_SINGLE_QUOTE;
}
constexpr bool is_mid_number(WordBreak b) { return b == U_WB_MIDNUM || b == U_WB_MIDNUMLET || b == U_WB_SINGLE_QUOTE; }
bool joins_connector(WordBreak b) { return is_letter_or_number(b) || b == U_WB_KATAKANA || b == U_WB_EXTENDNUMLET; }

// Whether the segment surely ends before the ASCII character `byte`, judged from the character before it alone:
// a line break ends a segment unless it is the LF of a CR LF pair, a space continues only a run of spaces, and
// nothing ASCII but another space continues one. Spaces and line breaks make up half the segments of prose.
bool ends_before_ascii(WordBreak last, unsigned char byte) {
  if (last == U_WB_CR) return byte != '\n';
  if (is_newline(last)) return true;
  if (byte == '\n' || byte == '\r' || byte == '\v' || byte == '\f') return true;
  if (last == U_WB_WSEGSPACE) return byte != ' ';
  return byte == ' ';
}

// The first character from `offset` on that is not ignorable; Other at the end of the text.
WordBreak next_significant(std::string_view text, std::size_t offset) {
  while (offset < text.size()) {
    const Decoded decoded = decode(text, offset);
    const WordBreak value = detail::word_break(decoded.code_point);
    if (!is_ignorable(value)) return value;
    offset += decoded.length;
  }
  return U_WB_OTHER;
}

// The rules' view of the text before a candidate boundary.
struct Context {
  WordBreak last;            // the character right before the candidate
  WordBreak before;          // the last character that is not ignorable (the annex's rule 4)
  WordBreak before_that;     // the one before that
  std::size_t regional_run;  // regional indicators that end at `before`
};

// Whether the candidate boundary before the character `next` (whose class is `value`, and after which the text
// goes on at `after`) is no boundary.
bool joins(std::string_view text, const Context& c, char32_t next, WordBreak value, std::size_t after) {
  if (c.last == U_WB_CR && value == U_WB_LF) return true;
  if (is_newline(c.last) || is_newline(value)) return false;
  if (c.last == U_WB_ZWJ && detail::is_extended_pictographic(next)) return true;
  if (c.last == U_WB_WSEGSPACE && value == U_WB_WSEGSPACE) return true;
  if (is_ignorable(value)) return true;

  const WordBreak b = c.before;
  const WordBreak bb = c.before_that;
  if (is_letter(b) && is_letter(value)) return true;
  if (is_letter(b) && is_mid_letter(value) && is_letter(next_significant(text, after))) return true;
  if (is_letter(bb) && is_mid_letter(b) && is_letter(value)) return true;
  if (b == U_WB_HEBREW_LETTER && value == U_WB_SINGLE_QUOTE) return true;
  if (b == U_WB_HEBREW_LETTER && value == U_WB_DOUBLE_QUOTE && next_significant(text, after) == U_WB_HEBREW_LETTER)
    return true;
  if (bb == U_WB_HEBREW_LETTER && b == U_WB_DOUBLE_QUOTE && value == U_WB_HEBREW_LETTER) return true;
  if (is_letter_or_number(b) && value == U_WB_NUMERIC) return true;
  if (b == U_WB_NUMERIC && is_letter(value)) return true;
  if (bb == U_WB_NUMERIC && is_mid_number(b) && value == U_WB_NUMERIC) return true;
  if (b == U_WB_NUMERIC && is_mid_number(value) && next_significant(text, after) == U_WB_NUMERIC) return true;
  if (b == U_WB_KATAKANA && value == U_WB_KATAKANA) return true;
  if (joins_connector(b) && value == U_WB_EXTENDNUMLET) return true;
  if (b == U_WB_EXTENDNUMLET && (is_letter_or_number(value) || value == U_WB_KATAKANA)) return true;
  if (b == U_WB_REGIONAL_INDICATOR && value == U_WB_REGIONAL_INDICATOR && c.regional_run % 2 == 1) return true;
  return false;
}

}  // namespace

WordSegments::Iterator::Iterator(std::string_view text) : text_(text), before_(U_WB_OTHER), before_that_(U_WB_OTHER) {
  scan();
}

WordSegments::Iterator& WordSegments::Iterator::operator++() {
  current_.start = current_.end;
  scan();
  return *this;
}

void WordSegments::Iterator::scan() {
  std::size_t offset = current_.start;
  if (offset >= text_.size()) {
    current_.end = offset;
    return;
  }
  bool has_alphanumeric = false;
  bool all_white_space = true;
  Context context{U_WB_OTHER, static_cast<WordBreak>(before_), static_cast<WordBreak>(before_that_), regional_run_};
  auto take = [&](char32_t c, WordBreak value, std::size_t length) {
    has_alphanumeric = has_alphanumeric || is_alphanumeric(c);
    all_white_space = all_white_space && is_white_space(c);
    context.last = value;
    offset += length;
  };
  auto count = [&](WordBreak value) {
    context.regional_run = value == U_WB_REGIONAL_INDICATOR ? context.regional_run + 1 : 0;
    context.before_that = context.before;
    context.before = value;
  };

  // A segment starts either at the start of the text, after a line break, or before a character that is not
  // ignorable; in every case its first character counts as it is.
  const Decoded first = decode(text_, offset);
  const WordBreak first_value = detail::word_break(first.code_point);
  take(first.code_point, first_value, first.length);
  count(first_value);
  while (offset < text_.size()) {
    // The common case first: ASCII letters and digits after a letter or digit always join it.
    if (is_letter_or_number(context.before) && is_ascii_alphanumeric(text_[offset])) {
      const std::size_t run_start = offset;
      while (offset < text_.size() && is_ascii_alphanumeric(text_[offset])) ++offset;
      if (offset - run_start >= 2) context.before = detail::word_break(static_cast<unsigned char>(text_[offset - 2]));
      count(detail::word_break(static_cast<unsigned char>(text_[offset - 1])));
      context.last = context.before;
      has_alphanumeric = true;
      all_white_space = false;
      continue;
    }
    const auto byte = static_cast<unsigned char>(text_[offset]);
    if (byte == ' ' && context.last == U_WB_WSEGSPACE) {
      while (offset < text_.size() && text_[offset] == ' ') ++offset;
      count(U_WB_WSEGSPACE);  // the space before was counted already, so both counted characters are spaces
      continue;
    }
    if (byte < 0x80 && ends_before_ascii(context.last, byte)) break;
    const Decoded next = decode(text_, offset);
    const WordBreak value = detail::word_break(next.code_point);
    if (!joins(text_, context, next.code_point, value, offset + next.length)) break;
    take(next.code_point, value, next.length);
    if (!is_ignorable(value)) count(value);
  }

  current_.end = offset;
  current_.kind = has_alphanumeric ? WordKind::Word : all_white_space ? WordKind::Space : WordKind::Other;
  before_ = static_cast<std::uint8_t>(context.before);
  before_that_ = static_cast<std::uint8_t>(context.before_that);
  regional_run_ = context.regional_run;
}

std::vector<WordSegment> word_segments(std::string_view text) {
  std::vector<WordSegment> segments;
  for (const WordSegment& segment : WordSegments(text)) segments.push_back(segment);
  return segments;
}

constinit const std::array<std::uint8_t, 256> detail::ASCII_WORD_CLASSES = [] {
  std::array<std::uint8_t, 256> classes{};
  for (char32_t c = 0; c < 0x80; ++c) {
    const WordBreak value = detail::ascii_word_break(c);
    std::uint8_t bits = 0;
    if (is_letter_or_number(value) || value == U_WB_EXTENDNUMLET) bits |= ASCII_IS_WORD;
    if (is_letter_or_number(value)) bits |= ASCII_IS_ALPHANUMERIC;
    if (is_letter(value)) bits |= ASCII_IS_LETTER;
    if (value == U_WB_NUMERIC) bits |= ASCII_IS_DIGIT;
    if (is_mid_letter(value)) bits |= ASCII_IS_MID_LETTER;
    if (is_mid_number(value)) bits |= ASCII_IS_MID_NUMBER;
    classes[c] = bits;
  }
  return classes;
}();

void detail::for_each_word(std::string_view text, void (*each)(void* context, const WordSegment& word), void* context) {
  for (const WordSegment& segment : WordSegments(text)) {
    if (segment.kind == WordKind::Word) each(context, segment);
  }
}

std::vector<WordSegment> words(std::string_view text) {
  std::vector<WordSegment> found;
  for_each_word(text, [&found](const WordSegment& word) { found.push_back(word); });
  return found;
}

}  // namespace unicode
