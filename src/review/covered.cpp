#include "src/review/covered.h"

#include <algorithm>

#include "src/analysis/result.h"

namespace review {
namespace {

bool qualifies(const analysis::Finding& finding) {
  switch (finding.kind) {
    case analysis::Kind::LongParagraph:
    case analysis::Kind::LeftoverText:
    case analysis::Kind::Term:
      return true;
    case analysis::Kind::Adverb:
      return false;
    default:
      return finding.fix.has_value() || !finding.fixes.empty();
  }
}

}  // namespace

void drop_covered(std::vector<Issue>& issues, std::span<const analysis::Finding> findings) {
  std::erase_if(issues, [&](const Issue& issue) {
    return std::ranges::any_of(findings, [&](const analysis::Finding& finding) {
      return finding.range.start <= issue.range.start && issue.range.end <= finding.range.end && qualifies(finding);
    });
  });
}

}  // namespace review
