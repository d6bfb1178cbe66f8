#include "src/analysis/line_pass.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <iterator>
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
template <class List>
void append_shifted(const List& from, List& to, std::size_t offset) {
  keldo_memory::make_room(to, from.size());
  for (const auto& item : from) shift(to.emplace_back(item), offset);
}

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

// The pieces of a line that is no table row, which `edit` made of the line whose pieces were `old`: those before
// the edit stay, the sentences from the last of them on are cut anew, and once a sentence starts after the edit
// where one of the old line started, the old line's from there on follow, moved with the text.
std::vector<ByteRange> recut_pieces(std::string_view prose, std::span<const PieceRecord> old,
                                    const keldo_text::TextEdit& edit) {
  // Whether a sentence ends is decided by at most a character after its end: the cut up to a start that lies so
  // far before the edit is the old one.
  constexpr std::size_t LONGEST_CHARACTER = 4;
  const auto before = static_cast<std::size_t>(
      std::ranges::partition_point(
          old, [&](const PieceRecord& piece) { return piece.range.start + LONGEST_CHARACTER <= edit.start; }) -
      old.begin());
  const std::size_t kept = before == 0 ? 0 : before - 1;
  std::vector<ByteRange> now;
  now.reserve(old.size() + 1);
  for (std::size_t k = 0; k < kept; ++k) now.push_back(old[k].range);
  std::vector<std::size_t> starts;
  starts.reserve(old.size() - kept);
  for (std::size_t k = kept; k < old.size(); ++k) starts.push_back(old[k].range.start);
  const std::size_t moved = edit.end - edit.old_end;  // wraps when the line shrank
  const std::size_t from = kept == 0 ? 0 : old[kept].range.start;
  const std::size_t resumed = sentence_ranges(prose, from, edit.end, starts, moved, now);
  if (resumed == prose.size()) return now;
  const auto first_after = std::ranges::lower_bound(starts, resumed - moved) - starts.begin();
  for (std::size_t k = kept + static_cast<std::size_t>(first_after); k < old.size(); ++k) {
    now.push_back({old[k].range.start + moved, old[k].range.end + moved});
  }
  return now;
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
template <class List>
void take_shifted(List& from, std::size_t at, std::size_t count, List& to, std::size_t offset) {
  for (std::size_t k = at; k < at + count; ++k) {
    to.push_back(std::move(from[k]));
    if (offset != 0) shift(to.back(), offset);
  }
}

// Makes `was`, a list of a line's last reading, that of its reading again: its first `front` items stay, its last
// `back` move `moved` bytes on with the text, and `middle` takes the place of those between.
template <class List>
void replace_middle(List& was, std::size_t front, std::size_t back, List& middle, std::size_t moved) {
  if (front == 0 && back == 0) {
    was.swap(middle);
    return;
  }
  if (moved != 0) {
    for (std::size_t k = was.size() - back; k < was.size(); ++k) shift(was[k], moved);
  }
  was.resize_stretch(front, was.size() - back - front, middle.size());
  std::ranges::move(middle, was.begin() + static_cast<std::ptrdiff_t>(front));
}

// Moves the items of `list`, read into a reader's list, into memory of their size, and hands that list back
// emptied as `spare`, for the next line to be read into. The list of a line of hundreds of thousands of items stays
// the line's: moving them all once more would cost more than the room it leaves.
template <class List>
void fit(List& list, List& spare) {
  constexpr std::size_t SPARE_BYTES = std::size_t{1} << 20;
  if (list.capacity() * sizeof(typename List::value_type) > SPARE_BYTES) return;
  List fitted;
  fitted.reserve(list.size());
  std::ranges::move(list, std::back_inserter(fitted));
  list.clear();
  spare = std::move(list);
  list = std::move(fitted);
}

// The quote markers a line's opening keeps: a staircase of quotes opens each line with one more.
constexpr std::size_t KEPT_QUOTE_PREFIX = 64;

LineOpening line_opening(std::string_view source) {
  const std::string_view prefix = quote_prefix(source, 0);
  return {structural_line(source), table_row(source, 0), std::string(prefix.substr(0, KEPT_QUOTE_PREFIX)),
          prefix.size()};
}

LineAnalysis line_result(Run& run, LineReader& reader, std::vector<PieceRecord> records, LineOpening opening) {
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
          std::move(opening)};
}

}  // namespace

LineAnalysis analyze_line(std::string_view source, std::string_view prose, std::span<const PreparedTerm> terms,
                          LineReader& reader) {
  Run run(source, prose, terms, reader.word_facts);
  run.buffers = std::move(reader.buffers);
  LineLists& lists = reader.lists;
  run.result.findings = std::move(lists.findings);
  run.hashtags = std::move(lists.hashtags);
  run.ai_words = std::move(lists.ai_words);
  run.openings = std::move(lists.openings);
  std::vector<PieceRecord> records = std::move(lists.pieces);
  for (const ByteRange piece : line_pieces(source, prose)) read_piece(run, piece, records);
  LineAnalysis line = line_result(run, reader, std::move(records), line_opening(source));
  fit(line.findings, lists.findings);
  fit(line.hashtags, lists.hashtags);
  fit(line.ai_words, lists.ai_words);
  fit(line.openings, lists.openings);
  fit(line.pieces, lists.pieces);
  return line;
}

LineAnalysis reanalyze_line(LineAnalysis was, const keldo_text::TextEdit& edit, std::string_view source,
                            std::string_view prose, std::span<const PreparedTerm> terms, LineReader& reader,
                            SameItems& shared) {
  // Every piece reads the line's opening: when that reads otherwise now, or may (an edit among quote markers
  // beyond those kept), no piece keeps what it found; nor has a line that held none.
  LineOpening opening = line_opening(source);
  const bool deep_quote_edited = opening.quote_length > KEPT_QUOTE_PREFIX && edit.start <= opening.quote_length;
  if (was.pieces.empty() || edit.end > source.size() || opening != was.opening || deep_quote_edited) {
    shared = {};
    return analyze_line(source, prose, terms, reader);
  }
  Run run(source, prose, terms, reader.word_facts);
  run.buffers = std::move(reader.buffers);
  const std::vector<PieceRecord>& old = was.pieces;
  // A table row's cells are cut at pipes anywhere in it; a line of sentences is cut anew only around the edit.
  const std::vector<ByteRange> now = opening.table_row ? line_pieces(source, prose) : recut_pieces(prose, old, edit);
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

  // The items of the pieces kept before any piece is read again stay where they are in the last reading's lists,
  // and so do those of the pieces kept after the last one read again, moved with the text: a long line holds tens
  // of thousands. The run gathers the items between, which then take the place of the last reading's between.
  std::vector<PieceRecord> records;
  records.reserve(now.size());
  auto& result = run.result;
  result.findings = std::move(reader.spare_findings);
  result.findings.clear();
  ItemCounts front;        // of the pieces kept before any was read again
  ItemCounts pending;      // of the pieces kept since the last one read again (or the edit), not yet gathered
  ItemCounts pending_end;  // where the items of the last of those end in the last reading's lists
  // Where the next kept piece's items start in the last reading's lists, and the first of its pieces whose items
  // no piece has taken yet.
  std::size_t cursor = 0;
  ItemCounts at;
  std::size_t untaken = 0;
  const auto reach = [&](std::size_t j) {
    for (; cursor < j; ++cursor) {
      at.findings += old[cursor].findings;
      at.hashtags += old[cursor].hashtags;
      at.ai_words += old[cursor].ai_words;
      at.openings += old[cursor].openings;
    }
  };
  const auto gather_pending = [&] {
    take_shifted(was.findings, pending_end.findings - pending.findings, pending.findings, result.findings, moved);
    take_shifted(was.hashtags, pending_end.hashtags - pending.hashtags, pending.hashtags, run.hashtags, moved);
    take_shifted(was.ai_words, pending_end.ai_words - pending.ai_words, pending.ai_words, run.ai_words, moved);
    take_shifted(was.openings, pending_end.openings - pending.openings, pending.openings, run.openings, moved);
    pending = {};
  };
  // A long piece the edit lies within may be read again in part; so may a long piece beside the edit, read again
  // for the few words at its near end that a rule reads beyond it.
  const auto in_part = [&](std::size_t i) {
    const std::size_t j = same[i] != NONE ? same[i] : i;
    if (j >= old.size() || !old[j].index || j < untaken) return false;
    reach(j);
    untaken = j + 1;
    const PieceRecord& record = old[j];
    const PieceItems items{std::span(was.findings).subspan(at.findings, record.findings),
                           std::span(was.hashtags).subspan(at.hashtags, record.hashtags),
                           std::span(was.ai_words).subspan(at.ai_words, record.ai_words),
                           std::span(was.openings).subspan(at.openings, record.openings)};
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
      gather_pending();
      if (!in_part(i)) read_piece(run, now[i], records);
      continue;
    }
    reach(j);
    untaken = j + 1;
    const PieceRecord& record = old[j];
    ItemCounts& counts = before_edit && !read_again ? front : pending;
    counts.findings += record.findings;
    counts.hashtags += record.hashtags;
    counts.ai_words += record.ai_words;
    counts.openings += record.openings;
    pending_end = {at.findings + record.findings, at.hashtags + record.hashtags, at.ai_words + record.ai_words,
                   at.openings + record.openings};
    result.words += record.words;
    result.sentences += record.sentences;
    result.letters += record.letters;
    count_into(run.paragraph, record);
    records.push_back(record);
    records.back().range = now[i];
  }
  // The pieces kept at the end stay where they are.
  const ItemCounts back = pending;
  replace_middle(was.findings, front.findings, back.findings, result.findings, moved);
  replace_middle(was.hashtags, front.hashtags, back.hashtags, run.hashtags, moved);
  replace_middle(was.ai_words, front.ai_words, back.ai_words, run.ai_words, moved);
  replace_middle(was.openings, front.openings, back.openings, run.openings, moved);
  reader.spare_findings = std::move(result.findings);
  reader.spare_findings.clear();
  result.findings = std::move(was.findings);
  run.hashtags = std::move(was.hashtags);
  run.ai_words = std::move(was.ai_words);
  run.openings = std::move(was.openings);
  shared = {front, back};
  return line_result(run, reader, std::move(records), std::move(opening));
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
      *line.analysis = line.was != nullptr ? reanalyze_line(std::move(*line.was), line.edit, line.source, line.prose,
                                                            terms, reader, *line.same)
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
