#include "src/analysis/line_pass.h"

#include <utility>
#include <vector>

#include "src/analysis/document.h"

namespace analysis {
namespace {

void shift(ByteRange& range, std::size_t offset) {
  range.start += offset;
  range.end += offset;
}

void shift(Finding& finding, std::size_t offset) {
  shift(finding.range, offset);
  shift(finding.context, offset);
  if (finding.fix) shift(finding.fix->range, offset);
  for (auto& fix : finding.fixes) shift(fix.range, offset);
}

template <class Record>
void shift(Record& record, std::size_t offset) {
  shift(record.range, offset);
  shift(record.context, offset);
}

// Appends copies of `from` to `to`, each moved `offset` bytes on.
template <class Item>
void append_shifted(const std::vector<Item>& from, std::vector<Item>& to, std::size_t offset) {
  const auto first = to.size();
  to.insert(to.end(), from.begin(), from.end());
  for (auto k = first; k < to.size(); ++k) shift(to[k], offset);
}

}  // namespace

LineAnalysis analyze_line(std::string_view source, std::string_view prose, std::span<const PreparedTerm> terms,
                          WordFactsCache& word_facts) {
  Run run(source, prose, terms, word_facts);
  sentence_passes(run);
  auto& result = run.result;
  return {std::move(result.findings),
          std::move(run.hashtags),
          std::move(run.ai_words),
          std::move(run.openings),
          result.words,
          result.sentences,
          result.letters,
          count_characters(source),
          count_lines(prose)};
}

void add_line(Run& document, const LineAnalysis& line, std::size_t start, std::size_t end) {
  auto& result = document.result;
  if (end < document.source.size()) ++result.characters;  // the line feed after the line
  result.words += line.words;
  result.sentences += line.sentences;
  result.letters += line.letters;
  result.lines += line.lines;
  result.characters += line.characters;
  append_shifted(line.findings, result.findings, start);
  append_shifted(line.hashtags, document.hashtags, start);
  append_shifted(line.ai_words, document.ai_words, start);
  append_shifted(line.openings, document.openings, start);
}

}  // namespace analysis
