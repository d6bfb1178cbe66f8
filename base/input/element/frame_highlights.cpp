/*
 * Collects the syntax highlighter's answers for the visible lines and merges them with the other
 * style layers into one list. The highlighter is asked through a callback, and the ranges it was
 * asked about are kept beside the answers because the merged list is finally cut to them. Without
 * syntax styles, decorations alone can produce highlights.
 */
#include "base/input/element/frame_highlights.h"

#include <algorithm>
#include <utility>

#include "base/input/editor/diagnostics/diagnostic_highlights.h"
#include "lib/rope/rope.h"

namespace base::input::element {

SyntaxHighlights highlight_lines(const rope::Rope& text, std::span<const std::size_t> lines, bool editor,
                                 const HighlightRange& highlight) {
  SyntaxHighlights out;
  auto lines_range = [&](std::size_t first, std::size_t last) {
    const std::size_t end = editor ? text.line_start(last + 1) : text.line_end(last);
    return ByteRange{text.line_start(first), end};
  };
  auto add = [&](std::size_t first, std::size_t last, bool plain) {
    const ByteRange range = lines_range(first, last);
    if (plain) {
      // An entry with a default style still covers the line, so it has a place in the list like
      // highlighted text.
      out.highlights.push_back({range.start, range.end, {}});
    } else {
      Highlights answer = highlight(range);
      out.highlights.insert(out.highlights.end(), std::make_move_iterator(answer.begin()),
                            std::make_move_iterator(answer.end()));
    }
    out.ranges.push_back(range);
  };
  std::optional<std::pair<std::size_t, std::size_t>> group;
  for (const std::size_t line : lines) {
    if (text.line_len(line) > MAX_HIGHLIGHTED_LINE) {
      // The pending group is flushed before the long line is added, which keeps highlights and
      // ranges in ascending order.
      if (group) add(group->first, group->second, false);
      group.reset();
      add(line, line, true);
      continue;
    }
    if (group && line == group->second + 1) {
      group->second = line;
      continue;
    }
    if (group) add(group->first, group->second, false);
    group = {line, line};
  }
  // The loop closes a group only when a later line breaks it, so the last one is still open here.
  if (group) add(group->first, group->second, false);
  return out;
}

std::optional<Highlights> compose_frame_highlights(const FrameStyles& styles) {
  if (!styles.syntax) {
    std::optional<Highlights> decorated =
        compose_decoration_collections({}, styles.decorations, styles.visible.start, styles.visible.end);
    if (!decorated) return std::nullopt;
    return clip_styles_to_ranges(*decorated, styles.lines);
  }
  Highlights list = styles.syntax->highlights;
  if (!styles.semantic.empty()) list = ui::combine_highlights(list, styles.semantic);
  if (styles.link) list = ui::combine_highlights(list, std::span<const ui::Highlight>(&*styles.link, 1));
  // No result becomes an empty list rather than an early return, so diagnostics can still be laid
  // over it.
  list = compose_decoration_collections(std::move(list), styles.decorations, styles.visible.start, styles.visible.end)
             .value_or(Highlights{});
  // A diagnostic's underline is laid last, over any decoration's.
  if (!styles.diagnostics.empty()) list = ui::combine_highlights(list, styles.diagnostics);
  return clip_styles_to_ranges(list, styles.syntax->ranges);
}

Highlights diagnostic_underlines(std::span<const diagnostics::DiagnosticHighlight> diagnostics) {
  Highlights out;
  out.reserve(diagnostics.size());
  for (const diagnostics::DiagnosticHighlight& d : diagnostics) {
    ui::HighlightStyle style;
    style.underline = d.underline;
    out.push_back({d.range.start, d.range.end, std::move(style)});
  }
  return out;
}

}  // namespace base::input::element
