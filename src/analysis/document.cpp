#include "src/analysis/document.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <ranges>
#include <span>
#include <utility>

#include "lib/unicode/properties.h"
#include "lib/unicode/utf8.h"
#include "src/analysis/fixes.h"

namespace analysis {
namespace {

constexpr std::size_t MOST_PIECES = 5;
constexpr std::size_t MOST_WORDS = 150;
constexpr std::size_t HASHTAGS_ALLOWED = 3;

bool judged_by_word_rules(Kind kind) { return kind >= Kind::Adverb; }

bool overlaps(ByteRange a, ByteRange b) { return a.start < b.end && b.start < a.end; }

std::optional<Fix> new_paragraph_fix(const Run& run, const Piece& piece, std::size_t line_start) {
  const auto start = piece.sentence.start;
  const auto context_start = piece.context.start;
  if (start >= context_start) return std::nullopt;
  const auto between = run.source.substr(start, context_start - start);
  if (between.find_first_not_of(" \t") != std::string_view::npos) return std::nullopt;
  const auto prefix = quote_prefix(run.source, line_start);
  const auto trimmed = prefix.substr(0, prefix.find_last_not_of(" \t") + 1);
  std::string replacement = "\n";
  replacement.append(trimmed).append("\n").append(prefix);
  return Fix{"Start a new paragraph", std::move(replacement), {start, context_start}};
}

}  // namespace

std::string_view quote_prefix(std::string_view source, std::size_t line_start) {
  const auto rest = source.substr(line_start);
  // A byte loop: a search for the first byte outside a set looks each byte up in the set, which a line opened by
  // thousands of markers or spaces makes slow.
  std::size_t end = 0;
  while (end < rest.size() && (rest[end] == ' ' || rest[end] == '\t' || rest[end] == '>')) ++end;
  const auto prefix = rest.substr(0, end);
  return prefix.find('>') == std::string_view::npos ? std::string_view{} : prefix;
}

std::uint64_t reading_grade(std::uint64_t letters, std::uint64_t words, std::uint64_t sentences) {
  if (words == 0 || sentences == 0) return 0;
  double x = static_cast<double>(letters) * 4.71;
  x = x / static_cast<double>(words);
  double y = static_cast<double>(words) * 0.5;
  y = y / static_cast<double>(sentences);
  x = y + x;
  x = x + (-21.43);
  return static_cast<std::uint64_t>(std::max(std::round(x), 0.0));
}

bool count_into_paragraph(Paragraph& paragraph, std::size_t line, std::size_t words, bool structural) {
  if (paragraph.line != line) {
    paragraph = {line, 1, words, false};
    return false;
  }
  ++paragraph.pieces;
  paragraph.words += words;
  const bool long_paragraph = paragraph.pieces > MOST_PIECES || (paragraph.pieces >= 2 && paragraph.words > MOST_WORDS);
  if (!long_paragraph || paragraph.judged || structural) return false;
  paragraph.judged = true;
  return true;
}

void check_paragraph(Run& run, const Piece& piece, std::size_t first_finding, bool structural) {
  const auto line = run.lines.of(piece.range_of(0).start);
  if (!count_into_paragraph(run.paragraph, line, piece.size(), structural)) return;
  // Findings of earlier pieces lie within those pieces, so only this piece's own can overlap its words.
  auto& findings = run.result.findings;
  for (std::size_t i = 0; i < piece.size(); ++i) {
    const auto word = piece.range_of(i);
    const bool overlapped = std::any_of(
        findings.begin() + static_cast<std::ptrdiff_t>(first_finding), findings.end(),
        [word](const Finding& finding) { return judged_by_word_rules(finding.kind) && overlaps(finding.range, word); });
    if (overlapped) continue;
    findings.push_back(
        {{}, new_paragraph_fix(run, piece, line), std::nullopt, word, piece.context, Kind::LongParagraph});
    return;
  }
}

void LemmaCounts::count(std::span<const AiWordRecord> records, std::size_t sign) {
  for (const AiWordRecord& record : records) {
    const auto at = counts_.try_emplace(record.lemma, 0).first;
    at->second += sign;
    if (at->second == 0) counts_.erase(at);
  }
}

namespace {

void report_ai_word_records(Run& run) {
  for (const auto& record : run.ai_words) {
    run.result.findings.push_back({{}, std::nullopt, std::nullopt, record.range, record.context, Kind::AiSoundingWord});
  }
}

}  // namespace

bool ai_words_reported(std::size_t distinct, std::uint64_t words, std::size_t records) {
  return distinct >= 3 && (200 * distinct >= 3 * words || records >= 5);
}

bool on_ai_word(Kind kind, ByteRange range, std::span<const AiWordRecord> records) {
  if (!judged_by_word_rules(kind)) return false;
  const auto record =
      std::ranges::partition_point(records, [&](const AiWordRecord& each) { return each.range.start < range.start; });
  return record != records.end() && record->range == range;
}

AiWordsReport report_ai_words(Run& run, std::size_t distinct, bool lines_sifted) {
  if (!ai_words_reported(distinct, run.result.words, run.ai_words.size())) return {};
  if (lines_sifted) {
    report_ai_word_records(run);
    return {true, 0};
  }
  // The findings on those words go, those held apart with them: `moved` keeps saying where the others stand.
  auto& findings = run.result.findings;
  FindingsMoved& moved = run.result.moved;
  std::size_t kept = 0;
  std::vector<std::size_t> gone;
  for (std::size_t k = 0; k < findings.size(); ++k) {
    if (on_ai_word(findings[k].kind, moved.place(findings[k].range, k), run.ai_words)) {
      gone.push_back(k);
      continue;
    }
    if (kept != k) findings[kept] = std::move(findings[k]);
    ++kept;
  }
  const std::size_t dropped = findings.size() - kept;
  findings.erase(findings.begin() + static_cast<std::ptrdiff_t>(kept), findings.end());
  moved.erased(gone);
  report_ai_word_records(run);
  return {true, dropped};
}

namespace {

// Whether the openings at `k` and after it are alike: the same words, neither of a structural line.
bool alike_next(const OpeningRecords& openings, std::size_t k) {
  return k + 1 < openings.size() && !openings[k].structural && !openings[k + 1].structural &&
         openings[k + 1].text == openings[k].text;
}

// Marks each of `repeated` (in order) that a finding of kind 2 or higher overlaps as taken.
void mark_taken(const Run& run, std::size_t line_findings, const RecordsMoved& moved,
                std::span<RepeatedOpening> repeated) {
  const auto& openings = run.openings;
  // Each finding is looked up among the repeated openings, sorted by start with the furthest end reached so far,
  // rather than every finding's range sorted after each keystroke for the openings to be looked up in.
  const auto range = [&](std::size_t k) {
    const std::size_t at = repeated[k].index;
    return moved.place(openings[at].range, at);
  };
  std::vector<std::size_t> by_start(repeated.size());
  std::iota(by_start.begin(), by_start.end(), 0);
  std::ranges::stable_sort(by_start, {}, [&](std::size_t k) { return range(k).start; });
  std::vector<std::uint64_t> furthest_end;
  furthest_end.reserve(by_start.size());
  std::uint64_t furthest = 0;
  for (const auto k : by_start) furthest_end.push_back(furthest = std::max(furthest, range(k).end));
  // A finding lies among the words of its piece and an opening on the first of them, so a finding overlaps an
  // opening only in the opening's piece: only the findings of those pieces are looked at, found by their context
  // (the piece's, as the opening's) among the lines' own and among the AI-sounding words, each list in the order of
  // the pieces. A paragraph of one line holds tens of thousands.
  const std::span<const Finding> findings = run.result.findings;
  const FindingsMoved& held = run.result.moved;
  // How many findings from `low` to `high` have their context start before `at`.
  const auto before = [&](std::size_t low, std::size_t high, std::size_t at) {
    const auto indices = std::views::iota(low, high);
    const auto first = std::ranges::partition_point(
        indices, [&](std::size_t k) { return held.place(findings[k].context, k).start < at; });
    return low + static_cast<std::size_t>(first - indices.begin());
  };
  std::vector<std::pair<std::size_t, std::size_t>> near;  // stretches of indices of findings
  std::size_t looked = 0;                                 // one past the start of the last piece looked at
  for (const RepeatedOpening& one : repeated) {
    const ByteRange context = moved.place(openings[one.index].context, one.index);
    if (context.start < looked) continue;
    looked = context.start + 1;
    for (const auto& [low, high] :
         {std::pair{std::size_t{0}, line_findings}, std::pair{line_findings, findings.size()}}) {
      const std::size_t first = before(low, high, context.start);
      near.emplace_back(first, before(first, high, looked));
    }
  }
  for (RepeatedOpening& one : repeated) one.taken = false;
  for (const auto& [first, last] : near) {
    for (std::size_t k = first; k < last; ++k) {
      if (!judged_by_word_rules(findings[k].kind)) continue;
      const ByteRange found = held.place(findings[k].range, k);
      // Candidates start before the finding ends; walk back while one of them may still reach into it.
      auto at = static_cast<std::size_t>(
          std::ranges::lower_bound(by_start, found.end, {}, [&](std::size_t i) { return range(i).start; }) -
          by_start.begin());
      while (at > 0 && furthest_end[at - 1] > found.start) {
        --at;
        if (overlaps(range(by_start[at]), found)) repeated[by_start[at]].taken = true;
      }
    }
  }
}

}  // namespace

void report_repeated_openings(Run& run, std::size_t line_findings, const RecordsMoved& moved,
                              std::vector<RepeatedOpening>& repeated, const OpeningsSplice* splice) {
  const auto& openings = run.openings;
  // The openings looked at again, and where their repeated ones stand among the others.
  std::size_t from = 0;
  std::size_t to = openings.size();
  auto first = repeated.begin();
  auto last = repeated.end();
  if (splice != nullptr) {
    // Away from the splice an opening and the two on either side of it are the last run's, and so is whether it
    // is repeated and taken; the repeated after it are moved by the change in number.
    from = splice->from - std::min<std::size_t>(splice->from, 2);
    to = std::min(openings.size(), splice->from + splice->added + 2);
    const std::size_t old_to = splice->from + splice->removed + 2;
    first = std::ranges::partition_point(repeated, [&](const RepeatedOpening& one) { return one.index < from; });
    last = std::partition_point(first, repeated.end(), [&](const RepeatedOpening& one) { return one.index < old_to; });
    for (auto after = last; after != repeated.end(); ++after) after->index += splice->added - splice->removed;
  }
  // An opening is one of three or more alike in a row when the row holds it with the two next to it on one side,
  // or with one on either side: whether each opening from two before the first looked at is alike the next.
  const std::size_t base = from - std::min<std::size_t>(from, 2);
  std::vector<std::uint8_t> links;
  for (std::size_t k = base; k < std::min(openings.size(), to + 2); ++k) links.push_back(alike_next(openings, k));
  const auto link = [&](std::size_t k) { return k < links.size() && links[k] != 0; };
  std::vector<RepeatedOpening> near;
  for (std::size_t k = from; k < to; ++k) {
    const std::size_t i = k - base;
    const bool left = i > 0 && link(i - 1);
    const bool right = link(i);
    if ((left && right) || (left && i > 1 && link(i - 2)) || (right && link(i + 1))) near.push_back({k, false});
  }
  mark_taken(run, line_findings, moved, near);
  const auto at = repeated.erase(first, last);
  repeated.insert(at, near.begin(), near.end());
  for (const RepeatedOpening& one : repeated) {
    if (one.taken) continue;
    const auto& opening = openings[one.index];
    run.result.findings.push_back({{},
                                   std::nullopt,
                                   std::nullopt,
                                   moved.place(opening.range, one.index),
                                   moved.place(opening.context, one.index),
                                   Kind::RepeatedOpening});
  }
}

void report_hashtags(Run& run) {
  for (std::size_t k = HASHTAGS_ALLOWED; k < run.hashtags.size(); ++k) {
    const auto& record = run.hashtags[k];
    auto edit = removal(run.source, record.range.start, record.range.end);
    run.result.findings.push_back({{},
                                   Fix{"Remove", std::move(edit.replacement), edit.range},
                                   std::nullopt,
                                   record.range,
                                   record.context,
                                   Kind::TooManyHashtags});
  }
}

std::uint64_t count_lines(std::string_view prose) {
  std::uint64_t lines = 0;
  for (std::size_t start = 0; start <= prose.size();) {
    const auto end = std::min(prose.find('\n', start), prose.size());
    const auto line = prose.substr(start, end - start);
    for (std::size_t at = 0; at < line.size();) {
      const auto decoded = unicode::decode(line, at);
      if (!unicode::is_white_space(decoded.code_point)) {
        ++lines;
        break;
      }
      at += decoded.length;
    }
    start = end + 1;
  }
  return lines;
}

std::uint64_t count_characters(std::string_view text) {
  std::uint64_t characters = unicode::ascii_prefix(text);
  for (std::size_t at = characters; at < text.size(); ++characters) at += unicode::decode(text, at).length;
  return characters;
}

}  // namespace analysis
