#include "base/input/element/language_highlights.h"

#include <algorithm>

#include "base/input/editor/lsp/positions.h"
#include "base/input/state/state.h"

namespace base::input::element {

ColourSegments colour_segments(const state::InputBaseState<kind::EditorMode>& input, std::size_t first_line,
                               std::size_t last_line) {
  ColourSegments out;
  for (const auto& [range, colour] : input.extras.lsp.document_colors) {
    if (range.start.line > last_line || range.end.line < first_line) continue;
    const ByteRange bytes = lsp::range_to_bytes(input.text, range);
    if (bytes.start < bytes.end) out.emplace_back(bytes, colour);
  }
  return out;
}

Highlights cover_range(const std::vector<std::pair<ByteRange, ui::HighlightStyle>>& styled, ByteRange range) {
  Highlights out;
  out.reserve(styled.size() * 2 + 1);
  std::size_t at = range.start;
  for (const auto& [bytes, style] : styled) {
    const std::size_t start = std::max(bytes.start, at);
    const std::size_t end = std::min(bytes.end, range.end);
    if (start >= end) continue;
    if (at < start) out.push_back({at, start, {}});
    out.push_back({start, end, style});
    at = end;
  }
  if (at < range.end) out.push_back({at, range.end, {}});
  return out;
}

std::optional<Highlights> language_highlights(const state::InputBaseState<kind::EditorMode>& input, ByteRange visible,
                                              const ColourSegments& segments) {
  const highlighting::HighlightStyleResolver& resolver = *input.editor_style.highlight_styles;
  std::vector<std::pair<ByteRange, ui::HighlightStyle>> styled =
      input.extras.lsp.semantic_tokens_for_range(input.text, visible, resolver);

  Highlights over;
  const lsp::HoverDefinition& link = input.extras.hover_definition;
  if (link.shown()) {
    if (std::optional<ui::HighlightStyle> style = resolver.style("link_text")) {
      style->underline = ui::UnderlineStyle{std::nullopt, 1, false};
      over.push_back({link.range.start, link.range.end, *style});
    }
  }
  // Text over a light swatch is black, over a dark one white.
  for (const auto& [bytes, colour] : segments) {
    ui::HighlightStyle text;
    text.color = colour.l >= 0.5f ? ui::Hsla{0, 0, 0, 1} : ui::Hsla{0, 0, 1, 1};
    over.push_back({bytes.start, bytes.end, text});
  }
  if (styled.empty() && over.empty()) return std::nullopt;
  Highlights covered = cover_range(styled, visible);
  if (over.empty()) return covered;
  return ui::combine_highlights(covered, over);
}

}  // namespace base::input::element
