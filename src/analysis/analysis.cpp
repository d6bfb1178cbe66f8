#include "src/analysis/analysis.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "lib/memory/large_pages.h"
#include "lib/text/shared_ends.h"
#include "src/analysis/document.h"
#include "src/analysis/line_pass.h"
#include "src/analysis/sentence_pass.h"
#include "src/analysis/terms.h"

namespace analysis {
namespace {

// How many findings of each kind.
using KindCounts = std::array<std::uint64_t, static_cast<std::size_t>(Kind::Term) + 1>;

void count_kinds(std::span<const Finding> findings, KindCounts& counts, std::uint64_t sign = 1) {
  for (const auto& finding : findings) counts[static_cast<std::size_t>(finding.kind)] += sign;
}

// What the document rules keep from one run to the next: the repeated openings, and whether the AI-sounding words
// were reported (which adds findings to every piece that holds one).
struct DocumentRules {
  bool known = false;
  bool ai_reported = false;
  std::vector<RepeatedOpening> repeated;
};

// The document rules over the records of every line, then the grade and the counters. `splice`, when given, tells
// how the openings differ from those of the last run `rules` were kept from; `lemmas` counts the AI-sounding words;
// the openings stand where `openings_moved` says.
// `line_kinds`, when given, counts the kinds of the findings the lines hold, so that only the document rules' are
// counted; it is made to leave out those that give way to the AI-sounding words, and `dropped` tells how many did.
// With `lines_sifted` the lines' findings already leave those out.
Analysis finish(Run& run, DocumentRules& rules, const OpeningsSplice* splice, const LemmaCounts& lemmas,
                const RecordsMoved& openings_moved = {}, KindCounts* line_kinds = nullptr, bool lines_sifted = false,
                std::size_t* dropped_out = nullptr) {
  const std::size_t lines = run.result.findings.size();
  const AiWordsReport ai = report_ai_words(run, lemmas.distinct(), lines_sifted);
  const std::size_t dropped = ai.dropped;
  if (dropped_out != nullptr) *dropped_out = dropped;
  if (line_kinds != nullptr && dropped != 0) {
    *line_kinds = {};
    count_kinds(std::span(run.result.findings).first(lines - dropped), *line_kinds);
  }
  // Away from the splice the openings' pieces hold the last run's findings while the AI-sounding words are
  // reported as they were.
  const bool follow = splice != nullptr && rules.known && rules.ai_reported == ai.reported;
  report_repeated_openings(run, lines - dropped, openings_moved, rules.repeated, follow ? splice : nullptr);
  rules.known = true;
  rules.ai_reported = ai.reported;
  report_hashtags(run);
  auto& result = run.result;
  result.grade = reading_grade(result.letters, result.words, result.sentences);
  KindCounts kinds{};
  if (line_kinds != nullptr) {
    kinds = *line_kinds;
    count_kinds(std::span(result.findings).subspan(lines - dropped), kinds);
  } else {
    count_kinds(result.findings, kinds);
  }
  for (std::size_t k = 0; k < kinds.size(); ++k) counter_for(result, static_cast<Kind>(k)) += kinds[k];
  return std::move(result);
}

// One line of the last run: where it stood and what was found on it, held apart so that a change in the number of
// lines moves only small records.
struct Line {
  std::size_t start = 0;
  std::size_t end = 0;
  std::unique_ptr<LineAnalysis> analysis;
};

// The lines of the last run in order, some held apart as findings are (`moved`): the lines after an edit move with
// the text untouched, and only those an edit reads again are brought up to date, wherever the last edit was.
struct Lines {
  keldo_memory::TwoEndedList<Line> all;
  FindingsMoved moved;

  std::size_t size() const { return all.size(); }
  std::size_t start(std::size_t k) const { return all[k].start + moved.by(k); }
  std::size_t end(std::size_t k) const { return all[k].end + moved.by(k); }
  // Brings every line to its place.
  void settle() {
    moved.settle(std::span(all), 0, all.size(), shift);
    moved = {};
  }
  void clear() { *this = {}; }

  static void shift(std::span<Line> lines, std::size_t by) {
    for (Line& line : lines) {
      line.start += by;
      line.end += by;
    }
  }
};

// How many of `findings` (in the order of the lines they lie in, each within its line, standing where `moved` says)
// start before `at`.
std::size_t count_before(std::span<const Finding> findings, std::size_t at, const FindingsMoved& moved) {
  const auto indices = std::views::iota(std::size_t{0}, findings.size());
  return static_cast<std::size_t>(
      std::ranges::partition_point(indices,
                                   [&](std::size_t k) { return moved.place(findings[k].range, k).start < at; }) -
      indices.begin());
}

// Whether `was` is `now` moved `offset` bytes on (offsets wrap), but for its context.
bool alike_moved(const Finding& was, const Finding& now, std::size_t offset) {
  const auto on = [offset](ByteRange range) { return ByteRange{range.start + offset, range.end + offset}; };
  const auto same_fix = [&](const Fix& a, const Fix& b) {
    return a.range == on(b.range) && a.label == b.label && a.replacement == b.replacement;
  };
  return was.kind == now.kind && was.range == on(now.range) && was.explanation == now.explanation &&
         was.fix.has_value() == now.fix.has_value() && (!was.fix || same_fix(*was.fix, *now.fix)) &&
         std::ranges::equal(was.fixes, now.fixes, same_fix);
}

// Makes `was` the copy of `now` moved `offset` bytes on, counting the kinds out and in; true when only the context
// needed to change.
bool update_moved(Finding& was, const Finding& now, std::size_t offset, KindCounts& kinds) {
  if (alike_moved(was, now, offset)) {
    was.context = {now.context.start + offset, now.context.end + offset};
    return true;
  }
  --kinds[static_cast<std::size_t>(was.kind)];
  was = now;
  move_findings(std::span(&was, 1), offset);
  ++kinds[static_cast<std::size_t>(was.kind)];
  return false;
}

// How many findings at either end of a stretch were updated where they stood.
struct AlikeEnds {
  std::size_t front = 0;
  std::size_t back = 0;
};

// Updates the findings of `was` (one line's, from the last run) from the front and from the back to those of
// `now` (the line read again, in offsets from its start) side by side, for as long as they mostly stay alike:
// those at the front moved by `front_offset`, those at the back by `back_offset` (they move with the text later).
// A long sentence read again in part changes only the context of most of its findings and a few around the edit,
// which then cost no copy; the stretch between the ends is the caller's to replace.
AlikeEnds update_alike(std::span<Finding> was, std::span<const Finding> now, std::size_t front_offset,
                       std::size_t back_offset, KindCounts& kinds) {
  const std::size_t both = std::min(was.size(), now.size());
  AlikeEnds ends;
  ends.front = keldo_text::alike_reach(
      0, both, [&](std::size_t k) { return update_moved(was[k], now[k], front_offset, kinds); });
  ends.back = keldo_text::alike_reach(0, both - ends.front, [&](std::size_t k) {
    return update_moved(was[was.size() - 1 - k], now[now.size() - 1 - k], back_offset, kinds);
  });
  return ends;
}

// Calls `each(items, line_start, line)` with the items of each line between the first `head` and the last `tail` of
// `lines`, in order, without the first `front` and the last `back` of them.
template <class List, class Each>
void each_middle_line(const Lines& lines, std::size_t head, std::size_t tail, List LineAnalysis::*member,
                      std::size_t front, std::size_t back, Each&& each) {
  const std::size_t last = lines.size() - tail;
  for (std::size_t k = head; k < last; ++k) {
    const List& own = (*lines.all[k].analysis).*member;
    const std::size_t from = k == head ? front : 0;
    const std::size_t to = own.size() - (k + 1 == last ? back : 0);
    each(std::span(own).subspan(from, to - from), lines.start(k), *lines.all[k].analysis);
  }
}

// The items of the lines between the first `head` and the last `tail` of `lines`, each moved to its line's start,
// without the first `front` and the last `back` of them.
template <class List>
List middle_items(const Lines& lines, std::size_t head, std::size_t tail, List LineAnalysis::*member, std::size_t front,
                  std::size_t back) {
  using Item = typename List::value_type;
  List middle;
  each_middle_line(lines, head, tail, member, front, back,
                   [&](std::span<const Item> items, std::size_t start, const LineAnalysis&) {
                     middle.insert(middle.end(), items.begin(), items.end());
                     move_records(std::span(middle).last(items.size()), start);
                   });
  return middle;
}

// The records of the last run, of its lines in order (`all`, standing where `placed` says, or where their ranges
// say without it), made those of `lines`: the records of the lines that started before `front_at` stay, and those
// of the lines from `back_at` on (both in the last run's offsets) stay too, moved by `moved`; the records of the
// lines between, the first `head` and the last `tail` of `lines` kept, replace the rest, each moved to its line's
// start; of those, the first `front` and the last `back` are the last run's already (the last moved too);
// `counted(records, sign)` is told those that leave (-1) and those that come (1). Answers how the list changed;
// none, with nothing changed, when the kept lines hold more records than `all`. With `placed`, the records after
// the edit are moved by changing it, only those of the lines read again touched.
template <class Record, class Counted>
std::optional<OpeningsSplice> splice_records(keldo_memory::TwoEndedList<Record>& all, const Lines& lines,
                                             std::size_t head, std::size_t tail,
                                             keldo_memory::TwoEndedList<Record> LineAnalysis::*member,
                                             std::size_t moved, std::size_t front, std::size_t back,
                                             std::size_t front_at, std::size_t back_at, Counted&& counted,
                                             RecordsMoved* placed = nullptr) {
  // How many records start before `at`: they lie in the order of their lines, each within its line.
  const auto before = [&](std::size_t at) {
    std::size_t low = 0;
    for (std::size_t high = all.size(); low < high;) {
      const std::size_t mid = low + (high - low) / 2;
      const std::size_t start = placed != nullptr ? placed->place(all[mid].range, mid).start : all[mid].range.start;
      if (start < at) {
        low = mid + 1;
      } else {
        high = mid;
      }
    }
    return low;
  };
  const std::size_t kept_front = front + before(front_at);
  const std::size_t kept_back = back + all.size() - before(back_at);
  if (kept_front + kept_back > all.size()) return std::nullopt;
  keldo_memory::TwoEndedList<Record> middle = middle_items(lines, head, tail, member, front, back);
  const std::size_t removed = all.size() - kept_front - kept_back;
  counted(std::span<const Record>(all).subspan(kept_front, removed), static_cast<std::size_t>(-1));
  counted(std::span<const Record>(middle), 1);
  if (placed == nullptr) move_records(std::span(all).last(kept_back), moved);
  const std::size_t added = middle.size();
  if (kept_front + kept_back == 0) {
    all = std::move(middle);  // which grew as it was made, with room for the next records
  } else {
    all.resize_stretch(kept_front, removed, added);
    std::ranges::move(middle, all.begin() + static_cast<std::ptrdiff_t>(kept_front));
  }
  // The kept records at the end stand moved; those read again, in their places, join the ones before them.
  const std::size_t until = kept_front + added;
  if (placed != nullptr) {
    placed->replaced(std::span(all), kept_front, kept_front + removed, until, until, moved, move_records<Record>);
  }
  return OpeningsSplice{kept_front, removed, added};
}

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
  DocumentRules rules;
  LemmaCounts lemmas;
  lemmas.count(run.ai_words);
  return finish(run, rules, nullptr, lemmas);
}

// The text and prose of the last run, its lines with what was found on them, the terms they were read with, and
// the facts of the words met so far.
struct Analyzer::Memory {
  std::size_t size = 0;  // of the last source
  // Copies of the last source and prose, while the runs are told no edit.
  bool copied = false;
  std::string source;
  std::string prose;
  Lines lines;
  std::size_t findings = 0;      // of the last run, before the document rules
  KindCounts line_kinds{};       // of those findings
  LineCounts counts;             // of the lines
  std::size_t all_findings = 0;  // of the last run
  bool lines_first = false;      // whether the last run's findings began with every line's own, in order
  // Whether the lines' own findings in the last run's left out those that gave way to the AI-sounding words.
  bool sifted = false;
  std::vector<std::string> terms;
  std::vector<PreparedTerm> prepared;
  std::vector<LineReader> readers;  // one for each thread that reads lines
  // The records of the last run's lines, which the document rules read, while they are kept.
  bool records = false;
  HashtagRecords hashtags;
  AiWordRecords ai_words;
  OpeningRecords openings;
  LemmaCounts lemmas;           // of `ai_words`
  RecordsMoved openings_moved;  // where `openings` stand
  DocumentRules rules;
  FindingsChange change;
};

Analyzer::Analyzer() : memory_(std::make_unique<Memory>()) {}
Analyzer::~Analyzer() = default;
Analyzer::Analyzer(Analyzer&&) noexcept = default;
Analyzer& Analyzer::operator=(Analyzer&&) noexcept = default;

Analysis Analyzer::analyze(std::string_view source, std::string_view prose, std::span<const std::string> terms) {
  return analyze(source, prose, terms, {});
}

const FindingsChange& Analyzer::change() const { return memory_->change; }

Analysis Analyzer::analyze(std::string_view source, std::string_view prose, std::span<const std::string> terms,
                           Findings last) {
  if (prose.size() != source.size()) prose = source;
  Memory& memory = *memory_;
  const keldo_text::TextEdit edit = memory.copied
                                        ? keldo_text::covering(keldo_text::edit_between(memory.source, source),
                                                               keldo_text::edit_between(memory.prose, prose))
                                        : keldo_text::TextEdit{0, memory.size, source.size()};
  Analysis result = analyze(source, prose, terms, std::move(last), edit);
  memory.source.assign(source);
  memory.prose.assign(prose);
  memory.copied = true;
  return result;
}

Analysis Analyzer::analyze(std::string_view source, std::string_view prose, std::span<const std::string> terms,
                           Findings last, const keldo_text::TextEdit& told) {
  Analysis result = analyze_held(source, prose, terms, std::move(last), {}, told);
  result.moved.settle(result.findings);
  return result;
}

Analysis Analyzer::analyze_held(std::string_view source, std::string_view prose, std::span<const std::string> terms,
                                Findings last, const FindingsMoved& last_moved, const keldo_text::TextEdit& told) {
  Memory& memory = *memory_;
  const auto old_size = memory.size;
  // An edit that does not lead from the last run's text to this one is not believed: everything is read again.
  const bool believed = prose.size() == source.size() && told.start <= told.old_end && told.old_end <= old_size &&
                        told.start <= told.end && told.new_size(old_size) == source.size();
  const keldo_text::TextEdit edit = believed ? told : keldo_text::TextEdit{0, old_size, source.size()};
  if (prose.size() != source.size()) prose = source;
  memory.copied = false;
  memory.source.clear();
  memory.prose.clear();
  if (!std::ranges::equal(memory.terms, terms)) {
    memory.lines.clear();  // every line was read with the old terms
    memory.counts = {};
    memory.terms.assign(terms.begin(), terms.end());
    memory.prepared = prepare_terms(terms);
  }
  // The last run's lines that end before the edit stay as they were, and those that start after it (with the line
  // feed before them) move with the text: only the lines between are cut anew and read again.
  Lines& lines = memory.lines;
  const std::size_t old_lines = lines.size();
  const auto first_where = [&](auto&& after) {
    std::size_t low = 0;
    for (std::size_t high = old_lines; low < high;) {
      const std::size_t mid = low + (high - low) / 2;
      if (after(mid)) {
        high = mid;
      } else {
        low = mid + 1;
      }
    }
    return low;
  };
  const std::size_t head = first_where([&](std::size_t k) { return lines.end(k) >= edit.start; });
  const std::size_t tail = old_lines - first_where([&](std::size_t k) { return lines.start(k) > edit.old_end; });
  const std::size_t moved = source.size() - old_size;  // wraps when the text shrank
  const std::size_t from = head == 0 ? 0 : lines.end(head - 1) + 1;
  const std::size_t to = tail == 0 ? source.size() : lines.start(old_lines - tail) + moved - 1;
  // Where the kept lines at the end started in the last run, and where the lines read again did: the lists of the
  // last run hold the items of the lines in order, each within its line, so these find the kept items.
  constexpr std::size_t NOWHERE = static_cast<std::size_t>(-1);
  const std::size_t front_at = head == 0 ? 0 : head < old_lines ? lines.start(head) : NOWHERE;
  const std::size_t back_at = tail > 0 ? lines.start(old_lines - tail) : NOWHERE;
  keldo_memory::TwoEndedList<Line> middle;
  for_each_line(source.substr(from, to - from), prose.substr(from, to - from), [&](std::size_t start, std::size_t end) {
    middle.push_back({from + start, from + end, std::make_unique<LineAnalysis>()});
  });
  // The line that holds the whole edit, when it was one line before it too: its pieces away from the edit keep
  // what they found.
  Line* edited = nullptr;
  if (!edit.changes_nothing() && middle.size() == 1 && old_lines - head - tail == 1 &&
      lines.start(head) == middle[0].start && lines.end(head) + moved == middle[0].end) {
    edited = &lines.all[head];
  }
  std::vector<LineToRead> reads;
  reads.reserve(middle.size());
  SameItems same;
  for (auto& line : middle) {
    const auto length = line.end - line.start;
    reads.push_back(
        {source.substr(line.start, length), prose.substr(line.start, length), line.analysis.get(), nullptr, {}});
    if (edited != nullptr) {
      reads.back().was = edited->analysis.get();
      reads.back().same = &same;
      reads.back().edit = {edit.start - line.start, edit.old_end - line.start, edit.end - line.start};
    }
  }
  // The lines' counts are kept for the document: those of the lines between are counted out, and in again once read.
  for (std::size_t k = head; k < old_lines - tail; ++k)
    memory.counts.count(*lines.all[k].analysis, static_cast<std::uint64_t>(-1));
  read_lines(reads, memory.prepared, memory.readers);
  for (const Line& line : middle) memory.counts.count(*line.analysis);
  lines.all.resize_stretch(head, old_lines - head - tail, middle.size());
  std::ranges::move(middle, lines.all.begin() + static_cast<std::ptrdiff_t>(head));
  const std::size_t after_middle = head + middle.size();
  lines.moved.replaced(std::span(lines.all), head, old_lines - tail, after_middle, after_middle, moved, Lines::shift);

  Run run(source, prose, memory.prepared, memory.readers.front().word_facts);
  // The records of the lines kept at the start and at the end stay; those of the lines between are made anew.
  // When the edited line, read again, is the only one between, the items it shares with its last reading stay too.
  ItemCounts front;
  ItemCounts back;
  if (edited != nullptr) {
    front = same.front;
    back = same.back;
  }
  bool records = memory.records;
  std::optional<OpeningsSplice> openings;
  if (records) {
    const Lines& all = lines;
    const auto uncounted = [](auto, std::size_t) {};
    const auto lemmas = [&](std::span<const AiWordRecord> some, std::size_t sign) { memory.lemmas.count(some, sign); };
    records =
        splice_records(memory.hashtags, all, head, tail, &LineAnalysis::hashtags, moved, front.hashtags, back.hashtags,
                       front_at, back_at, uncounted) &&
        splice_records(memory.ai_words, all, head, tail, &LineAnalysis::ai_words, moved, front.ai_words, back.ai_words,
                       front_at, back_at, lemmas) &&
        (openings = splice_records(memory.openings, all, head, tail, &LineAnalysis::openings, moved, front.openings,
                                   back.openings, front_at, back_at, uncounted, &memory.openings_moved));
  }
  if (records) {
    run.hashtags = std::move(memory.hashtags);
    run.ai_words = std::move(memory.ai_words);
    run.openings = std::move(memory.openings);
  } else {
    openings.reset();
  }
  const bool records_kept = records;
  memory.records = false;
  // Every line's own place, for the passes over all of them.
  const auto each_line = [&](auto&& each) {
    lines.settle();
    for (const Line& line : lines.all) each(line);
  };
  FindingsChange change{false, 0, 0, 0, edit};
  // The findings held apart lie among the lines' own, up to their end.
  FindingsMoved held = last_moved.holds() ? last_moved : FindingsMoved{};
  const bool held_fits = !held.holds() || held.to == memory.findings;
  // Whether the lines' findings leave out those on the AI-sounding words, as the last run's did: with the records
  // at hand it is known before the findings are placed, and a change of it places every line's again.
  const bool sift = records && ai_words_reported(memory.lemmas.distinct(), memory.counts.words, run.ai_words.size());
  const bool sift_kept = records ? sift == memory.sifted : !memory.sifted;
  if (memory.lines_first && last.size() == memory.all_findings && !last.empty() && held_fits && sift_kept) {
    // The last findings are the lines' own in order, then the document rules': the head's stay, the middle's are
    // replaced, the tail's move with the text (held apart, untouched), and the document rules run again.
    const auto line_findings = std::span<const Finding>(last).first(memory.findings);
    // A line read again that holds AI-sounding words to sift by has its findings placed whole: those it shares
    // with its last reading are counted before the sifting.
    const auto sifts = [sift](const LineAnalysis& line) { return sift && !line.ai_words.empty(); };
    const bool whole = lines.size() - head - tail == 1 && sifts(*lines.all[head].analysis);
    const std::size_t front_findings = whole ? 0 : front.findings;
    const std::size_t back_findings = whole ? 0 : back.findings;
    const auto kept = [&](const LineAnalysis& line) {
      return [&line, &sifts](const Finding& finding) {
        return !sifts(line) || !on_ai_word(finding.kind, finding.range, line.ai_words);
      };
    };
    const std::size_t head_findings = front_findings + count_before(line_findings, front_at, held);
    const std::size_t tail_findings = back_findings + memory.findings - count_before(line_findings, back_at, held);
    last.erase(last.begin() + static_cast<std::ptrdiff_t>(memory.findings), last.end());
    // Those read again stand where their ranges say.
    held.settle(std::span(last), head_findings, memory.findings - tail_findings, move_findings);
    // The middle's findings are copied over the ones they replace, whose memory is at hand, rather than into a
    // list of their own: a long line holds hundreds of thousands.
    const Lines& all = lines;
    std::size_t middle = 0;
    each_middle_line(all, head, tail, &LineAnalysis::findings, front_findings, back_findings,
                     [&](std::span<const Finding> items, std::size_t, const LineAnalysis& line) {
                       middle += static_cast<std::size_t>(std::ranges::count_if(items, kept(line)));
                     });
    std::size_t from = head_findings;
    std::size_t to = memory.findings - tail_findings;
    // One line read again in part keeps most of its findings, moved or with a new context: those are updated where
    // they stand, and only the stretch between is replaced.
    if (!whole && old_lines - head - tail == 1 && lines.size() - head - tail == 1) {
      const std::size_t line_start = lines.start(head);
      const auto items = std::span(lines.all[head].analysis->findings).subspan(front.findings, middle);
      const AlikeEnds ends = update_alike(std::span(last).subspan(from, to - from), items, line_start,
                                          line_start - moved, memory.line_kinds);
      from += ends.front;
      to -= ends.back;
      middle -= ends.front + ends.back;
    }
    // What the middle held is counted out, what it holds now in.
    count_kinds(std::span(last).subspan(from, to - from), memory.line_kinds, static_cast<std::uint64_t>(-1));
    last.resize_stretch(from, to - from, middle);
    std::size_t at = from;
    std::size_t skip = from - head_findings;  // of the middle's items, those updated where they stood
    std::size_t left = middle;
    each_middle_line(all, head, tail, &LineAnalysis::findings, front_findings, back_findings,
                     [&](std::span<const Finding> items, std::size_t start, const LineAnalysis& line) {
                       // A sifted line's items are all placed: none of them was updated where it stood.
                       const std::size_t rest = items.size() - std::min(skip, items.size());
                       const std::size_t own = sifts(line) ? rest : std::min(rest, left);
                       const auto copied = items.subspan(std::min(skip, items.size()), own);
                       skip -= std::min(skip, items.size());
                       const auto placed = last.begin() + static_cast<std::ptrdiff_t>(at);
                       const std::size_t put =
                           static_cast<std::size_t>(std::ranges::copy_if(copied, placed, kept(line)).out - placed);
                       left -= put;
                       move_findings(std::span(last).subspan(at, put), start);
                       at += put;
                     });
    // The tail's findings stay held apart, moved by one add, and those updated where they stood before it (in
    // the last text's offsets) join them.
    const std::size_t gap = from + middle;
    held.replaced(std::span(last), head_findings, memory.findings - tail_findings, gap, last.size() - tail_findings,
                  moved, move_findings);
    count_kinds(std::span(last).subspan(from, middle), memory.line_kinds);
    run.result.findings = std::move(last);
    run.result.moved = held;
    if (!records) each_line([&](const Line& line) { add_line_items(run, *line.analysis, line.start, false, true); });
    change = {true, head_findings, tail_findings, 0, edit};
  } else {
    // Made at its size, the document rules' findings (one at most for each record) included: a line may hold
    // hundreds of thousands of findings, which a list that doubles as it grows would copy many times over.
    std::size_t findings = 0;
    for (const auto& line : lines.all) {
      const LineAnalysis& analysis = *line.analysis;
      findings +=
          analysis.findings.size() + analysis.ai_words.size() + analysis.openings.size() + analysis.hashtags.size();
    }
    // A key near the text's start makes findings there too: room for some of them before the others.
    run.result.findings.reserve(findings, findings / 16);
    keldo_memory::prefer_large_pages(run.result.findings);
    each_line([&](const Line& line) { add_line_items(run, *line.analysis, line.start, true, !records); });
    memory.line_kinds = {};
    count_kinds(run.result.findings, memory.line_kinds);
  }
  memory.counts.add_to(run.result, lines.size());
  memory.size = source.size();
  memory.findings = run.result.findings.size();
  if (!records_kept) {
    memory.lemmas = {};
    memory.lemmas.count(run.ai_words);
    memory.openings_moved = {};  // made anew where they stand
  }
  std::size_t dropped = 0;
  Analysis result = finish(run, memory.rules, openings ? &*openings : nullptr, memory.lemmas, memory.openings_moved,
                           &memory.line_kinds, change.known && sift, &dropped);
  // What the document rules dropped is what sifting each line drops: the findings still begin with every line's own.
  memory.findings -= dropped;
  memory.sifted = memory.rules.ai_reported;
  memory.lines_first = true;
  memory.all_findings = result.findings.size();
  change.lines = memory.findings;
  memory.change = change;
  // The document rules only read the records: they are kept for the next run.
  memory.hashtags = std::move(run.hashtags);
  memory.ai_words = std::move(run.ai_words);
  memory.openings = std::move(run.openings);
  memory.records = true;
  return result;
}

}  // namespace analysis
