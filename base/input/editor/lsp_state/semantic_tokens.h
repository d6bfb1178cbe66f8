#pragma once

// Semantic tokens as the editor keeps them: (range, token-type name) pairs sorted by their start.

#include <utility>
#include <vector>

#include "base/input/editor/lsp_state/protocol.h"
#include "base/shared_string.h"

namespace base::input::lsp {

using SemanticTokenList = std::vector<std::pair<Range, SharedString>>;

// Decodes the protocol's relative encoding. A token of a type the legend does not name is skipped but still moves
// the position the next token counts from; modifier bits are ignored. Sorted stably by start.
SemanticTokenList decode_semantic_tokens(const SemanticTokens& tokens, const SemanticTokensLegend& legend);

}  // namespace base::input::lsp
