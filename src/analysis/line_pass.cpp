#include "src/analysis/line_pass.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <utility>
#include <vector>

#include "src/analysis/document.h"
#include "src/analysis/helper_threads.h"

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
                          LineReader& reader) {
  Run run(source, prose, terms, reader.word_facts);
  run.buffers = std::move(reader.buffers);
  sentence_passes(run);
  reader.buffers = std::move(run.buffers);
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

void read_lines(std::span<const LineToRead> lines, std::span<const PreparedTerm> terms,
                std::vector<LineReader>& readers) {
  std::size_t bytes = 0;
  for (const auto& line : lines) bytes += line.source.size();
  // Asked once: the C library reads the count from a file.
  static const std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
  const std::size_t per_thread = std::max<std::size_t>(1, bytes_per_reading_thread.load(std::memory_order_relaxed));
  const std::size_t threads = std::max<std::size_t>(1, std::min({cores, lines.size(), bytes / per_thread}));
  if (readers.size() < threads) readers.resize(threads);
  const auto read = [&](std::span<const LineToRead> some, LineReader& reader) {
    for (const auto& line : some) *line.analysis = analyze_line(line.source, line.prose, terms, reader);
  };
  if (threads == 1) {
    read(lines, readers[0]);
    return;
  }
  // Runs of lines of about equal bytes, a few for each thread, so that a thread slowed by other work on the
  // machine leaves more of them to the others; each thread takes the next run that nobody has taken yet.
  const std::size_t runs = std::min(lines.size(), threads * 4);
  std::vector<std::size_t> starts = {0};
  std::size_t taken = 0;
  for (std::size_t k = 0; k < lines.size() && starts.size() < runs; ++k) {
    taken += lines[k].source.size();
    if (taken * runs >= bytes * starts.size()) starts.push_back(k + 1);
  }
  starts.push_back(lines.size());
  std::atomic<std::size_t> next{0};
  std::vector<std::exception_ptr> failures(threads);
  const auto work = [&](std::size_t thread) {
    try {
      for (auto k = next++; k + 1 < starts.size(); k = next++) {
        read(lines.subspan(starts[k], starts[k + 1] - starts[k]), readers[thread]);
      }
    } catch (...) {
      failures[thread] = std::current_exception();
    }
  };
  with_helpers(threads - 1, work);
  for (const auto& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

void move_findings(std::span<Finding> findings, std::size_t offset) {
  for (Finding& finding : findings) shift(finding, offset);
}

void add_line(Run& document, const LineAnalysis& line, std::size_t start, std::size_t end, bool with_findings) {
  auto& result = document.result;
  if (end < document.source.size()) ++result.characters;  // the line feed after the line
  result.words += line.words;
  result.sentences += line.sentences;
  result.letters += line.letters;
  result.lines += line.lines;
  result.characters += line.characters;
  if (with_findings) append_shifted(line.findings, result.findings, start);
  append_shifted(line.hashtags, document.hashtags, start);
  append_shifted(line.ai_words, document.ai_words, start);
  append_shifted(line.openings, document.openings, start);
}

}  // namespace analysis
