// The two ways the panels draw a model's text: as a passage of the document's body text with some ranges marked,
// and as formatted Markdown for feedback and explanations.

#include <algorithm>
#include <string>
#include <vector>

#include "src/document/syntax.h"
#include "src/editing_view/editing_view.h"
#include "src/settings/settings.h"
#include "src/view_parts/markdown_builder.h"
#include "ui/element/element.h"
#include "ui/element/text.h"
#include "ui/text/highlight.h"

namespace editing_view {

ui::AnyElement EditingView::formatted_feedback(std::string_view text, float text_size, float line_height) const {
  const float z = settings::ZOOM;
  view_parts::MarkdownBuilder builder{setting.theme, text_size * z, line_height * z};
  // A half-finished construct shows as the parser reads it; text it cannot parse shows as nothing.
  std::optional<markdown::Node> root = document::ast(text);
  return ui::AnyElement(ui::div()
                            .flex_col()
                            .gap(ui::px(0.4f * line_height * z))
                            .children(root ? builder.blocks(root->children) : std::vector<ui::AnyElement>{}));
}

ui::AnyElement EditingView::passage(std::string text, std::span<const keldo_text::ByteRange> ranges,
                                    const ui::HighlightStyle& highlight) const {
  const float z = settings::ZOOM;
  auto column = ui::div().flex_col().text([font = setting.font, z](ui::TextStyleRefinement& t) {
    t.font_size = ui::px(17 * z);
    t.line_height = ui::px(28 * z);
    if (font) t.font_family = std::string(font->view());
  });
  // One text a line: a line is shaped whole, and its cost grows faster than its length, so a long document is
  // drawn line by line, each with the part of the marks that falls in it.
  std::size_t mark = 0;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t found = text.find('\n', start);
    const std::size_t end = found == std::string::npos ? text.size() : found;
    std::vector<ui::Highlight> marks;
    while (mark < ranges.size() && ranges[mark].end <= start) ++mark;
    for (std::size_t i = mark; i < ranges.size() && ranges[i].start < end; ++i) {
      const std::size_t from = std::max(ranges[i].start, start), to = std::min(ranges[i].end, end);
      if (from < to) marks.push_back({from - start, to - start, highlight});
    }
    std::move(column).child(ui::styled_text(text.substr(start, end - start), std::move(marks)));
    start = end + 1;
  }
  return ui::AnyElement(std::move(column));
}

}  // namespace editing_view
