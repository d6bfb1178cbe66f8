/*
 * Cuts and layers styles by byte offset. Highlights carry their own start and end, while a run
 * carries only a length, so its position is the sum of the lengths before it and the functions
 * that walk a run list rebuild that sum as they go. Ranges are half-open, and pieces that come out
 * empty are dropped instead of emitted. Only the run cutter keeps state between calls; the other
 * functions work from their arguments alone.
 */
#include "base/input/element/text_runs.h"

#include <algorithm>

namespace base::input::element {

std::optional<Highlights> compose_decoration_collections(
    Highlights highlights, std::span<const std::vector<decorations::TextDecoration>* const> collections,
    std::size_t visible_start, std::size_t visible_end) {
  // A decoration wholly out of view comes out with its start at or past its end: [2, 5) against a
  // view of [10, 20) becomes [10, 5). The start < end tests below rely on this.
  auto clipped = [&](const decorations::TextDecoration& d) {
    return ByteRange{std::max(d.range.start, visible_start), std::min(d.range.end, visible_end)};
  };
  for (auto it = collections.rbegin(); it != collections.rend(); ++it) {
    const std::vector<decorations::TextDecoration>& list = **it;
    auto first = std::find_if(list.begin(), list.end(), [&](const auto& d) {
      const ByteRange r = clipped(d);
      return r.start < r.end;
    });
    // Skipping before the base highlight is added keeps an empty list empty, so collections with
    // nothing in view still lead to the absent result.
    if (first == list.end()) continue;
    if (highlights.empty()) highlights.push_back({visible_start, visible_end, {}});
    Highlights layer;
    layer.reserve(static_cast<std::size_t>(list.end() - first));
    for (auto d = first; d != list.end(); ++d) {
      const ByteRange r = clipped(*d);
      if (r.start < r.end) layer.push_back({r.start, r.end, d->style});
    }
    highlights = ui::combine_highlights(highlights, layer);
  }
  if (highlights.empty()) return std::nullopt;
  return highlights;
}

Highlights clip_styles_to_ranges(const Highlights& highlights, std::span<const ByteRange> ranges) {
  Highlights out;
  out.reserve(highlights.size());
  // Never moves back, so the highlights must come in ascending start order. The inner loop uses
  // its own index because the next highlight may begin in the same range.
  std::size_t cursor = 0;
  for (const ui::Highlight& h : highlights) {
    while (cursor < ranges.size() && ranges[cursor].end <= h.start) ++cursor;
    for (std::size_t i = cursor; i < ranges.size() && ranges[i].start < h.end; ++i) {
      const std::size_t start = std::max(ranges[i].start, h.start);
      const std::size_t end = std::min(ranges[i].end, h.end);
      if (start < end) out.push_back({start, end, h.style});
    }
  }
  return out;
}

Runs split_run_for_ime_underline(ui::TextRun run, ByteRange range, std::optional<ByteRange> composing,
                                 const ui::UnderlineStyle& underline) {
  if (run.len == 0) return {};
  if (!composing || composing->end <= range.start || composing->start >= range.end) return {std::move(run)};
  // With range [10, 20) and composing [13, 16) the pieces are 3, 3 and 4 bytes long. They are
  // measured from the range, so run.len has to equal its length.
  const std::size_t m = std::max(range.start, composing->start);
  const std::size_t n = std::min(range.end, composing->end);
  Runs out;
  auto piece = [&](std::size_t len, std::optional<ui::UnderlineStyle> line) {
    if (len == 0) return;
    ui::TextRun part = run;
    part.len = len;
    part.underline = std::move(line);
    out.push_back(std::move(part));
  };
  piece(m - range.start, run.underline);
  piece(n - m, underline);
  piece(range.end - n, run.underline);
  return out;
}

Runs runs_for_range(std::span<const ui::TextRun> runs, std::size_t base, ByteRange range) {
  const std::size_t target_start = base + range.start;
  const std::size_t target_end = base + range.end;
  Runs out;
  std::size_t p = 0;
  for (const ui::TextRun& run : runs) {
    const std::size_t end = p + run.len;
    if (p >= target_end) break;
    if (end > target_start) {
      // Runs of 4 and 6 bytes with a target of [2, 7) give pieces of 2 and 3.
      const std::size_t len = std::min(end, target_end) - std::max(p, target_start);
      if (len > 0) {
        out.push_back(run);
        out.back().len = len;
      }
    }
    p = end;
  }
  return out;
}

Runs RunCutter::cut(std::size_t start, std::size_t end) {
  while (index_ < runs_.size() && at_ + runs_[index_].len <= start) at_ += runs_[index_++].len;
  Runs out;
  // Walks on local copies, so a run reaching past `end` stays current and the next call can take
  // its remainder.
  std::size_t p = at_;
  for (std::size_t i = index_; i < runs_.size() && p < end; ++i) {
    const std::size_t run_end = p + runs_[i].len;
    const std::size_t len = std::min(run_end, end) - std::max(p, start);
    if (run_end > start && len > 0) {
      out.push_back(runs_[i]);
      out.back().len = len;
    }
    p = run_end;
  }
  return out;
}

std::vector<PlaceholderLine> placeholder_line_runs(std::string_view placeholder, std::span<const ui::TextRun> runs) {
  std::vector<PlaceholderLine> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t newline = placeholder.find('\n', start);
    const std::size_t end = newline == std::string_view::npos ? placeholder.size() : newline;
    // The runs count the newline bytes too, so the line's offset in the whole placeholder is the
    // base. An empty placeholder, or one ending in a newline, still yields a final empty line.
    lines.push_back(
        {std::string(placeholder.substr(start, end - start)), runs_for_range(runs, start, {0, end - start})});
    if (newline == std::string_view::npos) break;
    start = newline + 1;
  }
  return lines;
}

std::optional<Runs> align_runs_to_char_boundaries(std::string_view text, std::span<const ui::TextRun> runs) {
  const std::size_t len = text.size();
  // UTF-8 continuation bytes have the form 10xxxxxx. Offsets at or past the end count as
  // boundaries, which stops the forward scan below.
  auto on_boundary = [&](std::size_t at) {
    return at == 0 || at >= len || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
  };
  bool aligned = true;
  std::size_t end = 0;
  for (const ui::TextRun& run : runs) {
    end += run.len;
    // Runs longer than the text also force a rebuild, which clamps them to its length.
    if (end > len || !on_boundary(end)) {
      aligned = false;
      break;
    }
  }
  if (aligned) return std::nullopt;

  Runs out;
  // Sums the original lengths, unaffected by moved ends, so one adjustment does not shift later
  // runs. For a two-byte character and then a one-byte one, runs of 1, 1 and 1 end at 2, 2 and 3:
  // the second is dropped and lengths 2 and 1 remain.
  std::size_t raw = 0;
  std::size_t previous = 0;
  for (const ui::TextRun& run : runs) {
    raw = std::min(len, raw + run.len);
    std::size_t at = raw;
    while (!on_boundary(at)) ++at;
    if (at > previous) {
      out.push_back(run);
      out.back().len = at - previous;
      previous = at;
    }
  }
  return out;
}

}  // namespace base::input::element
