#pragma once
// What the fuzz targets of the writing analysis share: the writer's term list given by the input's first line,
// and whether two analyses agree in everything they report.

#include <string>
#include <string_view>
#include <vector>

#include "lib/unicode/trim.h"
#include "src/analysis/result.h"

namespace fuzz {

// A first line "terms: a, b, c" gives the writer's term list; it is taken off `text`, the rest is the document.
inline std::vector<std::string> take_terms(std::string_view& text) {
  constexpr std::string_view TERMS_LINE = "terms:";
  std::vector<std::string> terms;
  if (!text.starts_with(TERMS_LINE)) return terms;
  const std::size_t end = text.find('\n');
  std::string_view line = text.substr(TERMS_LINE.size(), end == std::string_view::npos ? end : end - TERMS_LINE.size());
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  while (!line.empty()) {
    const std::size_t comma = line.find(',');
    const std::string_view term = unicode::trim_white_space(line.substr(0, comma));
    if (!term.empty()) terms.emplace_back(term);
    line.remove_prefix(comma == std::string_view::npos ? line.size() : comma + 1);
  }
  return terms;
}

// The same counters and the same findings, in the same order, with the same fixes and explanations.
inline bool same_analysis(const analysis::Analysis& one, const analysis::Analysis& other) {
  if (static_cast<const analysis::Counters&>(one) != static_cast<const analysis::Counters&>(other)) return false;
  if (one.findings.size() != other.findings.size()) return false;
  for (std::size_t i = 0; i < one.findings.size(); ++i) {
    const analysis::Finding& a = one.findings[i];
    const analysis::Finding& b = other.findings[i];
    if (a.kind != b.kind || a.range != b.range || a.context != b.context || a.fix != b.fix || a.fixes != b.fixes ||
        a.explanation != b.explanation) {
      return false;
    }
  }
  return true;
}

}  // namespace fuzz
