#include "src/analysis/analysis.h"

#include "src/analysis/document.h"
#include "src/analysis/sentence_pass.h"
#include "src/analysis/sentences.h"
#include "src/analysis/terms.h"

namespace analysis {

Analysis analyze(std::string_view source, std::string_view prose, std::span<const std::string> terms) {
  // A prose view that does not match its text would put findings off the text: read the text itself then.
  if (prose.size() != source.size()) prose = source;
  const auto prepared = prepare_terms(terms);
  Run run(source, prose, prepared);
  run.result.lines = count_lines(prose);
  run.result.characters = count_characters(source);
  for (const auto sentence : sentence_ranges(prose)) {
    for (const auto piece : pieces(source, prose, sentence, run.lines.of(sentence.start))) {
      sentence_pass(run, piece);
    }
  }
  report_ai_words(run);
  report_repeated_openings(run);
  report_hashtags(run);
  auto& result = run.result;
  result.grade = reading_grade(result.letters, result.words, result.sentences);
  for (const auto& finding : result.findings) ++counter_for(result, finding.kind);
  return std::move(result);
}

}  // namespace analysis
