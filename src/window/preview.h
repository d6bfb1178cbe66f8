#pragma once
// The read-only, formatted view of the document: the area that takes the editor's place and draws the Markdown
// syntax tree taken when it opened (preview_document.h) with the shared Markdown builder.

#include <optional>
#include <string>

#include "src/window/preview_document.h"
#include "ui/element/div.h"
#include "ui/layout/scroll_handle.h"

namespace view_parts {
struct MarkdownBuilder;
}

namespace window::preview {

// The area that takes the editor's place: the element "preview", which scrolls by the builder's line height and
// centres a column at most 924·z wide, with the document font when one is set, holding the blocks `block_gap`
// apart, `top_padding` free above the first and `bottom_padding` below the last; over it the scrollbar, shown while
// it scrolls.
ui::Div frame(const Preview& preview, view_parts::MarkdownBuilder& builder, const std::optional<std::string>& font,
              float zoom, float block_gap, float top_padding, float bottom_padding, ui::ScrollHandle scroll);

}  // namespace window::preview
