/*
 * Each issue is tested against the findings in turn and erased at the first one that both encloses
 * its range and qualifies, by its kind or by offering a fix.
 */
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

void drop_covered(std::vector<Issue>& issues, std::span<const analysis::Finding> findings,
                  const analysis::FindingsMoved& moved) {
  std::erase_if(issues, [&](const Issue& issue) {
    for (std::size_t k = 0; k < findings.size(); ++k) {
      const analysis::ByteRange range = moved.place(findings[k].range, k);
      // Equal ends count as inside: a finding at 10 to 20 encloses issues at 10 to 20 and at 12 to
      // 20, but not one at 8 to 12.
      if (range.start <= issue.range.start && issue.range.end <= range.end && qualifies(findings[k])) return true;
    }
    return false;
  });
}

}  // namespace review
