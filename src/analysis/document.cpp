#include "src/analysis/document.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <ranges>
#include <span>
#include <unordered_map>
#include <unordered_set>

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

std::size_t report_ai_words(Run& run) {
  std::unordered_set<std::string_view> lemmas;
  for (const auto& record : run.ai_words) lemmas.insert(record.lemma);
  const auto distinct = lemmas.size();
  const auto words = run.result.words;
  if (distinct < 3 || (200 * distinct < 3 * words && run.ai_words.size() < 5)) return 0;
  std::unordered_map<std::uint64_t, std::uint64_t> word_ends;  // records are words: no two start alike
  for (const auto& record : run.ai_words) word_ends.emplace(record.range.start, record.range.end);
  const auto dropped = std::erase_if(run.result.findings, [&](const Finding& finding) {
    if (!judged_by_word_rules(finding.kind)) return false;
    const auto word = word_ends.find(finding.range.start);
    return word != word_ends.end() && word->second == finding.range.end;
  });
  for (const auto& record : run.ai_words) {
    run.result.findings.push_back({{}, std::nullopt, std::nullopt, record.range, record.context, Kind::AiSoundingWord});
  }
  return dropped;
}

void report_repeated_openings(Run& run, std::size_t line_findings) {
  const auto& openings = run.openings;
  std::vector<std::size_t> repeated;  // the openings of three or more alike in a row, in order
  for (std::size_t first = 0; first < openings.size();) {
    auto end = first + 1;
    while (end < openings.size() && openings[end].text == openings[end - 1].text && !openings[end].structural &&
           !openings[end - 1].structural) {
      ++end;
    }
    if (end - first >= 3 && !openings[first].structural) {
      for (auto k = first; k < end; ++k) repeated.push_back(k);
    }
    first = end;
  }
  if (repeated.empty()) return;
  // An opening that a finding of kind 2 or higher overlaps is left alone. Each finding is looked up among the few
  // repeated openings, sorted by start with the furthest end reached so far, rather than every finding's range
  // sorted after each keystroke for the openings to be looked up in.
  const auto range = [&](std::size_t k) { return openings[repeated[k]].range; };
  std::vector<std::size_t> by_start(repeated.size());
  std::iota(by_start.begin(), by_start.end(), 0);
  std::ranges::stable_sort(by_start, {}, [&](std::size_t k) { return range(k).start; });
  std::vector<std::uint64_t> furthest_end;
  furthest_end.reserve(by_start.size());
  std::uint64_t furthest = 0;
  for (const auto k : by_start) furthest_end.push_back(furthest = std::max(furthest, range(k).end));
  std::vector<bool> taken(repeated.size());
  // A finding lies among the words of its piece and an opening on the first of them, so a finding overlaps an
  // opening only in the opening's piece: only the findings of those pieces are looked at, found by their context
  // (the piece's, as the opening's) among the lines' own and among the AI-sounding words, each list in the order of
  // the pieces. A paragraph of one line holds tens of thousands.
  const std::span<const Finding> findings = run.result.findings;
  const auto before = [](std::size_t at) {
    return [at](const Finding& finding) { return finding.context.start < at; };
  };
  std::vector<std::span<const Finding>> near;
  std::size_t looked = 0;  // one past the start of the last piece looked at
  for (const auto k : repeated) {
    const ByteRange context = openings[k].context;
    if (context.start < looked) continue;
    looked = context.start + 1;
    for (const auto part : {findings.first(line_findings), findings.subspan(line_findings)}) {
      const auto first = std::ranges::partition_point(part, before(context.start));
      near.emplace_back(first, std::partition_point(first, part.end(), before(looked)));
    }
  }
  for (const auto& finding : near | std::views::join) {
    if (!judged_by_word_rules(finding.kind)) continue;
    // Candidates start before the finding ends; walk back while one of them may still reach into it.
    auto at = static_cast<std::size_t>(
        std::ranges::lower_bound(by_start, finding.range.end, {}, [&](std::size_t k) { return range(k).start; }) -
        by_start.begin());
    while (at > 0 && furthest_end[at - 1] > finding.range.start) {
      --at;
      if (overlaps(range(by_start[at]), finding.range)) taken[by_start[at]] = true;
    }
  }
  for (std::size_t k = 0; k < repeated.size(); ++k) {
    if (taken[k]) continue;
    const auto& opening = openings[repeated[k]];
    run.result.findings.push_back(
        {{}, std::nullopt, std::nullopt, opening.range, opening.context, Kind::RepeatedOpening});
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
