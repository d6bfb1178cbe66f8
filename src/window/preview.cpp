#include "src/window/preview.h"

#include <memory>
#include <utility>

#include "base/scrollbar/scrollbar.h"
#include "src/view_parts/markdown_builder.h"
#include "src/window/preview_blocks.h"
#include "ui/element/div.h"

namespace window::preview {

using namespace ui;

Div frame(const Preview& preview, view_parts::MarkdownBuilder& builder, const std::optional<std::string>& font,
          float zoom, float block_gap, float top_padding, float bottom_padding, ScrollHandle scroll) {
  auto column = div()
                    .w(percent(100))
                    .max_w(px(924 * zoom))
                    // Neither it nor the area grows past the window's width to fit the blocks, so the blocks need not
                    // be laid out at the least width they take: their layout is kept for one width (preview_blocks.h).
                    .min_w(px(0))
                    .padding({px(top_padding), rems(2), px(bottom_padding), rems(2)})
                    .flex_col()
                    .child(kept_blocks(preview.blocks ? preview.blocks : std::make_shared<KeptBlocks>(),
                                       preview.root.children, builder, block_gap));
  // Builder calls change the element in place; the one they return is the same.
  if (font) std::move(column).text([&](TextStyleRefinement& t) { t.font_family = *font; });
  // The wheel moves it by the document's line, as it moves the editor, and the editor's scrollbar shows while it
  // scrolls, over the area rather than beside it.
  return div()
      .relative()
      .flex_1()
      .min_h(px(0))
      .child(div()
                 .id("preview")
                 .size_full()
                 .min_w(px(0))
                 .flex_col()
                 .overflow_y_scroll(scroll)
                 .wheel_line(builder.line_height)
                 .child(div().flex_none().flex_row().justify(JustifyContent::Center).child(std::move(column))))
      .child(div()
                 .absolute()
                 .inset(Edges<Length>::all(px(0)))
                 .child(base::scrollbar::Scrollbar::over(scroll).axes(base::scrollbar::ScrollbarAxes::Vertical)));
}

}  // namespace window::preview
