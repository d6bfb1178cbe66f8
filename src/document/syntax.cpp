#include "src/document/syntax.h"

#include <algorithm>

#include "lib/markdown/parser.h"
#include "lib/unicode/properties.h"
#include "lib/unicode/utf8.h"

namespace syntax {
namespace {

using markdown::Node;
using markdown::NodeType;

void record(const Node& node, SpanKind kind, Document& document) {
  if (node.start < node.end) document.spans.push_back({node.start, node.end, kind});
}

bool has_children_kind(NodeType type) {
  switch (type) {
    case NodeType::Root:
    case NodeType::Blockquote:
    case NodeType::FootnoteDefinition:
    case NodeType::List:
    case NodeType::Delete:
    case NodeType::Emphasis:
    case NodeType::Link:
    case NodeType::LinkReference:
    case NodeType::Strong:
    case NodeType::Heading:
    case NodeType::Table:
    case NodeType::TableRow:
    case NodeType::TableCell:
    case NodeType::ListItem:
    case NodeType::Paragraph:
      return true;
    default:
      return false;
  }
}

std::optional<Range> inner_range(const Node& node) {
  if (!has_children_kind(node.type) || node.children.empty()) return std::nullopt;
  return Range{node.children.front().start, node.children.back().end};
}

// The offset of the first character at or after `from` (within `end`) that is not White_Space.
std::size_t skip_white_space(std::string_view text, std::size_t from, std::size_t end) {
  while (from < end) {
    unicode::Decoded d = unicode::decode(text, from);
    if (d.length == 0 || !unicode::is_white_space(d.code_point)) break;
    from += d.length;
  }
  return from;
}

void quote_markers(const Node& node, std::string_view text, Document& document) {
  std::size_t line = node.start;
  while (line < node.end) {
    for (std::size_t at = line; at < node.end && (text[at] == ' ' || text[at] == '>'); ++at)
      if (text[at] == '>') document.spans.push_back({at, at + 1, SpanKind::Marker});
    std::size_t newline = text.find('\n', line);
    if (newline == std::string_view::npos || newline + 1 >= node.end) break;
    line = newline + 1;
  }
}

void inline_code_markers(const Node& node, std::string_view text, Document& document) {
  std::size_t n = 0;
  while (node.start + n < node.end && text[node.start + n] == '`') ++n;
  if (n > 0) document.spans.push_back({node.start, node.start + n, SpanKind::Marker});
  std::size_t closing = std::max(node.start + n, node.end >= n ? node.end - n : 0);
  if (closing < node.end) document.spans.push_back({closing, node.end, SpanKind::Marker});
}

void code_block_markers(const Node& node, std::string_view text, Document& document) {
  std::string_view code = text.substr(node.start, node.end - node.start);
  std::size_t first = skip_white_space(code, 0, code.size());
  if (first == code.size()) return;
  char fence = code[first];
  if (fence != '`' && fence != '~') return;
  std::size_t first_newline = code.find('\n');
  std::size_t opening_end = first_newline == std::string_view::npos ? node.end : node.start + first_newline;
  if (node.start < opening_end) document.spans.push_back({node.start, opening_end, SpanKind::Marker});
  std::size_t last_newline = code.rfind('\n');
  if (first_newline == std::string_view::npos || last_newline <= first_newline) return;
  std::size_t closing = skip_white_space(code, last_newline + 1, code.size());
  if (closing < code.size() && code[closing] == fence)
    document.spans.push_back({node.start + last_newline + 1, node.end, SpanKind::Marker});
}

void list_item_markers(const Node& node, std::string_view text, Document& document) {
  std::size_t marker_end = node.start;
  while (marker_end < node.end) {
    unicode::Decoded d = unicode::decode(text, marker_end);
    if (d.length == 0 || unicode::is_white_space(d.code_point)) break;
    marker_end += d.length;
  }
  if (node.start < marker_end) document.spans.push_back({node.start, marker_end, SpanKind::ListMarker});
  if (!node.checked) return;
  std::size_t box = skip_white_space(text, marker_end, node.end);
  if (box < node.end && text[box] == '[')
    document.spans.push_back({box, std::min(box + 3, node.end), SpanKind::Marker});
}

// Records one node's own spans and prose; answers whether its children are walked.
bool visit_one(const Node& node, std::string_view text, Document& document) {
  std::optional<Range> inner = inner_range(node);
  switch (node.type) {
    case NodeType::Text:
      document.prose.push_back({node.start, node.end});
      return false;
    case NodeType::Heading:
    case NodeType::Strong:
    case NodeType::Emphasis:
    case NodeType::Delete: {
      SpanKind kind = node.type == NodeType::Heading    ? SpanKind::Heading
                      : node.type == NodeType::Strong   ? SpanKind::Strong
                      : node.type == NodeType::Emphasis ? SpanKind::Emphasis
                                                        : SpanKind::Delete;
      record(node, kind, document);
      edge_markers(node.start, node.end, inner, document);
      return true;
    }
    case NodeType::Link:
    case NodeType::LinkReference:
      if (inner && inner->start > node.start && text[node.start] != '<') {
        if (inner->start < inner->end) document.spans.push_back({inner->start, inner->end, SpanKind::Link});
        edge_markers(node.start, node.end, inner, document);
        return true;
      }
      record(node, SpanKind::Link, document);
      return false;
    case NodeType::Blockquote:
      record(node, SpanKind::Quote, document);
      quote_markers(node, text, document);
      return true;
    case NodeType::InlineCode:
      record(node, SpanKind::Code, document);
      inline_code_markers(node, text, document);
      return false;
    case NodeType::Code:
      record(node, SpanKind::Code, document);
      code_block_markers(node, text, document);
      return false;
    case NodeType::ListItem:
      list_item_markers(node, text, document);
      return true;
    case NodeType::Yaml:
    case NodeType::Toml:
    case NodeType::Html:
    case NodeType::Image:
    case NodeType::ImageReference:
    case NodeType::FootnoteReference:
    case NodeType::ThematicBreak:
    case NodeType::Definition:
      record(node, SpanKind::Marker, document);
      return false;
    default:
      return true;
  }
}

}  // namespace

void edge_markers(std::size_t start, std::size_t end, std::optional<Range> inner, Document& document) {
  if (inner) {
    if (start < inner->start) document.spans.push_back({start, inner->start, SpanKind::Marker});
    if (inner->end < end) document.spans.push_back({inner->end, end, SpanKind::Marker});
  } else if (start < end) {
    document.spans.push_back({start, end, SpanKind::Marker});
  }
}

void visit(const Node& node, std::string_view text, Document& document) {
  // Pre-order without recursion: trees may nest thousands of levels deep.
  std::vector<const Node*> pending{&node};
  while (!pending.empty()) {
    const Node* n = pending.back();
    pending.pop_back();
    if (!visit_one(*n, text, document)) continue;
    for (auto child = n->children.rbegin(); child != n->children.rend(); ++child) pending.push_back(&*child);
  }
}

std::optional<markdown::Node> ast(std::string_view text) { return markdown::parse(text); }

Document parse(std::string_view text) {
  Document document;
  std::optional<markdown::Node> root = ast(text);
  if (!root) {
    document.prose.push_back({0, text.size()});
    return document;
  }
  visit(*root, text, document);
  return document;
}

std::string Document::prose_view(std::string_view text) const {
  // Blank first, then copy each character that starts inside a prose range and keep the line breaks elsewhere.
  std::string view(text.size(), ' ');
  const auto keep_breaks = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      if (text[i] == '\n' || text[i] == '\r') view[i] = text[i];
    }
  };
  if (unicode::ascii_prefix(text) == text.size()) {
    // Every character is one byte: the ranges are copied whole, each from where the last one ended.
    std::size_t done = 0;
    for (const Range& range : prose) {
      const std::size_t start = std::clamp<std::size_t>(range.start, done, text.size());
      const std::size_t end = std::clamp<std::size_t>(range.end, start, text.size());
      keep_breaks(done, start);
      text.copy(view.data() + start, end - start, start);
      done = end;
    }
    keep_breaks(done, text.size());
    return view;
  }
  std::size_t cursor = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const std::size_t length = byte < 0x80 ? 1 : std::max<std::size_t>(unicode::decode(text, i).length, 1);
    while (cursor < prose.size() && prose[cursor].end <= i) ++cursor;
    if (cursor < prose.size() && prose[cursor].start <= i) {
      text.copy(view.data() + i, length, i);
    } else {
      keep_breaks(i, i + 1);
    }
    i += length;
  }
  return view;
}

}  // namespace syntax
