/*
 * Converts language data held in the editor's state into byte-range highlights and colour segments
 * for the visible text. The functions that read the state leave it unchanged and return lists of
 * their own; the swatch step works on such lists alone and recolours text after the other styles
 * are composed.
 */
#include "base/input/element/language_highlights.h"

#include <algorithm>
#include <utility>

#include "base/input/editor/lsp_state/positions.h"
#include "base/input/state/state.h"

namespace base::input::element {

ColourSegments colour_segments(const state::InputBaseState<kind::EditorMode>& input, std::size_t first_line,
                               std::size_t last_line) {
  ColourSegments out;
  for (const auto& [range, colour] : input.extras.lsp.document_colors) {
    if (range.start.line > last_line || range.end.line < first_line) continue;
    const ByteRange bytes = lsp::range_to_bytes(input.text, range);
    // A range that comes out empty or reversed in bytes has no text to colour.
    if (bytes.start < bytes.end) out.emplace_back(bytes, colour);
  }
  return out;
}

Highlights semantic_highlights(const state::InputBaseState<kind::EditorMode>& input, ByteRange visible) {
  Highlights out;
  for (auto& [bytes, style] :
       input.extras.lsp.semantic_tokens_for_range(input.text, visible, *input.editor_style.highlight_styles)) {
    out.push_back({bytes.start, bytes.end, std::move(style)});
  }
  return out;
}

std::optional<ui::Highlight> definition_link_highlight(const state::InputBaseState<kind::EditorMode>& input) {
  const lsp::HoverDefinition& link = input.extras.hover_definition;
  if (!link.shown()) return std::nullopt;
  // A copy of the resolver's style, so the underline set below stays out of the shared styles.
  std::optional<ui::HighlightStyle> style = input.editor_style.highlight_styles->style("link_text");
  if (!style) return std::nullopt;
  style->underline = ui::UnderlineStyle{std::nullopt, 1, false};
  return ui::Highlight{link.range.start, link.range.end, std::move(*style)};
}

std::optional<Highlights> over_swatches(std::optional<Highlights> highlights, const ColourSegments& segments,
                                        std::span<const ByteRange> lines) {
  if (segments.empty()) return highlights;
  if (!highlights) {
    highlights.emplace();
    // Unstyled entries stand in for the missing list, so text outside the swatches is still
    // covered once the colours are combined.
    for (const ByteRange& line : lines) highlights->push_back({line.start, line.end, {}});
  }
  Highlights text;
  for (const auto& [bytes, colour] : segments) {
    ui::HighlightStyle style;
    // Lightness of exactly 0.5 counts as light and gets black text.
    style.color = colour.l >= 0.5f ? ui::Hsla{0, 0, 0, 1} : ui::Hsla{0, 0, 1, 1};
    text.push_back({bytes.start, bytes.end, std::move(style)});
  }
  // A colour may reach past the visible lines, since it was chosen by overlap, so the result is
  // cut again.
  return clip_styles_to_ranges(ui::combine_highlights(*highlights, text), lines);
}

}  // namespace base::input::element
