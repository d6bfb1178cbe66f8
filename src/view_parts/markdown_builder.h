#pragma once
// The builder that turns a Markdown tree's blocks into elements (one per block) and each run of inline content into
// one styled text, with its links clickable: the preview draws the document with it, the suggestion panel a model's
// feedback.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "lib/markdown/node.h"
#include "src/theme/theme.h"
#include "ui/element/element.h"
#include "ui/text/highlight.h"

namespace view_parts {

struct Link {
  std::size_t start = 0;
  std::size_t end = 0;
  std::string url;
  bool operator==(const Link&) const = default;
};

// Makes the elements of one render. Every inline text takes the next id number, so the clickable texts carry
// the ids ("link", k) counted in the order the blocks are built.
//
// Quotes and lists nest as elements down to `MAX_NESTING` levels; below that their blocks are drawn one after
// the other in the deepest element, so that a text nested thousands of levels deep makes a shallow element
// tree and no walk of it runs out of stack.
struct MarkdownBuilder {
  static constexpr std::size_t MAX_NESTING = 16;

  theme::Theme theme;
  float text_size = 19;
  float line_height = 33;
  std::uint64_t next_id = 0;

  // The elements of the nodes that make one, in order.
  std::vector<ui::AnyElement> blocks(std::span<const markdown::Node> nodes);
  // The element of one block node; nothing for kinds the preview does not show.
  std::optional<ui::AnyElement> block(const markdown::Node& node);
  // How far below its top a block's first line ends: a heading's top margin and larger line, else the body line.
  float first_line_height(const markdown::Node& node) const;
  // One text element for a list of inline nodes; clickable where it holds links.
  ui::AnyElement inline_text(std::span<const markdown::Node> nodes);
  // Appends the visible text of `nodes` under the inherited `style`, with a highlight run for every styled
  // stretch and a link for every link that shows text.
  void flatten(std::span<const markdown::Node> nodes, const ui::HighlightStyle& style, std::string& text,
               std::vector<ui::Highlight>& highlights, std::vector<Link>& links) const;

 private:
  // `depth`: the quotes and list items the nodes lie in.
  std::vector<ui::AnyElement> blocks(std::span<const markdown::Node> nodes, std::size_t depth);
  std::optional<ui::AnyElement> block(const markdown::Node& node, std::size_t depth);
  // The blocks inside quotes and lists below `nodes` (and `nodes` themselves), drawn one after the other.
  std::vector<ui::AnyElement> flat_blocks(std::span<const markdown::Node> nodes);
  // The blocks of a quote's or list item's children, nested when `depth` allows it, else flat.
  std::vector<ui::AnyElement> inner_blocks(std::span<const markdown::Node> nodes, std::size_t depth);
  ui::AnyElement list(const markdown::Node& node, std::size_t depth);
  ui::AnyElement code(const markdown::Node& node) const;
  ui::AnyElement table(const markdown::Node& node);
};

}  // namespace view_parts
