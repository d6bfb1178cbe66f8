// The two ways the panels draw a model's text: as a passage of the document's body text with some ranges marked,
// and as formatted Markdown for feedback and explanations.

#include <string>
#include <vector>

#include "src/document/syntax.h"
#include "src/window/keldo_writer.h"
#include "src/window/preview.h"
#include "ui/element/text.h"
#include "ui/text/highlight.h"

ui::AnyElement KeldoWriter::formatted_feedback(std::string_view text, float text_size, float line_height) const {
  const float z = settings::ZOOM;
  preview::Builder builder{theme, text_size * z, line_height * z};
  // A half-finished construct shows as the parser reads it; text it cannot parse shows as nothing.
  std::optional<markdown::Node> root = syntax::ast(text);
  return ui::AnyElement(ui::div()
                            .flex_col()
                            .gap(ui::px(0.4f * line_height * z))
                            .children(root ? builder.blocks(root->children) : std::vector<ui::AnyElement>{}));
}

ui::AnyElement KeldoWriter::passage(std::string text, std::span<const keldo_text::ByteRange> ranges,
                                    const ui::HighlightStyle& highlight) const {
  const float z = settings::ZOOM;
  std::vector<ui::Highlight> marks;
  marks.reserve(ranges.size());
  for (const keldo_text::ByteRange range : ranges) marks.push_back({range.start, range.end, highlight});
  return ui::AnyElement(ui::div()
                            .text([this, z](ui::TextStyleRefinement& t) {
                              t.font_size = ui::px(17 * z);
                              t.line_height = ui::px(28 * z);
                              if (font) t.font_family = std::string(font->view());
                            })
                            .child(ui::styled_text(std::move(text), std::move(marks))));
}
