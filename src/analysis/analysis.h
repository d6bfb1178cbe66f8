#pragma once
// The rule engine of the writing analysis: a pure function of the document text, its prose view and the writer's
// term list, run after every change.

#include <span>
#include <string>
#include <string_view>

#include "src/analysis/result.h"

namespace analysis {

// Every finding with its fixes, the counters, the document counts and the reading grade. `prose` is the prose
// view of `source` (same byte length, line breaks in place); `terms` is the writer's term list in the writer's
// order. Never fails; the same inputs always give the same result.
Analysis analyze(std::string_view source, std::string_view prose, std::span<const std::string> terms);

}  // namespace analysis
