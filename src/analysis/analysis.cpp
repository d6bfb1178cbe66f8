#include "src/analysis/analysis.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "src/analysis/document.h"
#include "src/analysis/line_pass.h"
#include "src/analysis/sentence_pass.h"
#include "src/analysis/terms.h"

namespace analysis {
namespace {

// The document rules over the records of every line, then the grade and the counters.
Analysis finish(Run& run) {
  report_ai_words(run);
  report_repeated_openings(run);
  report_hashtags(run);
  auto& result = run.result;
  result.grade = reading_grade(result.letters, result.words, result.sentences);
  for (const auto& finding : result.findings) ++counter_for(result, finding.kind);
  return std::move(result);
}

// The length of the longest common prefix of two texts; the texts of two versions of a document share most of
// their bytes, so whole blocks are compared first.
std::size_t common_prefix(std::string_view a, std::string_view b) {
  constexpr std::size_t BLOCK = 256;
  const std::size_t length = std::min(a.size(), b.size());
  std::size_t at = 0;
  while (at + BLOCK <= length && std::memcmp(a.data() + at, b.data() + at, BLOCK) == 0) at += BLOCK;
  while (at < length && a[at] == b[at]) ++at;
  return at;
}

// The length of the longest common suffix of two texts, no longer than `most`.
std::size_t common_suffix(std::string_view a, std::string_view b, std::size_t most) {
  constexpr std::size_t BLOCK = 256;
  const std::size_t length = std::min({a.size(), b.size(), most});
  std::size_t at = 0;
  while (at + BLOCK <= length &&
         std::memcmp(a.data() + a.size() - at - BLOCK, b.data() + b.size() - at - BLOCK, BLOCK) == 0) {
    at += BLOCK;
  }
  while (at < length && a[a.size() - at - 1] == b[b.size() - at - 1]) ++at;
  return at;
}

// One line of the last run: where it stood and what was found on it.
struct Line {
  std::size_t start = 0;
  std::size_t end = 0;
  LineAnalysis analysis;
};

}  // namespace

Analysis analyze(std::string_view source, std::string_view prose, std::span<const std::string> terms) {
  // A prose view that does not match its text would put findings off the text: read the text itself then.
  if (prose.size() != source.size()) prose = source;
  const auto prepared = prepare_terms(terms);
  WordFactsCache word_facts;
  // One pass over the whole document, piece by piece; the analyzer below reads it line by line, which the line
  // pass shows to be the same.
  Run run(source, prose, prepared, word_facts);
  run.result.lines = count_lines(prose);
  run.result.characters = count_characters(source);
  sentence_passes(run);
  return finish(run);
}

// The text and prose of the last run, its lines with what was found on them, the terms they were read with, and
// the facts of the words met so far.
struct Analyzer::Memory {
  std::string source;
  std::string prose;
  std::vector<Line> lines;
  std::size_t findings = 0;  // of the last run, before the document rules
  std::vector<std::string> terms;
  std::vector<PreparedTerm> prepared;
  std::vector<LineReader> readers;  // one for each thread that reads lines
};

Analyzer::Analyzer() : memory_(std::make_unique<Memory>()) {}
Analyzer::~Analyzer() = default;
Analyzer::Analyzer(Analyzer&&) noexcept = default;
Analyzer& Analyzer::operator=(Analyzer&&) noexcept = default;

Analysis Analyzer::analyze(std::string_view source, std::string_view prose, std::span<const std::string> terms) {
  if (prose.size() != source.size()) prose = source;
  Memory& memory = *memory_;
  if (!std::ranges::equal(memory.terms, terms)) {
    memory.lines.clear();  // every line was read with the old terms
    memory.terms.assign(terms.begin(), terms.end());
    memory.prepared = prepare_terms(terms);
  }
  // A line of the last run is taken again when it and the line feeds around it lie in the text that this version
  // shares with the last at its start, or at its end (there moved by the change in length).
  const auto old_size = memory.source.size();
  const auto prefix = std::min(common_prefix(source, memory.source), common_prefix(prose, memory.prose));
  const auto most_suffix = std::min(source.size(), old_size) - prefix;
  const auto suffix =
      std::min(common_suffix(source, memory.source, most_suffix), common_suffix(prose, memory.prose, most_suffix));
  const auto shared_end = source.size() - suffix;  // the shared end starts here in this version

  std::vector<Line> lines;
  lines.reserve(memory.lines.size() + 1);
  std::vector<std::size_t> unread;  // the lines to read again
  auto old = memory.lines.begin();
  for_each_line(source, prose, [&](std::size_t start, std::size_t end) {
    const auto length = end - start;
    std::optional<std::size_t> was;  // where the line started in the last version
    if (end < prefix) {
      was = start;
    } else if (start > shared_end) {
      was = start - shared_end + (old_size - suffix);
    }
    while (was && old != memory.lines.end() && old->start < *was) ++old;
    if (was && old != memory.lines.end() && old->start == *was && old->end - old->start == length) {
      lines.push_back({start, end, std::move(old->analysis)});
      ++old;
    } else {
      unread.push_back(lines.size());
      lines.push_back({start, end, {}});
    }
  });
  std::vector<LineToRead> reads;
  reads.reserve(unread.size());
  for (const auto k : unread) {
    auto& line = lines[k];
    const auto length = line.end - line.start;
    reads.push_back({source.substr(line.start, length), prose.substr(line.start, length), &line.analysis});
  }
  read_lines(reads, memory.prepared, memory.readers);

  Run run(source, prose, memory.prepared, memory.readers.front().word_facts);
  run.result.findings.reserve(memory.findings + memory.findings / 8);
  for (const auto& line : lines) add_line(run, line.analysis, line.start, line.end);
  memory.lines = std::move(lines);
  memory.source.assign(source);
  memory.prose.assign(prose);
  memory.findings = run.result.findings.size();
  return finish(run);
}

}  // namespace analysis
