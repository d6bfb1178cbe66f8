#pragma once

// Input masks and validation for one-line fields: character patterns and number formats, the cleaning of typed
// text, and the check that decides whether a candidate text may replace a field's text.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/regex.h"
#include "base/shared_string.h"

namespace base::input::mask_pattern {

// One position of a character pattern. Letters and digits are ASCII only.
struct Digit {
  bool operator==(const Digit&) const = default;
};
struct Letter {
  bool operator==(const Letter&) const = default;
};
struct LetterOrDigit {
  bool operator==(const LetterOrDigit&) const = default;
};
struct Literal {
  char32_t ch = 0;
  bool operator==(const Literal&) const = default;
};
struct Any {
  bool operator==(const Any&) const = default;
};
using MaskToken = std::variant<Digit, Letter, LetterOrDigit, Literal, Any>;

// The input mask of a field: none, a character pattern (one token per position of the masked text) or a number
// format (digit grouping and a limit on fraction digits; the decimal point is always ".").
class MaskPattern {
 public:
  struct None {};
  struct Pattern {
    SharedString pattern;  // as the owner gave it; kept for the owner
    std::vector<MaskToken> tokens;
  };
  struct Number {
    std::optional<char32_t> separator;
    std::optional<std::size_t> fraction_digits;
  };

  MaskPattern() = default;
  MaskPattern(None) {}
  MaskPattern(Pattern pattern) : kind_(std::move(pattern)) {}
  MaskPattern(Number number) : kind_(number) {}

  const std::variant<None, Pattern, Number>& kind() const { return kind_; }

  // The text formatted by the mask.
  SharedString mask(std::string_view text) const;
  // The text without the mask's formatting; a pattern takes the text to be masked already, position for position.
  std::string unmask(std::string_view text) const;
  // Whether the text fits: for a pattern any prefix of a masked or an unmasked text does.
  bool is_valid(std::string_view text) const;

 private:
  std::variant<None, Pattern, Number> kind_;
};

// Fullwidth digits and signs and the ideographic full stop as their ASCII forms. None when the text has none of
// them (the caller keeps its text, uncopied).
std::optional<std::string> normalize_number_input(std::string_view text);

// Cleans typed text of a one-line input before insertion: number forms under a number mask, then line breaks
// removed. None when neither step changed the text.
std::optional<std::string> normalize_input(const MaskPattern& mask, std::string_view text);

// Whether a candidate text may replace an input's text: the empty text always may; otherwise the owner's
// validator (asked first, when set), the mask and the validation pattern (searched anywhere) must all accept it.
bool is_valid_input(std::string_view text, const std::function<bool(std::string_view)>& validator,
                    const MaskPattern& mask, const std::optional<Regex>& pattern);

}  // namespace base::input::mask_pattern
