/*
 * Turns Markdown nodes into elements in two stages. Block nodes are dispatched by kind, and quotes
 * and lists come back through the same dispatch one depth deeper until the nesting limit, where a
 * loop over an explicit stack takes over. Inline content is flattened into one string plus byte
 * ranges for styles and links, which then become a single text element. All sizes derive from the
 * builder's text size and line height, and its running id counter is the only member that changes
 * while building, so the order of building decides the ids.
 */
#include "src/view_parts/markdown_builder.h"

#include <utility>

#include "ui/app.h"
#include "ui/element/div.h"
#include "ui/element/text.h"

namespace view_parts {
namespace {

using namespace ui;
using markdown::Node;
using markdown::NodeType;

// Both values are pixels, so text styled with this does not follow the root text size.
TextStyleRefinement sized(float size, float line) {
  TextStyleRefinement t;
  t.font_size = px(size);
  t.line_height = px(line);
  return t;
}

// The (text size, line height) factors and top margin (in lines) of a heading level.
struct HeadingScale {
  float size;
  float line;
  float margin;
};

// Depths from 4 on, and any unexpected value, use the body size and line, set apart only by the
// margin and the bold weight.
HeadingScale heading_scale(unsigned depth) {
  switch (depth) {
    case 1:
      return {1.7f, 1.3f, 0.6f};
    case 2:
      return {1.35f, 1.15f, 0.6f};
    case 3:
      return {1.15f, 1.0f, 0.3f};
    default:
      return {1, 1, 0.3f};
  }
}

// Fields set in `own` win and the others stay inherited, so a link inside strong text is both bold
// and accent coloured.
HighlightStyle over(HighlightStyle inherited, const HighlightStyle& own) {
  inherited.merge(own);
  return inherited;
}

// Ranges are half-open byte offsets into `text`. As text is only added at the end, the runs come
// out sorted and never overlap; empty strings and unstyled text add no run.
void append(std::string_view s, const HighlightStyle& style, std::string& text, std::vector<Highlight>& highlights) {
  std::size_t start = text.size();
  text += s;
  if (!s.empty() && style != HighlightStyle{}) highlights.push_back({start, text.size(), style});
}

}  // namespace

std::vector<AnyElement> MarkdownBuilder::blocks(std::span<const Node> nodes) { return blocks(nodes, 0); }

std::optional<AnyElement> MarkdownBuilder::block(const Node& node) { return block(node, 0); }

// Must use the same factors as the heading case of `block`. With the default line height of 33, a
// level 1 heading gives 33 * (0.6 + 1.3) = 62.7 px.
float MarkdownBuilder::first_line_height(const Node& node) const {
  if (node.type != NodeType::Heading) return line_height;
  const HeadingScale scale = heading_scale(node.depth);
  return line_height * (scale.margin + scale.line);
}

// Nodes without an element are skipped, so the result can be shorter than `nodes` and its indexes
// need not match theirs.
std::vector<AnyElement> MarkdownBuilder::blocks(std::span<const Node> nodes, std::size_t depth) {
  std::vector<AnyElement> out;
  for (const auto& node : nodes)
    if (auto element = block(node, depth)) out.push_back(std::move(*element));
  return out;
}

// This bounds the recursion. With a limit of 16, a quote at depth 14 still builds its children as
// nested blocks at depth 15, while one at depth 15 hands its children to the flat walk.
std::vector<AnyElement> MarkdownBuilder::inner_blocks(std::span<const Node> nodes, std::size_t depth) {
  return depth + 1 < MAX_NESTING ? blocks(nodes, depth + 1) : flat_blocks(nodes);
}

std::vector<AnyElement> MarkdownBuilder::flat_blocks(std::span<const Node> nodes) {
  // In document order without recursion: the quotes and lists below may nest thousands of levels deep.
  std::vector<AnyElement> out;
  std::vector<const Node*> pending;
  // Pushed in reverse, because the stack is emptied from the back and the first node has to come
  // out first.
  for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) pending.push_back(&*node);
  while (!pending.empty()) {
    // The reference is to the node in the tree, not to the stack slot, so it survives the pop and
    // the pushes below.
    const Node& node = *pending.back();
    pending.pop_back();
    switch (node.type) {
      case NodeType::Blockquote:
      case NodeType::List:
      case NodeType::ListItem:
        // The children land on top of the stack and so come before the container's later siblings.
        // The container itself draws nothing here: neither quote bar nor list marker appears at
        // this depth.
        for (auto child = node.children.rbegin(); child != node.children.rend(); ++child) pending.push_back(&*child);
        break;
      default:
        // Paragraphs, headings, code, breaks and tables hold no blocks: drawn as anywhere else.
        if (auto element = block(node, MAX_NESTING)) out.push_back(std::move(*element));
        break;
    }
  }
  return out;
}

std::optional<AnyElement> MarkdownBuilder::block(const Node& node, std::size_t depth) {
  switch (node.type) {
    case NodeType::Paragraph:
      return AnyElement(div().text_style(sized(text_size, line_height)).child(inline_text(node.children)));
    case NodeType::Heading: {
      const auto scale = heading_scale(node.depth);
      return AnyElement(div()
                            .margin({px(line_height * scale.margin), px(0), px(0), px(0)})
                            .text_style(sized(text_size * scale.size, line_height * scale.line))
                            .text([](TextStyleRefinement& t) { t.font_weight = FONT_WEIGHT_BOLD; })
                            .child(inline_text(node.children)));
    }
    case NodeType::Blockquote:
      return AnyElement(div()
                            .flex_col()
                            .gap(px(line_height * 0.5f))
                            .padding({px(0), px(0), px(0), rems(1)})
                            .border({0, 0, 0, 2}, theme.faint)
                            .text([](TextStyleRefinement& t) { t.font_style = FontStyle::Italic; })
                            .children(inner_blocks(node.children, depth)));
    case NodeType::List:
      return list(node, depth);
    case NodeType::Code:
      return code(node);
    case NodeType::ThematicBreak:
      return AnyElement(div().h(px(1)).bg(theme.border).margin({rems(0.5f), px(0), rems(0.5f), px(0)}));
    case NodeType::Table:
      return table(node);
    default:
      return std::nullopt;
  }
}

// Each item is a row of marker and body. A task box takes precedence over a number, and a number
// over the bullet.
AnyElement MarkdownBuilder::list(const Node& node, std::size_t depth) {
  auto out = div().flex_col().gap(px(line_height * 0.2f));
  for (std::size_t i = 0; i < node.children.size(); ++i) {
    const Node& item = node.children[i];
    if (item.type != NodeType::ListItem) {
      // An empty box keeps one element per child of the list; the index moves on as well, so the
      // next ordered item's number skips one.
      std::move(out).child(div());
      continue;
    }
    std::string marker;
    Hsla color = theme.muted;
    if (item.checked) {
      marker = *item.checked ? "☑" : "☐";
      color = *item.checked ? theme.accent : theme.muted;
    } else if (node.ordered) {
      // Numbers come from the position, not from the source text: a list starting at 3 shows 3.,
      // 4., 5.
      std::uint64_t first = node.start_number ? *node.start_number : 1;
      marker = std::to_string(first + i) + ".";
    } else {
      marker = "•";
      color = theme.accent;
    }
    // The marker column never shrinks and is at least 1.1 text sizes wide, so bodies line up as
    // long as the markers fit in it. The body's zero minimum width lets long text wrap instead of
    // pushing the row wider.
    std::move(out).child(div()
                             .flex_row()
                             .gap(rems(0.75f))
                             .text_style(sized(text_size, line_height))
                             .child(div()
                                        .flex_none()
                                        .min_w(px(text_size * 1.1f))
                                        .justify(JustifyContent::End)
                                        .text([color](TextStyleRefinement& t) { t.color = color; })
                                        .child(text(std::move(marker))))
                             .child(div()
                                        .flex_1()
                                        .min_w(px(0))
                                        .flex_col()
                                        .gap(px(line_height * 0.2f))
                                        .children(inner_blocks(item.children, depth))));
  }
  return out;
}

// Each source line becomes its own unwrapped row. The minimum height keeps blank lines visible,
// since an empty text might otherwise take no room.
AnyElement MarkdownBuilder::code(const Node& node) const {
  auto out = div()
                 .padding({rems(0.75f), rems(1), rems(0.75f), rems(1)})
                 .rounded(rems(0.375f))
                 .bg(theme.border)
                 .flex_col()
                 .text([](TextStyleRefinement& t) { t.font_family = SYSTEM_MONO_FONT_FAMILY; })
                 .text_style(sized(text_size * 0.8f, text_size * 1.2f));
  std::string_view rest = node.value;
  // The last piece is added before the loop ends, so an empty value still gives one row, and "a\n"
  // gives two, the second blank.
  while (true) {
    std::size_t cut = rest.find('\n');
    std::move(out).child(div()
                             .min_h(px(text_size * 1.2f))
                             .text([](TextStyleRefinement& t) { t.white_space = WhiteSpace::Nowrap; })
                             .child(text(std::string(rest.substr(0, cut)))));
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  return out;
}

// The first row is styled as the header, and every later one draws the line above itself. Cells
// share their row's width equally whatever their content, which lines up the columns of rows with
// the same number of cells.
AnyElement MarkdownBuilder::table(const Node& node) {
  auto out = div()
                 .flex_col()
                 .text_style(sized(text_size * 0.9f, line_height * 0.85f))
                 .border(Edges<Pixels>::all(1), theme.border)
                 .rounded(rems(0.375f));
  for (std::size_t i = 0; i < node.children.size(); ++i) {
    auto row = div().flex_row();
    if (i == 0) {
      std::move(row).bg(theme.border).text([](TextStyleRefinement& t) { t.font_weight = FONT_WEIGHT_BOLD; });
    } else {
      std::move(row).border({1, 0, 0, 0}, theme.border);
    }
    for (const Node& cell : node.children[i].children) {
      std::move(row).child(div()
                               .flex_1()
                               .min_w(px(0))
                               .padding({rems(0.375f), rems(0.75f), rems(0.375f), rems(0.75f)})
                               .child(inline_text(cell.children)));
    }
    std::move(out).child(std::move(row));
  }
  return out;
}

AnyElement MarkdownBuilder::inline_text(std::span<const Node> nodes) {
  std::string text;
  std::vector<Highlight> highlights;
  std::vector<Link> links;
  flatten(nodes, {}, text, highlights, links);
  // The number is used up even when the text has no link, so a link appearing in one text does not
  // shift the ids of the texts after it.
  auto k = static_cast<std::int64_t>(next_id++);
  Text styled(std::move(text), std::move(highlights));
  if (links.empty()) return styled;
  // Both lists keep the order of `links`: the index the click handler receives for a range also
  // picks its address. The handler owns the addresses, as it runs long after this call.
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  std::vector<std::string> urls;
  for (auto& link : links) {
    ranges.emplace_back(link.start, link.end);
    urls.push_back(std::move(link.url));
  }
  return ClickableText(ElementId("link", k), std::move(styled), std::move(ranges),
                       [urls = std::move(urls)](std::size_t j, Window&, App& app) { app.open_url(urls.at(j)); });
}

// Offsets count from the start of `text`, so it may already hold content when this is called.
void MarkdownBuilder::flatten(std::span<const Node> nodes, const HighlightStyle& style, std::string& text,
                              std::vector<Highlight>& highlights, std::vector<Link>& links) const {
  // Without recursion: emphasis, links and the like may nest thousands of levels deep. Each level is a list of
  // nodes being appended under one style, and the link it is the text of, if any.
  struct Level {
    std::span<const Node> nodes;
    std::size_t next = 0;
    HighlightStyle style;
    const Node* link = nullptr;
    std::size_t link_start = 0;
  };
  std::vector<Level> levels;
  levels.push_back({nodes, 0, style});
  while (!levels.empty()) {
    Level& level = levels.back();
    // A finished level returns to its parent, which goes on after the node that opened it. Only
    // now is a link's end known: in "see [docs](u)" the link starts at 4 and is recorded as 4 to
    // 8. A link that added no text is left out, as there would be nothing to click.
    if (level.next == level.nodes.size()) {
      if (level.link != nullptr && text.size() > level.link_start)
        links.push_back({level.link_start, text.size(), std::string(level.link->attributes().url)});
      levels.pop_back();
      continue;
    }
    // Advanced before any push, so that the level resumes at the next sibling.
    const Node& node = level.nodes[level.next++];
    const HighlightStyle inherited = level.style;  // `level` does not outlive a push
    HighlightStyle own;
    switch (node.type) {
      case NodeType::Text:
        append(node.value, inherited, text, highlights);
        break;
      case NodeType::Break:
        append("\n", inherited, text, highlights);
        break;
      case NodeType::InlineCode:
        own.background_color = theme.border;
        append(node.value, over(inherited, own), text, highlights);
        break;
      case NodeType::Image:
        own.color = theme.muted;
        // The alternative text stands in for the image within the line.
        append(node.attributes().alt, over(inherited, own), text, highlights);
        break;
      case NodeType::Strong:
        own.font_weight = FONT_WEIGHT_BOLD;
        levels.push_back({node.children, 0, over(inherited, own)});
        break;
      case NodeType::Emphasis:
        own.font_style = FontStyle::Italic;
        levels.push_back({node.children, 0, over(inherited, own)});
        break;
      case NodeType::Delete:
        own.strikethrough = StrikethroughStyle{theme.muted, 1};
        levels.push_back({node.children, 0, over(inherited, own)});
        break;
      case NodeType::Link:
        own.color = theme.accent;
        own.underline = UnderlineStyle{theme.accent, 1, false};
        // `text.size()` is taken before any child is appended, which makes it the link's start.
        levels.push_back({node.children, 0, over(inherited, own), &node, text.size()});
        break;
      case NodeType::Root:
      case NodeType::Blockquote:
      case NodeType::FootnoteDefinition:
      case NodeType::List:
      case NodeType::ListItem:
      case NodeType::LinkReference:
      case NodeType::Heading:
      case NodeType::Table:
      case NodeType::TableRow:
      case NodeType::TableCell:
      case NodeType::Paragraph:
        // These add no style and no separator of their own; only the text inside them shows.
        levels.push_back({node.children, 0, inherited});
        break;
      default:
        break;
    }
  }
}

}  // namespace view_parts
