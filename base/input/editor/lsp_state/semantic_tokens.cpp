/*
 * Walks a flat stream of integers, five to a token, and turns positions relative to the previous
 * token into absolute ranges paired with shared type names.
 */
#include "base/input/editor/lsp_state/semantic_tokens.h"

#include <algorithm>
#include <cstdint>

namespace base::input::lsp {

SemanticTokenList decode_semantic_tokens(const SemanticTokens& tokens, const SemanticTokensLegend& legend) {
  std::vector<SharedString> names;
  names.reserve(legend.token_types.size());
  for (const std::string& name : legend.token_types) names.emplace_back(name);

  SemanticTokenList out;
  std::uint32_t line = 0;
  std::uint32_t start = 0;
  const std::vector<std::uint32_t>& data = tokens.data;
  // A trailing group of fewer than five numbers is dropped: 12 numbers give two tokens.
  for (std::size_t i = 0; i + 5 <= data.size(); i += 5) {
    const std::uint32_t delta_line = data[i], delta_start = data[i + 1], length = data[i + 2], type = data[i + 3];
    // The start is relative only within a line: after a token at 5, deltas (0, 3) give 8, while
    // (1, 3) give 3 on the next line.
    if (delta_line != 0) {
      line += delta_line;
      start = delta_start;
    } else {
      start += delta_start;
    }
    if (type < names.size()) {
      out.emplace_back(Range{{line, start}, {line, static_cast<std::uint32_t>(start + length)}}, names[type]);
    }
  }
  if (out.size() > 1) {
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.first.start < b.first.start; });
  }
  return out;
}

}  // namespace base::input::lsp
