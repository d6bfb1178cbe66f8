/*
 * Parses the text into a fresh tree on opening, and flips an optional preview between empty and
 * filled.
 */
#include "src/window/preview_document.h"

#include <utility>

#include "src/document/syntax.h"
#include "src/window/preview_blocks.h"

namespace window::preview {

using markdown::Node;
using markdown::NodeType;

Preview Preview::open(std::string_view text) {
  auto tree = document::ast(text);
  return {tree ? std::move(*tree) : Node(NodeType::Root, 0, 0), std::make_shared<KeptBlocks>()};
}

Toggled toggle(std::optional<Preview>& preview, bool suggestion_open, std::string_view text) {
  if (suggestion_open) return Toggled::Unchanged;
  // The exchange empties `preview` either way: an open one is dropped here, a closed one goes on
  // to parsing.
  if (std::exchange(preview, std::nullopt)) return Toggled::Closed;
  preview = Preview::open(text);
  return Toggled::Opened;
}

}  // namespace window::preview
