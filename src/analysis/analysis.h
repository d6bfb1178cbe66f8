#pragma once
// The rule engine of the writing analysis: a pure function of the document text, its prose view and the writer's
// term list, run after every change.

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "lib/text/shared_ends.h"
#include "src/analysis/result.h"

namespace analysis {

// Every finding with its fixes, the counters, the document counts and the reading grade. `prose` is the prose
// view of `source` (same byte length, line breaks in place); `terms` is the writer's term list in the writer's
// order. Never fails; the same inputs always give the same result.
Analysis analyze(std::string_view source, std::string_view prose, std::span<const std::string> terms);

// How the findings of an analyzer's run differ from those of its run before: for whoever keeps something made of
// each finding, so that only the changed findings are made again.
struct FindingsChange {
  bool known = false;         // when false, every finding is to be taken as new
  std::size_t front = 0;      // the findings at the start that are the last run's, unchanged
  std::size_t back = 0;       // the last of the lines' own findings that are the last run's, moved with the text
  std::size_t lines = 0;      // this run's findings are first the lines' own, then the document rules'
  keldo_text::TextEdit edit;  // the edit from the last run's text to this one
};

// The same analysis for one document as it changes: the lines whose text and prose did not change since the last
// run are taken from that run instead of being read again, so a keystroke costs the analysis of its own line and
// the document rules. Every result equals that of `analyze` on the same inputs.
class Analyzer {
 public:
  Analyzer();
  ~Analyzer();
  Analyzer(Analyzer&&) noexcept;
  Analyzer& operator=(Analyzer&&) noexcept;

  Analysis analyze(std::string_view source, std::string_view prose, std::span<const std::string> terms);
  // The same, given back `last`, the findings that the last run returned, unchanged (or none): the findings of the
  // lines before and after the change stay in it, those after moved with the text, instead of being copied anew.
  Analysis analyze(std::string_view source, std::string_view prose, std::span<const std::string> terms, Findings last);
  // The same, told `edit`, one edit that made both this source and this prose of the last run's, instead of
  // comparing them with copies of the last ones (none are kept).
  Analysis analyze(std::string_view source, std::string_view prose, std::span<const std::string> terms, Findings last,
                   const keldo_text::TextEdit& edit);
  // The same, but the findings after the edit are not moved one by one: `Analysis::moved` says where they stand,
  // and `last` is given back with `last_moved`, the `moved` it came with. A keystroke then touches the findings
  // between its place and the last one's, however many follow it.
  Analysis analyze_held(std::string_view source, std::string_view prose, std::span<const std::string> terms,
                        Findings last, const FindingsMoved& last_moved, const keldo_text::TextEdit& edit);

  // How the last run's findings differ from those of the run before it.
  const FindingsChange& change() const;

 private:
  struct Memory;
  std::unique_ptr<Memory> memory_;
};

}  // namespace analysis
