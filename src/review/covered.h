#pragma once
// Review issues that the rule-based analysis already marks: the writer sees one mark for one problem.

#include <span>
#include <vector>

#include "src/review/issue.h"

namespace analysis {
struct Finding;
struct FindingsMoved;
}  // namespace analysis

namespace review {

// Removes, keeping the order of the rest, every issue whose range lies inside the range of a finding that
// covers it: a long paragraph, leftover text or a term always does, an adverb never, any other finding only when
// it offers a fix. The findings stand where `moved` says.
void drop_covered(std::vector<Issue>& issues, std::span<const analysis::Finding> findings,
                  const analysis::FindingsMoved& moved);

}  // namespace review
