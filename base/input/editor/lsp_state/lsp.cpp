/*
 * Clears the cached language-feature results and picks the semantic-token highlights for a byte
 * range. The lookup narrows the token list by protocol position first, then converts the remaining
 * candidates to bytes and tests their overlap exactly.
 */
#include "base/input/editor/lsp_state/lsp.h"

#include <algorithm>

#include "base/input/editor/highlighting.h"
#include "base/input/editor/lsp_state/positions.h"

namespace base::input::lsp {

void Lsp::reset() {
  document_colors.clear();
  semantic_tokens.clear();
  // Assigning an empty task drops the pending request along with the results it belongs to.
  hover_task = {};
  definition_task = {};
  document_colors_task = {};
  semantic_tokens_task = {};
}

std::vector<std::pair<ByteRange, ui::HighlightStyle>> Lsp::semantic_tokens_for_range(
    const rope::Rope& text, ByteRange range, const highlighting::HighlightStyleResolver& resolver) const {
  std::vector<std::pair<ByteRange, ui::HighlightStyle>> out;
  if (semantic_tokens.empty()) return out;
  out.reserve(4);
  const Position p = offset_to_position(text, range.start);
  const Position q = offset_to_position(text, range.end);
  // Both searches need the tokens sorted by start. This one ends the candidates at the first token
  // starting at or after the range's end.
  const auto hi = std::partition_point(semantic_tokens.begin(), semantic_tokens.end(),
                                       [&](const auto& entry) { return entry.first.start < q; });
  // Compares lines only, so a token that starts before the range on its first line, but reaches
  // into it, stays a candidate.
  const auto lo = std::partition_point(semantic_tokens.begin(), hi,
                                       [&](const auto& entry) { return entry.first.start.line < p.line; });
  PositionCursor positions(text);
  for (auto it = lo; it != hi; ++it) {
    const std::size_t s = positions.offset(it->first.start);
    const std::size_t e = positions.offset(it->first.end);
    // Drops empty tokens and those that only touch the range. A token that overlaps is returned
    // whole, not cut to the range.
    if (!(s < e && s < range.end && range.start < e)) continue;
    std::optional<ui::HighlightStyle> style = resolver.style(it->second.view());
    if (!style) continue;
    out.emplace_back(ByteRange{s, e}, std::move(*style));
  }
  return out;
}

}  // namespace base::input::lsp
