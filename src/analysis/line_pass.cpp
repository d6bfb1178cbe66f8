#include "src/analysis/line_pass.h"

#include <iterator>
#include <type_traits>
#include <utility>

#include "src/analysis/document.h"
#include "src/analysis/sentences.h"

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

// Appends `from` (copied or moved as the caller passes it) to `to`, each item moved `offset` bytes on.
template <class Items, class To>
void append_shifted(Items&& from, To& to, std::size_t offset) {
  const auto first = to.size();
  if constexpr (std::is_rvalue_reference_v<Items&&>) {
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
  } else {
    to.insert(to.end(), from.begin(), from.end());
  }
  for (auto k = first; k < to.size(); ++k) shift(to[k], offset);
}

template <class Line>
void add(Run& document, Line&& line, std::size_t start, std::size_t end) {
  const auto offset = start;
  auto& result = document.result;
  if (end < document.source.size()) ++result.characters;  // the line feed after the line
  result.words += line.words;
  result.sentences += line.sentences;
  result.letters += line.letters;
  result.lines += line.lines;
  result.characters += line.characters;
  append_shifted(std::forward<Line>(line).findings, result.findings, offset);
  append_shifted(std::forward<Line>(line).hashtags, document.hashtags, offset);
  append_shifted(std::forward<Line>(line).ai_words, document.ai_words, offset);
  append_shifted(std::forward<Line>(line).openings, document.openings, offset);
}

}  // namespace

LineAnalysis analyze_line(std::string_view source, std::string_view prose, std::span<const PreparedTerm> terms,
                          WordFactsCache& word_facts) {
  Run run(source, prose, terms, word_facts);
  for (const auto sentence : sentence_ranges(prose)) {
    for (const auto piece : pieces(source, prose, sentence, run.lines.of(sentence.start))) {
      sentence_pass(run, piece);
    }
  }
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
  add(document, line, start, end);
}

void add_line(Run& document, LineAnalysis&& line, std::size_t start, std::size_t end) {
  add(document, std::move(line), start, end);
}

}  // namespace analysis
