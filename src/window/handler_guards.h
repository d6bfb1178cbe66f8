#pragma once
// The guards the root view's handlers apply before they touch the document: a card's word still in place, and the
// review issues that "Ignore" drops and the marks that remain.

#include <string>
#include <string_view>
#include <vector>

#include "lib/rope/rope.h"
#include "src/analysis/result.h"

namespace window {

// The document still holds `word` at `range`, and the range lies on character boundaries: a value copied
// when a card was drawn may be acted on.
bool range_still_holds(const rope::Rope& text, analysis::ByteRange range, std::string_view word);

// "Ignore" on a review issue: remembers its fingerprint as ignored and drops every issue that carries it; the
// others keep their order.
template <class Issue, class Fingerprint, class IgnoredSet>
void ignore_issue(std::vector<Issue>& issues, IgnoredSet& ignored, const Fingerprint& fingerprint) {
  ignored.insert(fingerprint);
  std::erase_if(issues, [&](const Issue& issue) { return issue.fingerprint == fingerprint; });
}

// The ranges the review marks cover: one per issue, in list order; none in writing mode, and none while the
// issues belong to an older text than the document's (their offsets would land on the wrong words).
template <class Issue>
std::vector<analysis::ByteRange> review_mark_ranges(const std::vector<Issue>& issues, bool writing_mode,
                                                    bool issues_of_current_text) {
  std::vector<analysis::ByteRange> out;
  if (writing_mode || !issues_of_current_text) return out;
  for (const auto& issue : issues) out.push_back({issue.range.start, issue.range.end});
  return out;
}

}  // namespace window
