#pragma once

// Document colours as the editor keeps them: (range, colour) pairs sorted by their start.

#include <utility>
#include <vector>

#include "base/input/editor/lsp_state/protocol.h"
#include "ui/style/color.h"

namespace base::input::lsp {

using DocumentColorList = std::vector<std::pair<Range, ui::Hsla>>;

// A provider's answer of more entries than this is ignored.
inline constexpr std::size_t MAX_DOCUMENT_COLORS = 10000;

ui::Hsla rgba_to_hsla(const Color& color);

// Each entry converted and the list sorted stably by start.
DocumentColorList to_document_colors(const std::vector<ColorInformation>& colors);

}  // namespace base::input::lsp
