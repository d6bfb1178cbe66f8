#include "ui/text/paragraph.h"

#include <algorithm>
#include <array>
#include <limits>

#include "lib/unicode/grapheme.h"
#include "lib/unicode/line_break.h"

namespace ui {

namespace {

// A line feed or another forced break before the end of the text. Most labels hold none of the bytes such a
// break is made of (line feed, carriage return, vertical tab, form feed, the last byte of NEL, LS and PS), so the
// break analysis runs only when one may be there.
bool breaks_inside(TextSystem& text_system, std::string_view text) {
  static constexpr auto MAY_BREAK = [] {
    std::array<bool, 256> bytes{};
    for (const char c : std::string_view("\n\r\v\f\x85\xa8\xa9")) bytes[static_cast<unsigned char>(c)] = true;
    return bytes;
  }();
  // One look-up a byte: a search for any of the bytes would search the list of them at every byte of the text.
  if (std::ranges::none_of(text, [](char c) { return MAY_BREAK[static_cast<unsigned char>(c)]; })) return false;
  return std::ranges::any_of(*text_system.line_breaks(text),
                             [&](const unicode::LineBreak& brk) { return brk.mandatory && brk.offset < text.size(); });
}

}  // namespace

Size measure_paragraph(TextSystem& text_system, std::string_view text, std::span<const TextRun> runs,
                       const ParagraphStyle& style, KnownSize known, AvailableSize available) {
  const Pixels width = text_system.line_layout(text, style.font_size, runs)->width;
  Pixels limit = std::numeric_limits<Pixels>::infinity();
  if (known.width) {
    limit = *known.width;
  } else if (available.width.is_definite()) {
    limit = available.width.value;
  } else if (available.width.kind == AvailableSpace::Kind::MinContent) {
    limit = text_system.min_content_width(text, style.font_size, runs);
  }
  if (style.white_space == WhiteSpace::Nowrap || (width <= limit && !breaks_inside(text_system, text))) {
    return {width, style.line_height};
  }
  const auto wrapped = text_system.wrap_line(text, style.font_size, runs, limit);
  return {wrapped->widest, style.line_height * static_cast<Pixels>(wrapped->starts.size() + 1)};
}

TruncatedLine truncate_line(TextSystem& text_system, std::string_view text, std::span<const TextRun> runs,
                            Pixels font_size, Pixels width, std::string_view ellipsis) {
  ShapedLine line = text_system.shape_line(text, font_size, runs);
  if (line.width() <= width) return {std::string(text), {runs.begin(), runs.end()}};
  // The run that a cut leaves last (the one holding the byte before the cut).
  auto run_before = [&](std::size_t cut) {
    std::size_t end = 0;
    for (std::size_t k = 0; k < runs.size(); ++k) {
      end += runs[k].len;
      if (cut <= end) return k;
    }
    return runs.empty() ? 0 : runs.size() - 1;
  };
  auto ellipsis_width = [&](std::size_t cut) {
    if (runs.empty()) return text_system.shape_line(ellipsis, font_size, {}).width();
    TextRun run = runs[run_before(cut)];
    run.len = ellipsis.size();
    return text_system.shape_line(ellipsis, font_size, std::span(&run, 1)).width();
  };
  std::size_t cut = 0;
  for (std::size_t next = unicode::next_grapheme_boundary(text, 0); next <= text.size();
       next = unicode::next_grapheme_boundary(text, next)) {
    if (line.x_for_index(next) + ellipsis_width(next) > width) break;
    cut = next;
    if (next == text.size()) break;
  }
  TruncatedLine out{std::string(text.substr(0, cut)) + std::string(ellipsis), {}};
  std::size_t start = 0;
  for (const TextRun& run : runs) {
    if (start >= cut && !out.runs.empty()) break;
    out.runs.push_back(run);
    out.runs.back().len = std::min(run.len, cut - start);
    start += run.len;
  }
  if (!out.runs.empty()) out.runs.back().len += ellipsis.size();
  return out;
}

}  // namespace ui
