#pragma once
// About 10,000 words of Markdown prose with the usual findings (passives, adverbs, hard sentences, emphasis,
// links): one section of 68 words, as the analysis counts them, repeated. For the window benchmarks that want
// a document dense with marks.

#include <cstddef>
#include <string>

namespace bench_support {

inline std::string findings_document() {
  const std::string section =
      "## A heading for the section\n\n"
      "The report was written by the team and it was very carefully checked before the deadline. "
      "Honestly, we basically think that the **results** are really quite good, although the method that was "
      "chosen by the committee in the early spring of the previous year could arguably have been simpler. "
      "Use the [guide](https://example.com) to *learn* more. In order to utilize the tool, click here.\n\n";
  constexpr std::size_t WORDS_PER_SECTION = 68;
  std::string text;
  for (std::size_t words = 0; words < 10000; words += WORDS_PER_SECTION) text += section;
  return text;
}

}  // namespace bench_support
