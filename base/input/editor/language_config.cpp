/*
 * Builds the default editing rules and answers the indentation and pair questions asked of a
 * configuration. In each case a specific rule, when present, replaces the bracket pairs as the
 * source of the answer.
 */
#include "base/input/editor/language_config.h"

#include "lib/unicode/trim.h"

namespace base::input::language_config {

LanguageConfig LanguageConfig::defaults() {
  LanguageConfig config;
  config.brackets = {{"(", ")"}, {"[", "]"}, {"{", "}"}};
  std::vector<AutoClosingPair> pairs;
  for (const BracketPair& bracket : config.brackets) pairs.push_back({{1, 2}, bracket.open, bracket.close});
  pairs.push_back({{1, 2}, "\"", "\""});
  pairs.push_back({{1, 2}, "'", "'"});
  config.auto_closing_pairs = std::move(pairs);
  config.autoclose_before = ";:.,=}])>";
  return config;
}

bool LanguageConfig::opens_indent(std::string_view line) const {
  // The rule settles the answer alone: when it does not match, the bracket openers are not tried.
  if (indentation_rules && indentation_rules->increase_indent) return indentation_rules->increase_indent->search(line);
  const std::string_view trimmed = unicode::trim_trailing_white_space(line);
  for (const BracketPair& pair : brackets) {
    // Every string ends with the empty string, so an empty opener would make every line open an
    // indent.
    if (!pair.open.empty() && trimmed.ends_with(pair.open.view())) return true;
  }
  return false;
}

bool LanguageConfig::closes_indent(std::string_view text) const {
  return indentation_rules && indentation_rules->decrease_indent && indentation_rules->decrease_indent->search(text);
}

std::vector<ClosingPair> LanguageConfig::closing_pairs() const {
  std::vector<ClosingPair> pairs;
  // Presence decides, not content: an empty list gives no pairs at all, and only an absent one
  // falls back to the brackets.
  if (auto_closing_pairs) {
    for (const AutoClosingPair& pair : *auto_closing_pairs) pairs.push_back({pair.open, pair.close, pair.not_in});
  } else {
    for (const BracketPair& pair : brackets) pairs.push_back({pair.open, pair.close, {}});
  }
  return pairs;
}

}  // namespace base::input::language_config
