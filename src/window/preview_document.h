#pragma once
// The preview's document: the Markdown syntax tree taken when the preview opens, and the toggle that opens and
// closes it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "lib/markdown/node.h"

namespace window::preview {

class KeptBlocks;

// The document's syntax tree at the moment the preview opened; it is not parsed again while open. Its blocks'
// elements, laid out, are kept from frame to frame while it is open.
struct Preview {
  markdown::Node root;
  std::shared_ptr<KeptBlocks> blocks;

  // The tree of `text`; an empty root when the parser fails, so the preview opens with no blocks.
  static Preview open(std::string_view text);
};

enum class Toggled : std::uint8_t { Unchanged, Opened, Closed };

// Opens the preview on `text` when it is closed, closes it when open; nothing while a suggestion panel is open.
// The caller then moves the focus (to the root view when opened, to the editor when closed) and redraws.
Toggled toggle(std::optional<Preview>& preview, bool suggestion_open, std::string_view text);

}  // namespace window::preview
