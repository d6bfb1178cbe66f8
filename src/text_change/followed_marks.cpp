#include "src/text_change/followed_marks.h"

#include <algorithm>
#include <array>
#include <ranges>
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

// The item of the finding at `k` of `findings`, which stand where `held` says.
Item item_of(std::span<const analysis::Finding> findings, const analysis::FindingsMoved& held, std::size_t k) {
  const analysis::Finding& finding = findings[k];
  return {held.place(finding.range, k), finding.kind, mark_list(finding)};
}

// Whether a finding of the last run, moved with the edit, is marked as `now` is.
bool same(const Item& was, const Item& now, const TextEdit& edit) {
  const std::optional<ByteRange> range = moved(was.range, edit);
  return range && *range == now.range && was.kind == now.kind && was.list == now.list;
}

// The stretch of the findings that changed: the last run's [old_from, old_to) of `old` (the items), this run's
// [from, to) of the findings.
struct Stretch {
  std::size_t old_from = 0, old_to = 0, from = 0, to = 0;
};

constexpr std::size_t NONE = static_cast<std::size_t>(-1);

// Two findings side by side that differ: the last run's at `old_at`, this run's at `at`, the `k`th compared from
// the start or from the end.
struct Unalike {
  std::size_t old_at = 0, at = 0, k = 0;
  bool from_back = false;
};

// Where one list's marks changed among the lines' findings compared side by side: the first and past the last
// compared from the start, the first compared from the end, and whether any stands between.
struct Changed {
  std::size_t front = NONE, front_last = 0, back = NONE;
  bool middle = false;
};

}  // namespace

void FollowedMarks::Drawn::add(const Item& item, std::size_t sign) {
  if (drawn(item.range)) counts[static_cast<std::size_t>(item.list)] += sign;
}

void FollowedMarks::Drawn::add(const Drawn& other, std::size_t sign) {
  for (std::size_t k = 0; k < counts.size(); ++k) counts[k] += sign * other.counts[k];
}

FindingMarkSplices FollowedMarks::whole(std::span<const analysis::Finding> findings,
                                        const analysis::FindingsMoved& moved, std::size_t lines, std::size_t text_size,
                                        const theme::Theme& theme, bool writing_mode) {
  std::vector<analysis::Finding> placed;
  if (moved.holds()) {
    placed.assign(findings.begin(), findings.end());
    analysis::FindingsMoved(moved).settle(placed);
  }
  FindingMarks marks =
      finding_marks(moved.holds() ? std::span<const analysis::Finding>(placed) : findings, theme, writing_mode);
  lines = std::min(lines, findings.size());
  std::vector<Item> items;
  items.reserve(lines);
  for (std::size_t k = 0; k < lines; ++k) items.push_back(item_of(findings, moved, k));
  lines_.assign(std::move(items), text_size);
  rules_.clear();
  for (std::size_t k = lines; k < findings.size(); ++k) rules_.push_back(item_of(findings, moved, k));
  std::vector<ByteRange> words;
  words.reserve(marks.words.size());
  for (const auto& mark : marks.words) {
    if (drawn(mark.range)) words.push_back(mark.range);
  }
  words_.assign(std::move(words), text_size);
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
                                         std::string_view prose, const theme::Theme& theme, bool writing_mode,
                                         const analysis::FindingsMoved& held) {
  MarkColors colors(theme);
  ui::HighlightStyle struck = removal_style(theme);
  const std::size_t lines = change.lines;
  const TextEdit& edit = change.edit;
  const bool followable = held_ && change.known && !writing_mode && !writing_mode_ && colors_ == colors &&
                          struck_ == struck && prose.size() == source.size() && lines <= findings.size() &&
                          change.front + change.back <= std::min(lines, lines_.size()) && edit.start <= edit.old_end &&
                          edit.start <= edit.end && edit.end <= source.size() && edit.old_end <= lines_.text_size() &&
                          edit.new_size(lines_.text_size()) == source.size() &&
                          words_.text_size() == lines_.text_size();
  colors_ = colors;
  struck_ = struck;
  if (!followable) return whole(findings, held, lines, source.size(), theme, writing_mode);
  const auto item_at = [&](std::size_t k) { return item_of(findings, held, k); };
  // The findings before those the analyzer changed stay as they were: the gap goes where the changes start.
  lines_.move_gap(change.front);

  // The lines' findings that changed lie between those the analyzer kept at the start and at the end; of those
  // read again, the ones marked alike at either end changed only in what no mark shows. A long sentence read again
  // changes a few findings away from the edit too (its own mark, which spans it), so the findings are compared side
  // by side past such a few, and each list's marks are made again from its first changed finding to its last.
  const std::size_t old_lines = lines_.size();
  const std::size_t both = std::min(lines, old_lines);
  // The findings compared side by side that differ: where they stand in the last run's and in this one's.
  std::vector<Unalike> unalike;
  const auto walk = [&](std::size_t from, std::size_t limit, bool from_back) {
    return keldo_text::alike_reach(from, limit, [&](std::size_t k) {
      const std::size_t old_at = from_back ? old_lines - 1 - k : k;
      const std::size_t at = from_back ? lines - 1 - k : k;
      if (same(lines_[old_at], item_at(at), edit)) return true;
      unalike.push_back({old_at, at, k, from_back});
      return false;
    });
  };
  const std::size_t front = walk(change.front, both - change.back, false);
  const std::size_t back = walk(change.back, both - front, true);
  // Those the walk passed before it gave up stand between the kept ends, or were kept from the other end.
  std::erase_if(unalike, [&](const Unalike& u) { return u.k >= (u.from_back ? back : front); });
  std::array<Changed, 3> changed{};
  for (const Unalike& u : unalike) {
    for (const MarkList list : {lines_[u.old_at].list, mark_list(findings[u.at])}) {
      Changed& c = changed[static_cast<std::size_t>(list)];
      if (u.from_back) {
        c.back = std::min(c.back, u.k);
      } else {
        c.front = std::min(c.front, u.k);
        c.front_last = std::max(c.front_last, u.k + 1);
      }
    }
  }
  const Stretch in_lines{front, old_lines - back, front, lines - back};
  for (std::size_t k = in_lines.old_from; k < in_lines.old_to; ++k)
    changed[static_cast<std::size_t>(lines_[k].list)].middle = true;
  for (std::size_t k = in_lines.from; k < in_lines.to; ++k)
    changed[static_cast<std::size_t>(mark_list(findings[k]))].middle = true;
  // The document rules' findings, made anew on every run, changed where they differ at neither end.
  const std::size_t rules = findings.size() - lines;
  const std::size_t old_rules = rules_.size();
  std::size_t rules_front = 0;
  std::size_t rules_back = 0;
  while (rules_front < rules && rules_front < old_rules &&
         same(rules_[rules_front], item_at(lines + rules_front), edit))
    ++rules_front;
  while (rules_front + rules_back < rules && rules_front + rules_back < old_rules &&
         same(rules_[old_rules - 1 - rules_back], item_at(findings.size() - 1 - rules_back), edit)) {
    ++rules_back;
  }
  const Stretch in_rules{rules_front, old_rules - rules_back, lines + rules_front, findings.size() - rules_back};
  // The lists that hold a changed finding of the document rules: only their marks after the lines' change too.
  std::array<bool, 3> rules_changed{};
  for (std::size_t k = in_rules.old_from; k < in_rules.old_to; ++k)
    rules_changed[static_cast<std::size_t>(rules_[k].list)] = true;
  for (std::size_t k = in_rules.from; k < in_rules.to; ++k)
    rules_changed[static_cast<std::size_t>(mark_list(findings[k]))] = true;

  FindingMarkSplices splices;
  splices.sentences.whole = splices.words.whole = splices.removals.whole = false;

  // Sentences and removals are drawn in the findings' order, the lines' then the rules': the marks of the list's
  // findings between its first and its last that changed are made again.
  const std::size_t old_all = old_lines + old_rules;
  const auto stretch_of = [&](MarkList list) {
    const Changed& c = changed[static_cast<std::size_t>(list)];
    const bool rules_same = !rules_changed[static_cast<std::size_t>(list)];
    Stretch stretch{old_all, old_all, findings.size(), findings.size()};
    if (c.front != NONE || c.middle || c.back != NONE) {
      stretch.old_from = stretch.from = std::min(c.front, front);
      if (!c.middle && c.back == NONE) {
        stretch.old_to = stretch.to = c.front_last;
      } else if (rules_same) {
        const std::size_t kept = std::min(c.back, back);
        stretch.old_to = old_lines - kept;
        stretch.to = lines - kept;
      }
    } else if (!rules_same) {
      stretch = {old_lines + rules_front, old_all, lines + rules_front, findings.size()};
    }
    if (!rules_same) {
      stretch.old_to = old_all - rules_back;
      stretch.to = findings.size() - rules_back;
    }
    return stretch;
  };
  std::array<Stretch, 3> stretches{};
  const auto sentences = static_cast<std::size_t>(MarkList::Sentences);
  const auto removals = static_cast<std::size_t>(MarkList::Removals);
  stretches[sentences] = stretch_of(MarkList::Sentences);
  stretches[removals] = stretch_of(MarkList::Removals);
  // The marks kept at either end, counted from the totals on either side of the gap and those of the rules, and
  // the items between the gap and the stretch's ends: a document holds hundreds of thousands of findings.
  std::array<std::size_t, 3> rules_counts{};
  for (const Item& item : rules_) {
    if (drawn(item.range)) ++rules_counts[static_cast<std::size_t>(item.list)];
  }
  const std::size_t gap = lines_.gap();
  // The drawn marks of `list` among the last run's findings before the `at`th.
  const auto drawn_before = [&](std::size_t list, std::size_t at) {
    const auto counted = [&](std::size_t k) {
      const Item item = lines_[k];
      return static_cast<std::size_t>(drawn(item.range) && static_cast<std::size_t>(item.list) == list);
    };
    std::size_t count = lines_.front_tally().counts[list];
    if (at <= old_lines) {
      for (std::size_t k = gap; k < at; ++k) count += counted(k);
      for (std::size_t k = at; k < gap; ++k) count -= counted(k);
      return count;
    }
    count += lines_.back_tally().counts[list];
    for (std::size_t k = 0; k < at - old_lines; ++k) {
      count += drawn(rules_[k].range) && static_cast<std::size_t>(rules_[k].list) == list;
    }
    return count;
  };
  std::array<std::size_t, 3> front_counts{};
  std::array<std::size_t, 3> back_counts{};
  for (const std::size_t list : {sentences, removals}) {
    const std::size_t all = lines_.front_tally().counts[list] + lines_.back_tally().counts[list] + rules_counts[list];
    front_counts[list] = drawn_before(list, stretches[list].old_from);
    back_counts[list] = all - drawn_before(list, stretches[list].old_to);
  }
  const auto splice_list = [&](std::size_t list, auto& splice, auto&& mark) {
    splice.keep_front = front_counts[list];
    splice.keep_back = back_counts[list];
    for (std::size_t at = stretches[list].from; at < stretches[list].to; ++at) {
      if (static_cast<std::size_t>(mark_list(findings[at])) == list)
        splice.middle.push_back(mark(held.place(findings[at].range, at), findings[at]));
    }
  };
  splice_list(sentences, splices.sentences, [&](ByteRange range, const analysis::Finding& finding) {
    return base::input::decorations::RangeDecoration{range, colors(finding.kind, theme), false};
  });
  splice_list(removals, splices.removals, [&](ByteRange range, const analysis::Finding&) {
    return base::input::decorations::TextDecoration{range, struck};
  });

  // Word marks are drawn in the text's order, thinned: those of the lines that hold a changed word finding are
  // made again. Every finding lies in its line, so no mark of another line hides one of these or is hidden by one.
  std::optional<std::size_t> low;
  std::size_t high = 0;
  const auto reach = [&](std::size_t start, std::size_t end) {
    low = std::min(low.value_or(start), start);
    high = std::max({high, end, start + 1});
  };
  for (const Unalike& u : unalike) {
    const Item& was = lines_[u.old_at];
    if (was.list == MarkList::Words) reach(moved(was.range.start, edit, false), moved(was.range.end, edit, true));
    const Item now = item_at(u.at);
    if (now.list == MarkList::Words) reach(now.range.start, now.range.end);
  }
  const auto reach_stretch = [&](const Stretch& stretch, const auto& old) {
    for (std::size_t k = stretch.old_from; k < stretch.old_to; ++k) {
      const Item was = old[k];
      if (was.list == MarkList::Words) reach(moved(was.range.start, edit, false), moved(was.range.end, edit, true));
    }
    for (std::size_t k = stretch.from; k < stretch.to; ++k) {
      const Item now = item_at(k);
      if (now.list == MarkList::Words) reach(now.range.start, now.range.end);
    }
  };
  reach_stretch(in_lines, lines_);
  reach_stretch(in_rules, rules_);
  // The word marks move with the edit: those about it one by one, those after it as the gap moves before them.
  const auto first_where = [](std::size_t size, auto&& before) {
    const auto indices = std::views::iota(std::size_t{0}, size);
    return static_cast<std::size_t>(std::ranges::partition_point(indices, before) - indices.begin());
  };
  words_.move_gap(first_where(words_.size(), [&](std::size_t k) { return words_[k].end <= edit.start; }));
  while (words_.gap() < words_.size() && words_[words_.gap()].start < edit.old_end) {
    const ByteRange range = words_.take();
    words_.push({moved(range.start, edit, false), moved(range.end, edit, true)});
  }
  words_.resize_text(source.size());
  if (!low) {
    splices.words.keep_front = words_.size();
  } else {
    const std::size_t from = analysis::line_start_at(source, prose, *low);
    // Past the text's end for the last line, so that what the edit left at the very end counts as on it.
    std::size_t to = analysis::next_line_start(source, prose, std::min(high - 1, source.size()));
    if (to == source.size()) ++to;
    const auto starts_before = [&](std::size_t at) { return [&, at](std::size_t k) { return words_[k].start < at; }; };
    const std::size_t word_front = first_where(words_.size(), starts_before(from));
    const std::size_t word_back = words_.size() - first_where(words_.size(), starts_before(to));
    // The lines' findings come line by line, so those of the lines from `from` to `to` stand together.
    const auto finding_before = [&](std::size_t at) {
      return [&, at](std::size_t k) { return held.place(findings[k].range, k).start < at; };
    };
    const std::size_t first = first_where(lines, finding_before(from));
    const std::size_t last =
        first + first_where(lines - first, [&](std::size_t k) { return finding_before(to)(first + k); });
    std::vector<Item> words;
    for (std::size_t k = first; k < last; ++k) {
      if (const Item item = item_at(k); item.list == MarkList::Words) words.push_back(item);
    }
    for (std::size_t k = lines; k < findings.size(); ++k) {
      const Item item = item_at(k);
      if (item.range.start >= from && item.range.start < to && item.list == MarkList::Words) words.push_back(item);
    }
    std::vector<ByteRange> ranges;
    ranges.reserve(words.size());
    for (const Item& word : words) ranges.push_back(word.range);
    splices.words.keep_front = word_front;
    splices.words.keep_back = word_back;
    words_.move_gap(word_front);
    words_.drop(words_.size() - word_front - word_back);
    for (const std::size_t k : thinned_marks(ranges)) {
      splices.words.middle.push_back({ranges[k], colors(words[k].kind, theme), false});
      if (drawn(ranges[k])) words_.push(ranges[k]);
    }
  }

  // What the next run compares with: the lines' findings from the gap to those kept at the end as they stand now,
  // and of those kept, which the gap moves with the text, the ones before the edit and on its line as they stand.
  lines_.move_gap(change.front);
  lines_.drop(lines_.size() - change.front - back);
  for (std::size_t k = change.front; k < lines - back; ++k) lines_.push(item_at(k));
  lines_.resize_text(source.size());
  const std::size_t after_edit = analysis::next_line_start(source, prose, edit.end);
  for (std::size_t k = lines - back; k < lines; ++k) {
    const Item item = item_at(k);
    if (item.range.start > edit.end && item.range.start >= after_edit) break;
    lines_.set(k, item);
  }
  for (const Unalike& u : unalike) {
    if (u.from_back) lines_.set(u.at, item_at(u.at));
  }
  rules_.clear();
  for (std::size_t k = lines; k < findings.size(); ++k) rules_.push_back(item_at(k));
  return splices;
}

}  // namespace text_change
