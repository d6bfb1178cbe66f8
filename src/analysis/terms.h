#pragma once
// The writer's term list: words the writer always spells one way ("GitHub", "Wi-Fi").

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "src/analysis/result.h"
#include "src/analysis/rule_state.h"

namespace analysis {

struct PreparedTerm {
  std::string key;     // the letters and digits of `listed`, lower case: "wifi"
  std::string listed;  // the term as listed, without leading and trailing marks: "Wi-Fi"
  bool operator==(const PreparedTerm&) const = default;
};

// The usable terms, longest key first (equal lengths keep the writer's order); terms without a letter or digit
// are dropped.
std::vector<PreparedTerm> prepare_terms(std::span<const std::string> terms);

// Finds the terms among the piece's words: a term written as listed takes its words; one written another way
// (that the writer would notice) takes them and is reported with the listed form as its fix.
void match_terms(Piece& piece, std::span<const PreparedTerm> terms, Findings& findings);

}  // namespace analysis
