#pragma once

// The editing rules of one language: bracket pairs, auto-closing pairs and the indentation rules that decide
// where a new line indents or outdents.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/regex.h"
#include "base/shared_string.h"

namespace base::input::language_config {

// A pair that opens and closes a level of indentation.
struct BracketPair {
  SharedString open;
  SharedString close;

  bool operator==(const BracketPair&) const = default;
};

// A pair closed automatically while typing, except where the caret's syntax context is one of `not_in`.
struct AutoClosingPair {
  std::vector<std::uint8_t> not_in;
  SharedString open;
  SharedString close;

  bool operator==(const AutoClosingPair&) const = default;
};

// Regular expressions, searched anywhere in a line, that decide indentation.
struct IndentationRules {
  std::optional<Regex> increase_indent;
  std::optional<Regex> decrease_indent;
};

// One entry of the pair sequence the auto-closing rules walk.
struct ClosingPair {
  SharedString open;
  SharedString close;
  std::vector<std::uint8_t> not_in;

  bool operator==(const ClosingPair&) const = default;
};

// The editing rules of one language. Immutable once made; shared by reference.
struct LanguageConfig {
  std::optional<IndentationRules> indentation_rules;
  std::vector<BracketPair> brackets;
  std::optional<std::vector<AutoClosingPair>> auto_closing_pairs;
  SharedString autoclose_before;

  // The three brackets, their auto-closing copies with both quotes, none of them in syntax contexts 1 and 2.
  static LanguageConfig defaults();

  // With an increase-indent rule, whether it matches the line; otherwise whether the line, trailing whitespace
  // removed, ends with the opener of a bracket pair.
  bool opens_indent(std::string_view line) const;
  // Whether the decrease-indent rule matches the text; false without one.
  bool closes_indent(std::string_view text) const;
  // The auto-closing pairs when present, else the bracket pairs with no exclusions.
  std::vector<ClosingPair> closing_pairs() const;
};

}  // namespace base::input::language_config
