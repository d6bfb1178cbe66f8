#include "src/analysis/line_pass.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <utility>
#include <vector>

#include "lib/memory/large_pages.h"
#include "src/analysis/document.h"
#include "src/analysis/helper_threads.h"
#include "src/analysis/long_sentence.h"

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

// Appends copies of `from` to `to`, each moved `offset` bytes on as it is copied: a line may hold hundreds of
// thousands of findings, which a second pass would read again from memory.
template <class Item>
void append_shifted(const std::vector<Item>& from, std::vector<Item>& to, std::size_t offset) {
  keldo_memory::make_room(to, from.size());
  for (const Item& item : from) shift(to.emplace_back(item), offset);
}

// The bytes after a line's opening markers (indentation, quote markers, a number) that every piece of the line
// reads: whether the line is a heading, list item, table row or starts with an emoji, and its quote markers. An
// edit there reads the whole line again.
constexpr std::size_t LINE_OPENING = 64;

// The pieces of a line in order: its sentences, each cut into cells in a table row.
std::vector<ByteRange> line_pieces(std::string_view source, std::string_view prose) {
  std::vector<ByteRange> all;
  std::vector<ByteRange> cells;
  for (const auto sentence : sentence_ranges(prose)) {
    pieces(source, prose, sentence, 0, cells);
    all.insert(all.end(), cells.begin(), cells.end());
  }
  return all;
}

// Runs the sentence pass over one piece of a line's run and records what it added.
void read_piece(Run& run, ByteRange piece, std::vector<PieceRecord>& records) {
  auto& result = run.result;
  const auto findings = result.findings.size();
  const auto hashtags = run.hashtags.size();
  const auto ai_words = run.ai_words.size();
  const auto openings = run.openings.size();
  const auto words = result.words;
  const auto sentences = result.sentences;
  const auto letters = result.letters;
  const Paragraph before = run.paragraph;
  sentence_pass(run, piece);
  const Paragraph& after = run.paragraph;
  const bool fresh = after.line != before.line;
  const bool counted = fresh || after.pieces != before.pieces;
  const auto paragraph_words = !counted ? 0 : fresh ? after.words : after.words - before.words;
  records.push_back({piece, static_cast<std::uint32_t>(result.findings.size() - findings),
                     static_cast<std::uint32_t>(run.hashtags.size() - hashtags),
                     static_cast<std::uint32_t>(run.ai_words.size() - ai_words),
                     static_cast<std::uint32_t>(run.openings.size() - openings), result.words - words,
                     result.sentences - sentences, result.letters - letters,
                     static_cast<std::uint32_t>(paragraph_words), after.judged, index_piece(run, piece)});
}

// Counts a piece kept from the last reading into the paragraph, as its reading did.
void count_into(Paragraph& paragraph, const PieceRecord& record) {
  if (record.paragraph_words == 0) return;
  if (paragraph.line != 0) {
    paragraph = {0, 1, record.paragraph_words, false};
  } else {
    ++paragraph.pieces;
    paragraph.words += record.paragraph_words;
  }
  paragraph.judged = record.judged;
}

// Moves `count` items of `from`, starting at `at`, to the end of `to`, each moved `offset` bytes on.
template <class Item>
void take_shifted(std::vector<Item>& from, std::size_t at, std::size_t count, std::vector<Item>& to,
                  std::size_t offset) {
  for (std::size_t k = at; k < at + count; ++k) {
    to.push_back(std::move(from[k]));
    if (offset != 0) shift(to.back(), offset);
  }
}

LineAnalysis line_result(Run& run, LineReader& reader, std::vector<PieceRecord> records) {
  reader.buffers = std::move(run.buffers);
  auto& result = run.result;
  return {std::move(result.findings),
          std::move(run.hashtags),
          std::move(run.ai_words),
          std::move(run.openings),
          result.words,
          result.sentences,
          result.letters,
          count_characters(run.source),
          count_lines(run.prose),
          std::move(records),
          {},
          {}};
}

}  // namespace

LineAnalysis analyze_line(std::string_view source, std::string_view prose, std::span<const PreparedTerm> terms,
                          LineReader& reader) {
  Run run(source, prose, terms, reader.word_facts);
  run.buffers = std::move(reader.buffers);
  std::vector<PieceRecord> records;
  for (const ByteRange piece : line_pieces(source, prose)) read_piece(run, piece, records);
  return line_result(run, reader, std::move(records));
}

LineAnalysis reanalyze_line(LineAnalysis was, const keldo_text::TextEdit& edit, std::string_view source,
                            std::string_view prose, std::span<const PreparedTerm> terms, LineReader& reader) {
  const std::size_t opening = std::min(source.find_first_not_of(" \t>0123456789"), source.size());
  if (edit.start <= opening + LINE_OPENING || edit.end > source.size()) {
    return analyze_line(source, prose, terms, reader);
  }
  Run run(source, prose, terms, reader.word_facts);
  run.buffers = std::move(reader.buffers);
  const std::vector<ByteRange> now = line_pieces(source, prose);
  const std::vector<PieceRecord>& old = was.pieces;
  const std::size_t moved = edit.end - edit.old_end;  // wraps when the line shrank
  // The last reading's piece that a piece was, when it lies wholly before the edit or after it; such a piece keeps
  // what it found unless a neighbour is read again (a rule may read a little of the text around its piece).
  constexpr std::size_t NONE = static_cast<std::size_t>(-1);
  std::vector<std::size_t> same(now.size(), NONE);
  for (std::size_t i = 0; i < now.size(); ++i) {
    const ByteRange r = now[i];
    if (r.end < edit.start) {
      if (i < old.size() && old[i].range == r) same[i] = i;
    } else if (r.start > edit.end && now.size() - i <= old.size()) {
      const std::size_t j = i + old.size() - now.size();
      if (old[j].range == ByteRange{r.start - moved, r.end - moved}) same[i] = j;
    }
  }
  std::vector<std::size_t> kept = same;
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (same[i] != NONE) continue;
    if (i > 0) kept[i - 1] = NONE;
    if (i + 1 < now.size()) kept[i + 1] = NONE;
  }

  std::vector<PieceRecord> records;
  records.reserve(now.size());
  auto& result = run.result;
  result.findings = std::move(reader.spare_findings);
  result.findings.clear();
  keldo_memory::make_room(result.findings, was.findings.size() + 16);
  run.hashtags.reserve(was.hashtags.size());
  run.ai_words.reserve(was.ai_words.size());
  run.openings.reserve(was.openings.size() + 16);
  ItemCounts front;  // of the pieces kept before any was read again
  ItemCounts back;   // of the pieces kept after the last one read again
  // Where the next kept piece's items start in the last reading's lists.
  std::size_t cursor = 0;
  std::size_t findings = 0, hashtags = 0, ai_words = 0, openings = 0;
  const auto reach = [&](std::size_t j) {
    for (; cursor < j; ++cursor) {
      findings += old[cursor].findings;
      hashtags += old[cursor].hashtags;
      ai_words += old[cursor].ai_words;
      openings += old[cursor].openings;
    }
  };
  // A long piece the edit lies within may be read again in part; so may a long piece beside the edit, read again
  // for the few words at its near end that a rule reads beyond it.
  const auto in_part = [&](std::size_t i) {
    const std::size_t j = same[i] != NONE ? same[i] : i;
    if (j >= old.size() || !old[j].index || cursor > j) return false;
    reach(j);
    const PieceRecord& record = old[j];
    const PieceItems items{std::span(was.findings).subspan(findings, record.findings),
                           std::span(was.hashtags).subspan(hashtags, record.hashtags),
                           std::span(was.ai_words).subspan(ai_words, record.ai_words),
                           std::span(was.openings).subspan(openings, record.openings)};
    return read_in_part(run, now[i], record, items, edit, records);
  };
  bool read_again = false;  // whether a piece before this one was read again
  for (std::size_t i = 0; i < now.size(); ++i) {
    const std::size_t j = kept[i];
    // A piece before the edit is counted into its paragraph as before while every piece before it was kept; after
    // the edit its paragraph must have been judged already, in both readings, so that its count decides nothing.
    const bool before_edit = now[i].end < edit.start;
    const bool keep = j != NONE && (before_edit ? !read_again : run.paragraph.judged && j > 0 && old[j - 1].judged);
    if (!keep) {
      read_again = true;
      back = {};
      if (!in_part(i)) read_piece(run, now[i], records);
      continue;
    }
    reach(j);
    const PieceRecord& record = old[j];
    const std::size_t offset = before_edit ? 0 : moved;
    take_shifted(was.findings, findings, record.findings, result.findings, offset);
    take_shifted(was.hashtags, hashtags, record.hashtags, run.hashtags, offset);
    take_shifted(was.ai_words, ai_words, record.ai_words, run.ai_words, offset);
    take_shifted(was.openings, openings, record.openings, run.openings, offset);
    ItemCounts& same = before_edit && !read_again ? front : back;
    same.findings += record.findings;
    same.hashtags += record.hashtags;
    same.ai_words += record.ai_words;
    same.openings += record.openings;
    result.words += record.words;
    result.sentences += record.sentences;
    result.letters += record.letters;
    count_into(run.paragraph, record);
    records.push_back(record);
    records.back().range = now[i];
  }
  LineAnalysis line = line_result(run, reader, std::move(records));
  reader.spare_findings = std::move(was.findings);
  reader.spare_findings.clear();
  line.same_front = front;
  line.same_back = back;
  return line;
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
    for (const auto& line : some) {
      *line.analysis = line.was != nullptr
                           ? reanalyze_line(std::move(*line.was), line.edit, line.source, line.prose, terms, reader)
                           : analyze_line(line.source, line.prose, terms, reader);
    }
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

std::size_t line_start_at(std::string_view source, std::string_view prose, std::size_t at) {
  for (std::size_t k = std::min(at, source.size()); k > 0;) {
    k = source.rfind('\n', k - 1);
    if (k == std::string_view::npos) return 0;
    if (prose[k] == '\n') return k + 1;
  }
  return 0;
}

std::size_t next_line_start(std::string_view source, std::string_view prose, std::size_t at) {
  for (std::size_t k = source.find('\n', at); k != std::string_view::npos; k = source.find('\n', k + 1)) {
    if (prose[k] == '\n') return k + 1;
  }
  return source.size();
}

void move_findings(std::span<Finding> findings, std::size_t offset) {
  for (Finding& finding : findings) shift(finding, offset);
}

void add_line_items(Run& document, const LineAnalysis& line, std::size_t start, bool with_findings, bool with_records) {
  if (with_findings) append_shifted(line.findings, document.result.findings, start);
  if (!with_records) return;
  append_shifted(line.hashtags, document.hashtags, start);
  append_shifted(line.ai_words, document.ai_words, start);
  append_shifted(line.openings, document.openings, start);
}

void LineCounts::count(const LineAnalysis& line, std::uint64_t sign) {
  words += sign * line.words;
  sentences += sign * line.sentences;
  letters += sign * line.letters;
  characters += sign * line.characters;
  lines += sign * line.lines;
}

void LineCounts::add_to(Counters& result, std::size_t line_count) const {
  result.words += words;
  result.sentences += sentences;
  result.letters += letters;
  result.lines += lines;
  result.characters += characters + (line_count > 0 ? line_count - 1 : 0);  // the line feeds between the lines
}

}  // namespace analysis
