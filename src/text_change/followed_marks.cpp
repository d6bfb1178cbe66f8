#include "src/text_change/followed_marks.h"

#include <algorithm>
#include <array>
#include <utility>

#include "lib/text/shared_ends.h"
#include "src/analysis/analysis.h"
#include "src/analysis/line_pass.h"
#include "src/text_change/text_change_marks.h"

namespace text_change {
namespace {

using analysis::ByteRange;
using keldo_text::TextEdit;
using Item = FollowedMarks::Item;

// Where an offset of the last text stands in this one, as the editor moves the marks' ends: text inserted at a
// mark's start pushes the mark on, text inserted at its end stays outside it, and an offset inside the replaced
// bytes goes to the start of what took their place, or to its end for an end.
std::size_t moved(std::size_t at, const TextEdit& edit, bool is_end) {
  if (at < edit.start || (at == edit.start && (is_end || edit.start < edit.old_end))) return at;
  if (at >= edit.old_end) return at - edit.old_end + edit.end;
  return is_end ? edit.end : edit.start;
}

// A range of the last text in this one, when the edit left its bytes alone.
std::optional<ByteRange> moved(ByteRange range, const TextEdit& edit) {
  if (range.end <= edit.start) return range;
  if (range.start >= edit.old_end) return ByteRange{moved(range.start, edit, false), moved(range.end, edit, true)};
  return std::nullopt;
}

// A mark the editor holds: it drops empty ranges.
bool drawn(ByteRange range) { return range.start < range.end; }

Item item_of(const analysis::Finding& finding) { return {finding.range, finding.kind, mark_list(finding)}; }

// Whether a finding of the last run, moved with the edit, is marked as `finding` is.
bool same(const Item& was, const analysis::Finding& finding, const TextEdit& edit) {
  const std::optional<ByteRange> range = moved(was.range, edit);
  return range && *range == finding.range && was.kind == finding.kind && was.list == mark_list(finding);
}

// The stretch of the findings that changed: the last run's [old_from, old_to) of `old` (the items), this run's
// [from, to) of the findings.
struct Stretch {
  std::size_t old_from = 0, old_to = 0, from = 0, to = 0;
};

}  // namespace

FindingMarkSplices FollowedMarks::whole(std::span<const analysis::Finding> findings, std::size_t lines,
                                        const theme::Theme& theme, bool writing_mode) {
  FindingMarks marks = finding_marks(findings, theme, writing_mode);
  lines = std::min(lines, findings.size());
  lines_.clear();
  lines_.reserve(lines);
  for (const analysis::Finding& finding : findings.first(lines)) lines_.push_back(item_of(finding));
  rules_.clear();
  for (const analysis::Finding& finding : findings.subspan(lines)) rules_.push_back(item_of(finding));
  words_.clear();
  words_.reserve(marks.words.size());
  for (const auto& mark : marks.words) {
    if (drawn(mark.range)) words_.push_back(mark.range);
  }
  held_ = true;
  writing_mode_ = writing_mode;
  FindingMarkSplices splices;
  splices.sentences.middle = std::move(marks.sentences);
  splices.words.middle = std::move(marks.words);
  splices.removals.middle = std::move(marks.removals);
  return splices;
}

FindingMarkSplices FollowedMarks::follow(std::span<const analysis::Finding> findings,
                                         const analysis::FindingsChange& change, std::string_view source,
                                         std::string_view prose, const theme::Theme& theme, bool writing_mode) {
  MarkColors colors(theme);
  ui::HighlightStyle struck = removal_style(theme);
  const std::size_t lines = change.lines;
  const TextEdit& edit = change.edit;
  const bool followable = held_ && change.known && !writing_mode && !writing_mode_ && colors_ == colors &&
                          struck_ == struck && prose.size() == source.size() && lines <= findings.size() &&
                          change.front + change.back <= std::min(lines, lines_.size()) && edit.start <= edit.old_end &&
                          edit.start <= edit.end && edit.end <= source.size();
  colors_ = colors;
  struck_ = struck;
  if (!followable) return whole(findings, lines, theme, writing_mode);

  // The lines' findings that changed lie between those the analyzer kept at the start and at the end; of those
  // read again, the ones marked alike at either end changed only in what no mark shows.
  const std::size_t old_lines = lines_.size();
  std::size_t front = change.front;
  std::size_t back = change.back;
  while (front + back < lines && front + back < old_lines && same(lines_[front], findings[front], edit)) ++front;
  while (front + back < lines && front + back < old_lines &&
         same(lines_[old_lines - 1 - back], findings[lines - 1 - back], edit)) {
    ++back;
  }
  const Stretch in_lines{front, old_lines - back, front, lines - back};
  // The document rules' findings, made anew on every run, changed where they differ at neither end.
  const std::size_t rules = findings.size() - lines;
  const std::size_t old_rules = rules_.size();
  std::size_t rules_front = 0;
  std::size_t rules_back = 0;
  while (rules_front < rules && rules_front < old_rules &&
         same(rules_[rules_front], findings[lines + rules_front], edit))
    ++rules_front;
  while (rules_front + rules_back < rules && rules_front + rules_back < old_rules &&
         same(rules_[old_rules - 1 - rules_back], findings[findings.size() - 1 - rules_back], edit)) {
    ++rules_back;
  }
  const Stretch in_rules{rules_front, old_rules - rules_back, lines + rules_front, findings.size() - rules_back};
  const bool lines_same = in_lines.old_from == in_lines.old_to && in_lines.from == in_lines.to;
  const bool rules_same = in_rules.old_from == in_rules.old_to && in_rules.from == in_rules.to;

  FindingMarkSplices splices;
  splices.sentences.whole = splices.words.whole = splices.removals.whole = false;

  // Sentences and removals are drawn in the findings' order, the lines' then the rules': the marks of the findings
  // between the first and the last that changed are made again.
  const std::size_t old_all = old_lines + old_rules;
  const auto old_item = [&](std::size_t k) -> const Item& { return k < old_lines ? lines_[k] : rules_[k - old_lines]; };
  std::size_t keep_front = lines_same && rules_same ? old_all : lines_same ? old_lines + rules_front : front;
  std::size_t keep_back = lines_same && rules_same ? 0 : rules_same ? old_rules + back : rules_back;
  std::array<std::size_t, 3> front_counts{};
  std::array<std::size_t, 3> back_counts{};
  for (std::size_t k = 0; k < keep_front; ++k) {
    if (drawn(old_item(k).range)) ++front_counts[static_cast<std::size_t>(old_item(k).list)];
  }
  for (std::size_t k = old_all - keep_back; k < old_all; ++k) {
    if (drawn(old_item(k).range)) ++back_counts[static_cast<std::size_t>(old_item(k).list)];
  }
  const auto sentences = static_cast<std::size_t>(MarkList::Sentences);
  const auto removals = static_cast<std::size_t>(MarkList::Removals);
  splices.sentences.keep_front = front_counts[sentences];
  splices.sentences.keep_back = back_counts[sentences];
  splices.removals.keep_front = front_counts[removals];
  splices.removals.keep_back = back_counts[removals];
  for (std::size_t k = keep_front; k < findings.size() - keep_back; ++k) {
    const analysis::Finding& finding = findings[k];
    const MarkList list = mark_list(finding);
    if (list == MarkList::Sentences) {
      splices.sentences.middle.push_back({finding.range, colors(finding.kind, theme), false});
    } else if (list == MarkList::Removals) {
      splices.removals.middle.push_back({finding.range, struck});
    }
  }

  // Word marks are drawn in the text's order, thinned: those of the lines that hold a changed word finding are
  // made again. Every finding lies in its line, so no mark of another line hides one of these or is hidden by one.
  std::optional<std::size_t> low;
  std::size_t high = 0;
  const auto reach = [&](std::size_t start, std::size_t end) {
    low = std::min(low.value_or(start), start);
    high = std::max({high, end, start + 1});
  };
  for (const auto& [stretch, old] : {std::pair{in_lines, &lines_}, std::pair{in_rules, &rules_}}) {
    for (std::size_t k = stretch.old_from; k < stretch.old_to; ++k) {
      const Item& was = (*old)[k];
      if (was.list == MarkList::Words) reach(moved(was.range.start, edit, false), moved(was.range.end, edit, true));
    }
    for (std::size_t k = stretch.from; k < stretch.to; ++k) {
      if (mark_list(findings[k]) == MarkList::Words) reach(findings[k].range.start, findings[k].range.end);
    }
  }
  for (ByteRange& range : words_) range = {moved(range.start, edit, false), moved(range.end, edit, true)};
  if (!low) {
    splices.words.keep_front = words_.size();
  } else {
    const std::size_t from = analysis::line_start_at(source, prose, *low);
    // Past the text's end for the last line, so that what the edit left at the very end counts as on it.
    std::size_t to = analysis::next_line_start(source, prose, std::min(high - 1, source.size()));
    if (to == source.size()) ++to;
    const auto starts_before = [](std::size_t at) { return [at](ByteRange range) { return range.start < at; }; };
    const auto word_front =
        static_cast<std::size_t>(std::ranges::partition_point(words_, starts_before(from)) - words_.begin());
    const auto word_back =
        static_cast<std::size_t>(words_.end() - std::ranges::partition_point(words_, starts_before(to)));
    // The lines' findings come line by line, so those of the lines from `from` to `to` stand together.
    const auto line_findings = findings.first(lines);
    const auto finding_before = [](std::size_t at) {
      return [at](const analysis::Finding& finding) { return finding.range.start < at; };
    };
    const auto first = std::ranges::partition_point(line_findings, finding_before(from));
    const auto last = std::partition_point(first, line_findings.end(), finding_before(to));
    std::vector<const analysis::Finding*> words;
    for (auto it = first; it != last; ++it) {
      if (mark_list(*it) == MarkList::Words) words.push_back(&*it);
    }
    for (const analysis::Finding& finding : findings.subspan(lines)) {
      if (finding.range.start >= from && finding.range.start < to && mark_list(finding) == MarkList::Words)
        words.push_back(&finding);
    }
    std::vector<ByteRange> ranges;
    ranges.reserve(words.size());
    for (const analysis::Finding* finding : words) ranges.push_back(finding->range);
    std::vector<ByteRange> kept;
    for (const std::size_t k : thinned_marks(ranges)) {
      splices.words.middle.push_back({ranges[k], colors(words[k]->kind, theme), false});
      if (drawn(ranges[k])) kept.push_back(ranges[k]);
    }
    splices.words.keep_front = word_front;
    splices.words.keep_back = word_back;
    const auto replaced = words_.begin() + static_cast<std::ptrdiff_t>(word_front);
    words_.insert(words_.erase(replaced, words_.end() - static_cast<std::ptrdiff_t>(word_back)), kept.begin(),
                  kept.end());
  }

  // What the next run compares with.
  for (std::size_t k = old_lines - back; k < old_lines; ++k)
    lines_[k].range = moved(lines_[k].range, edit).value_or(lines_[k].range);
  std::vector<Item> middle;
  middle.reserve(in_lines.to - in_lines.from);
  for (std::size_t k = in_lines.from; k < in_lines.to; ++k) middle.push_back(item_of(findings[k]));
  const auto replaced = lines_.begin() + static_cast<std::ptrdiff_t>(front);
  lines_.insert(lines_.erase(replaced, lines_.end() - static_cast<std::ptrdiff_t>(back)), middle.begin(), middle.end());
  rules_.clear();
  for (const analysis::Finding& finding : findings.subspan(lines)) rules_.push_back(item_of(finding));
  return splices;
}

}  // namespace text_change
