/*
 * Formats, strips and checks field text by visiting the mask's variant and passing the text to the
 * pattern or number helper for that kind. Masking and pattern checks decode UTF-8 into code points
 * first, so one token stands for one character and not one byte. The mask methods change no state.
 * The free functions serve the two ends of an edit: normalize_input cleans text before it is
 * inserted, and is_valid_input judges the whole candidate text.
 */
#include "base/input/mask/mask_pattern.h"

#include <algorithm>

#include "lib/unicode/utf8.h"

namespace base::input::mask_pattern {

namespace {

// Gathers the call operators of several lambdas in one object, so std::visit picks the lambda by
// the alternative's type. An alternative that no lambda accepts is a compile error, which helps
// when a token or mask kind is added.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};

bool is_ascii_digit(char32_t ch) { return ch >= U'0' && ch <= U'9'; }
bool is_ascii_letter(char32_t ch) { return (ch >= U'A' && ch <= U'Z') || (ch >= U'a' && ch <= U'z'); }

// Whether a non-literal token takes the character. A literal takes only its own character.
bool fits(const MaskToken& token, char32_t ch) {
  return std::visit(Overloaded{
                        [&](Digit) { return is_ascii_digit(ch); },
                        [&](Letter) { return is_ascii_letter(ch); },
                        [&](LetterOrDigit) { return is_ascii_digit(ch) || is_ascii_letter(ch); },
                        [&](Literal literal) { return literal.ch == ch; },
                        [&](Any) { return true; },
                    },
                    token);
}

// The characters of the text, leaving out every `removed`.
std::u32string chars_without(std::string_view text, std::optional<char32_t> removed) {
  std::u32string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const unicode::Decoded decoded = unicode::decode(text, pos);
    // An unset `removed` compares unequal to every code point, so nothing is left out then;
    // chars_of relies on this.
    if (decoded.code_point != removed) out += decoded.code_point;
    pos += decoded.length;
  }
  return out;
}

std::u32string chars_of(std::string_view text) { return chars_without(text, std::nullopt); }

std::string to_utf8(std::u32string_view chars) {
  std::string out;
  for (char32_t ch : chars) unicode::append_utf8(out, ch);
  return out;
}

// Walks the tokens and writes literals in by itself. With digit, digit, "-", digit, both "123" and
// "12-3" become "12-3".
std::string mask_pattern(const std::vector<MaskToken>& tokens, std::string_view text) {
  const std::u32string chars = chars_of(text);
  std::string out;
  std::size_t next = 0;
  for (const MaskToken& token : tokens) {
    // Stopping when the characters run out keeps a literal from being written before something
    // follows it: "12" stays "12", not "12-". Otherwise the literal would come back whenever it
    // was deleted.
    if (next >= chars.size()) break;
    if (const auto* literal = std::get_if<Literal>(&token)) {
      unicode::append_utf8(out, literal->ch);
      // A literal that the text already holds is consumed here, so masking a masked text does not
      // double it.
      if (chars[next] == literal->ch) ++next;
    } else if (fits(token, chars[next])) {
      unicode::append_utf8(out, chars[next++]);
    } else {
      // The first character that does not fit ends the result, and the rest is dropped: "1a2"
      // under three digits gives "1".
      break;
    }
  }
  return out;
}

// Drops the old separators, splits at the first point, then groups the integer part afresh. With
// "," and two fraction digits, "-1234.567" becomes "-1,234.56". Characters are not checked here;
// that is is_valid_number's part.
std::string mask_number(const MaskPattern::Number& number, char32_t separator, std::string_view text) {
  const std::u32string plain = chars_without(text, separator);
  const std::size_t first_point = plain.find(U'.');
  std::u32string integer = plain.substr(0, first_point);
  std::optional<std::u32string> fraction;
  if (first_point != std::u32string::npos) {
    const std::size_t second_point = plain.find(U'.', first_point + 1);
    // The fraction ends at a second point, so "1.2.3" keeps "2" as its fraction.
    fraction = plain.substr(
        first_point + 1, second_point == std::u32string::npos ? std::u32string::npos : second_point - first_point - 1);
    // Extra fraction digits are cut off, not rounded.
    if (number.fraction_digits && fraction->size() > *number.fraction_digits) fraction->resize(*number.fraction_digits);
  }

  std::u32string sign;
  // The last sign in the integer part moves to the front, so "12-" becomes "-12". It must be taken
  // out before grouping: counted as a digit, it would turn "-123" into "-,123".
  if (const std::size_t at = integer.find_last_of(U"+-"); at != std::u32string::npos) {
    sign = integer.substr(at, 1);
    integer.erase(at, 1);
  }

  std::u32string grouped = sign;
  for (std::size_t i = 0; i < integer.size(); ++i) {
    const std::size_t after = integer.size() - i;
    // `after` counts the characters from here to the end. For "1234567" it is 6 at the "2" and 3
    // at the "5", giving "1,234,567"; the i > 0 test prevents a leading separator in "123".
    if (i > 0 && after % 3 == 0) grouped += separator;
    grouped += integer[i];
  }
  // An empty fraction still writes its point, so "5." survives while the user is typing. A limit
  // of zero drops the point too, and an unset limit compares unequal to zero and keeps the
  // fraction.
  if (fraction && number.fraction_digits != std::size_t{0}) grouped += U"." + *fraction;
  return to_utf8(grouped);
}

// Trailing zeros go only when there is a point, since in an integer they carry value: "1,200.50"
// gives "1200.5", but "1,200" gives "1200".
std::string unmask_number(char32_t separator, std::string_view text) {
  std::u32string plain = chars_without(text, separator);
  if (plain.find(U'.') != std::u32string::npos) {
    while (!plain.empty() && plain.back() == U'0') plain.pop_back();
  }
  return to_utf8(plain);
}

// Every character must find a token, in order. A literal missing from the text is passed over, so
// "123" and "12-3" both fit digit, digit, "-", digit; characters left after the last token make
// the text invalid.
bool is_valid_pattern(const std::vector<MaskToken>& tokens, std::string_view text) {
  const std::u32string chars = chars_of(text);
  std::size_t next = 0;
  for (const MaskToken& token : tokens) {
    if (next >= chars.size()) break;
    if (fits(token, chars[next])) ++next;
  }
  return next == chars.size();
}

// Accepts unfinished numbers, since it is asked about text still being typed: "-" and "." both
// pass. Separators may stand anywhere, because mask_number regroups them.
bool is_valid_number(const MaskPattern::Number& number, std::string_view text) {
  if (text.empty()) return true;
  const std::u32string chars = chars_of(text);
  const std::size_t point = chars.find(U'.');
  if (point != std::u32string::npos && chars.find(U'.', point + 1) != std::u32string::npos) return false;
  const std::u32string_view integer = std::u32string_view(chars).substr(0, point);
  const std::u32string_view fraction =
      point == std::u32string::npos ? std::u32string_view() : std::u32string_view(chars).substr(point + 1);

  // An unset separator equals no character, so only digits pass then.
  auto digit_or_separator = [&](char32_t ch) { return is_ascii_digit(ch) || ch == number.separator; };
  for (std::size_t i = 0; i < integer.size(); ++i) {
    const bool sign = integer[i] == U'+' || integer[i] == U'-';
    // A sign is accepted only as the very first character; the fraction accepts none.
    if (sign ? i != 0 : !digit_or_separator(integer[i])) return false;
  }
  return std::all_of(fraction.begin(), fraction.end(), digit_or_separator);
}

// Every result is ASCII, which lets the caller narrow it to one char. For digits the distance from
// fullwidth zero is added to "0", so U+FF15 gives "5".
std::optional<char32_t> number_form(char32_t ch) {
  if (ch >= U'\uFF10' && ch <= U'\uFF19') return U'0' + (ch - U'\uFF10');
  switch (ch) {
    case U'\uFF0B':
      return U'+';
    case U'\uFF0C':
      return U',';
    case U'\uFF0D':
    case U'\u2212':
      return U'-';
    case U'\uFF0E':
    case U'\u3002':
      return U'.';
    default:
      return std::nullopt;
  }
}

}  // namespace

SharedString MaskPattern::mask(std::string_view text) const {
  return std::visit(Overloaded{
                        [&](const None&) { return SharedString(text); },
                        [&](const Pattern& pattern) {
                          if (pattern.tokens.empty()) return SharedString(text);
                          return SharedString(mask_pattern(pattern.tokens, text));
                        },
                        [&](const Number& number) {
                          // Without a separator the text is returned unchanged, so the fraction
                          // limit is applied only together with grouping.
                          if (!number.separator) return SharedString(text);
                          return SharedString(mask_number(number, *number.separator, text));
                        },
                    },
                    kind_);
}

// A pattern is undone by position, not by comparing characters. With digit, digit, "-", digit,
// "12-3" gives "123", while the unmasked "123" would lose its "3", which stands in the literal's
// place.
std::string MaskPattern::unmask(std::string_view text) const {
  return std::visit(Overloaded{
                        [&](const None&) { return std::string(text); },
                        [&](const Pattern& pattern) {
                          const std::u32string chars = chars_of(text);
                          std::string out;
                          // The smaller size bounds the loop, so characters beyond the last token
                          // are dropped.
                          for (std::size_t i = 0; i < std::min(chars.size(), pattern.tokens.size()); ++i) {
                            if (!std::holds_alternative<Literal>(pattern.tokens[i]))
                              unicode::append_utf8(out, chars[i]);
                          }
                          return out;
                        },
                        [&](const Number& number) {
                          if (!number.separator) return std::string(text);
                          return unmask_number(*number.separator, text);
                        },
                    },
                    kind_);
}

bool MaskPattern::is_valid(std::string_view text) const {
  return std::visit(Overloaded{
                        [&](const None&) { return true; },
                        [&](const Pattern& pattern) { return is_valid_pattern(pattern.tokens, text); },
                        [&](const Number& number) { return is_valid_number(number, text); },
                    },
                    kind_);
}

std::optional<std::string> normalize_number_input(std::string_view text) {
  std::optional<std::string> out;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    const unicode::Decoded decoded = unicode::decode(text, pos);
    pos += decoded.length;
    const std::optional<char32_t> ascii = number_form(decoded.code_point);
    // Copying starts at the first converted character, with everything before it taken over in one
    // piece. Until then `out` stays unset, which is how the caller learns that nothing changed.
    if (ascii && !out) out = std::string(text.substr(0, start));
    if (!out) continue;
    if (ascii) {
      *out += static_cast<char>(*ascii);
    } else {
      out->append(text.substr(start, pos - start));
    }
  }
  return out;
}

std::optional<std::string> normalize_input(const MaskPattern& mask, std::string_view text) {
  std::optional<std::string> out;
  if (std::holds_alternative<MaskPattern::Number>(mask.kind())) out = normalize_number_input(text);
  // The view may point into `out`, so `out` must not be changed while `current` is in use.
  const std::string_view current = out ? std::string_view(*out) : text;
  if (current.find_first_of("\n\r") == std::string_view::npos) return out;
  std::string joined;
  // Going byte by byte is enough, because line break bytes never occur inside a longer UTF-8
  // sequence.
  for (char c : current) {
    if (c != '\n' && c != '\r') joined += c;
  }
  return joined;
}

bool is_valid_input(std::string_view text, const std::function<bool(std::string_view)>& validator,
                    const MaskPattern& mask, const std::optional<Regex>& pattern) {
  if (text.empty()) return true;
  // An unset validator must not be called, as an empty std::function throws.
  if (validator && !validator(text)) return false;
  if (!mask.is_valid(text)) return false;
  // A match anywhere is enough, so a pattern meant for the whole text needs its own anchors.
  return !pattern || pattern->search(text);
}

}  // namespace base::input::mask_pattern
