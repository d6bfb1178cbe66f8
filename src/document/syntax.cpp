#include "src/document/syntax.h"

#include <algorithm>
#include <span>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "lib/markdown/chars.h"
#include "lib/markdown/front_matter.h"
#include "lib/markdown/parser.h"
#include "lib/text/shared_ends.h"
#include "lib/unicode/properties.h"
#include "lib/unicode/utf8.h"

namespace document {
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

// Quotes this deep inside others record only the markers that no quote around them recorded, and no span of their
// own: each quote would otherwise read the markers of every quote inside it again, which grows with the square of
// the depth, and the editor would lay thousands of spans of one style over the same text.
constexpr std::size_t QUOTE_MARKERS_REREAD = 4;

// The bytes a quote's marker scan has read (one bit a byte of the text, made when the first quote is met).
using Scanned = std::vector<bool>;

// The ">" markers at the start of each of the quote's lines. `depth`: the quotes around it.
void quote_markers(const Node& node, std::string_view text, Document& document, std::size_t depth, Scanned& scanned) {
  if (scanned.size() < text.size()) scanned.resize(text.size());
  // Marks from `from`: every ">" in the run of spaces and ">" there, up to the end of the node; ">" next to each
  // other are one span, so that a line opening hundreds of quotes gives one mark, not hundreds.
  const auto scan = [&](std::size_t from) {
    std::size_t at = from;
    while (at < node.end && (text[at] == ' ' || text[at] == '>')) {
      const std::size_t run = at;
      while (at < node.end && text[at] == '>') ++at;
      if (run < at) document.spans.push_back({run, at, SpanKind::Marker});
      while (at < node.end && text[at] == ' ') ++at;
    }
    std::fill(scanned.begin() + static_cast<std::ptrdiff_t>(from), scanned.begin() + static_cast<std::ptrdiff_t>(at),
              true);
  };
  if (depth >= QUOTE_MARKERS_REREAD) {
    // A quote around this one read each of its later lines whole, and its first line from the quote's start on
    // when that start lies in what it read.
    if (!scanned[node.start]) scan(node.start);
    return;
  }
  // The later lines of a quote inside another are the outer quote's lines too, which it read whole.
  std::size_t line = node.start;
  while (line < node.end) {
    if (line == node.start || !scanned[line]) scan(line);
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

void add_definition(const Node& node, Document& document) {
  const bool footnote = node.type == NodeType::FootnoteDefinition;
  std::string identifier(node.attributes().identifier);
  (footnote ? document.labels.footnotes : document.labels.links).insert(identifier);
  document.definitions.push_back({node.start, node.end, std::move(identifier), footnote});
}

// The labels of `definitions`.
markdown::Definitions labels_of(const std::vector<Definition>& definitions) {
  markdown::Definitions labels;
  for (const Definition& definition : definitions)
    (definition.footnote ? labels.footnotes : labels.links).insert(definition.identifier);
  return labels;
}

// Whether two runs of definitions define the same labels in the same order.
bool same_labels(std::span<const Definition> one, std::span<const Definition> other) {
  return std::ranges::equal(one, other, [](const Definition& a, const Definition& b) {
    return a.footnote == b.footnote && a.identifier == b.identifier;
  });
}

// Records one node's own spans and prose; answers whether its children are walked. `quote_depth`: the quotes
// around the node.
bool visit_one(const Node& node, std::string_view text, Document& document, std::size_t quote_depth, Scanned& scanned) {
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
      // As deep, a quote lies inside the span of a quote around it, which styles it the same.
      if (quote_depth < QUOTE_MARKERS_REREAD) record(node, SpanKind::Quote, document);
      quote_markers(node, text, document, quote_depth, scanned);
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
      record(node, SpanKind::Marker, document);
      return false;
    case NodeType::Definition:
      add_definition(node, document);
      record(node, SpanKind::Marker, document);
      return false;
    case NodeType::FootnoteDefinition:
      add_definition(node, document);
      return true;
    default:
      return true;
  }
}

// The model of a parsed tree, whose references asked for `lookups`.
// Makes `document` the model of a tree, in the memory its lists hold already.
void model_into(const Node& root, std::string_view text, std::vector<markdown::LabelLookup> lookups,
                Document& document) {
  document.spans.clear();
  document.prose.clear();
  document.blocks.clear();
  document.definitions.clear();
  document.labels = {};
  document.lookups = std::move(lookups);
  document.blocks.reserve(root.children.size());
  for (const Node& block : root.children) document.blocks.push_back({block.start, block.end});
  visit(root, text, document);
}

// Block starts tried on each side of an edit before the whole text is read instead.
constexpr std::size_t MAX_BLOCKS_TRIED = 32;
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Whether the line at `at` starts a paragraph that closes every block before it save an open fence or raw HTML
// block, so that what follows is read as if the text began there: it starts at the margin with a letter (no
// indentation, marker or other syntax) or with "[", which no open container goes on with (a definition, a footnote
// definition, or a paragraph opening with a link), and the line before it is blank, so no paragraph is open to go
// on.
bool starts_afresh(std::string_view text, std::size_t at) {
  if (at == 0 || at >= text.size()) return false;
  if (!is_ascii_letter(text[at]) && text[at] != '[' && static_cast<unsigned char>(text[at]) < 0x80) return false;
  if (text[at - 1] != '\n') return false;
  for (std::size_t from = at - 1; from > 0 && text[from - 1] != '\n'; --from) {
    const char c = text[from - 1];
    if (c != ' ' && c != '\t' && c != '\r') return false;
  }
  return true;
}

// Whether the text's first line is a front matter fence, "---" or "+++", which a closing fence anywhere below
// may close.
bool opens_front_matter(std::string_view text) {
  // Read no further than the fence and its trailing blanks: the first line may be a whole long paragraph.
  if (!text.starts_with("---") && !text.starts_with("+++")) return false;
  const std::size_t after = text.find_first_not_of(" \t", 3);
  return after == std::string_view::npos || text[after] == '\r' || text[after] == '\n';
}

// The offset just past the line at `at` and its line ending.
std::size_t line_end(std::string_view text, std::size_t at) {
  const std::size_t end = text.find_first_of("\r\n", at);
  if (end == std::string_view::npos) return text.size();
  return end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
}

// Replaces items [from, to) of `items` with `middle`, each moved by `middle_by`, and moves the items after them
// by `tail_by` (offsets wrap: a move back is a move by the offset's complement).
template <class T>
void splice(std::vector<T>& items, std::size_t from, std::size_t to, const std::vector<T>& middle,
            std::size_t middle_by, std::size_t tail_by) {
  if (middle.size() > to - from) {
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(to), middle.size() - (to - from), T{});
  } else {
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(from + middle.size()),
                items.begin() + static_cast<std::ptrdiff_t>(to));
  }
  for (std::size_t i = 0; i < middle.size(); ++i) {
    items[from + i] = middle[i];
    items[from + i].start += middle_by;
    items[from + i].end += middle_by;
  }
  for (std::size_t i = from + middle.size(); i < items.size(); ++i) {
    items[i].start += tail_by;
    items[i].end += tail_by;
  }
}

// The first of `items` (grouped by top-level block, in order) that starts at or after `at`.
template <class T>
std::size_t first_from(const std::vector<T>& items, std::size_t at) {
  return static_cast<std::size_t>(std::ranges::partition_point(items, [at](const T& item) { return item.start < at; }) -
                                  items.begin());
}

// Whether block `i` of `document` begins with "[" on the line right after a link reference definition that is the
// block before it, both `moved` bytes later in `text`. A paragraph open there holds only definitions, which take
// nothing of the lines after them (a title on the next line cannot begin with "["): what follows reads as if the
// text began at block `i`, as in a run of definitions on lines of their own.
bool follows_definition(const Document& document, std::string_view text, std::size_t i, std::size_t moved) {
  if (i == 0 || i >= document.blocks.size()) return false;
  const Range previous = document.blocks[i - 1];
  const std::size_t at = document.blocks[i].start + moved;
  if (at >= text.size() || text[at] != '[' || line_end(text, previous.end + moved) != at) return false;
  const std::size_t d = first_from(document.definitions, previous.start);
  return d < document.definitions.size() && !document.definitions[d].footnote &&
         document.definitions[d].start == previous.start && document.definitions[d].end == previous.end;
}

// Moves `first`, past the last block that must be read (0 when there is none before it), back to the first block
// of a reading: one that starts afresh, so that the text before it reads as before, or that follows a definition
// and begins before `edit` (which then leaves the definition as it was), or the first block. Answers where the
// reading starts; nothing when no such block is near, or where the reading would start at front matter.
std::optional<std::size_t> window_start(const Document& document, std::string_view text, std::size_t& first,
                                        std::size_t edit) {
  const std::vector<Range>& blocks = document.blocks;
  const auto starts_here = [&](std::size_t i) {
    return starts_afresh(text, blocks[i].start) || (blocks[i].start < edit && follows_definition(document, text, i, 0));
  };
  for (std::size_t tried = 0; first > 0 && !starts_here(first - 1);) {
    if (++tried == MAX_BLOCKS_TRIED) return std::nullopt;
    --first;
  }
  if (first > 0) return blocks[--first].start;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) return std::nullopt;  // front matter may begin
  return 0;
}

// Where a reading ends: at the start of a block, or at the text's end. `after_definition`: the block there follows
// a definition, which the reading must show too.
struct WindowEnd {
  std::size_t end = 0;
  bool after_definition = false;
};

// Moves `last`, the first block that may be kept, on to one that starts afresh in `text`, where the blocks start
// `moved` bytes later, or that follows a definition starting at or after `edit_end` (the end of the edit in the old
// text), or past the last block. Nothing when no such block is near.
std::optional<WindowEnd> window_end(const Document& document, std::string_view text, std::size_t& last,
                                    std::size_t moved, std::size_t edit_end) {
  const std::vector<Range>& blocks = document.blocks;
  for (std::size_t tried = 0; last < blocks.size(); ++last) {
    if (starts_afresh(text, blocks[last].start + moved)) return WindowEnd{blocks[last].start + moved, false};
    if (last > 0 && blocks[last - 1].start >= edit_end && follows_definition(document, text, last, moved))
      return WindowEnd{blocks[last].start + moved, true};
    if (++tried == MAX_BLOCKS_TRIED) return std::nullopt;
  }
  return WindowEnd{text.size(), false};
}

// Makes `part` the model of the blocks of `text` from `start` to `end`, as offsets from `start`, their references
// reaching the labels of `outside` too. It is read with the first line after it: its blocks are the whole text's
// only when that line starts a block of its own, outside any fence left open, and where the window ends after a
// definition, when the reading shows it there too; false where it does not.
bool read_window(std::string_view text, std::size_t start, const WindowEnd& window_end,
                 const markdown::Definitions& outside, Document& part) {
  const std::size_t end = window_end.end;
  const std::string_view window = text.substr(start, (end < text.size() ? line_end(text, end) : end) - start);
  std::vector<markdown::LabelLookup> lookups;
  markdown::Options options;
  options.front_matter = false;
  options.outside = &outside;
  options.lookups = &lookups;
  part.paragraph_lines.clear();
  options.paragraph_lines = &part.paragraph_lines;
  const Node root = markdown::parse(window, options);
  const std::span<const Node> blocks = root.children;
  if (end < text.size() && (blocks.empty() || blocks.back().start != end - start)) return false;
  if (window_end.after_definition && (blocks.size() < 2 || blocks[blocks.size() - 2].type != NodeType::Definition ||
                                      line_end(window, blocks[blocks.size() - 2].end) != end - start))
    return false;
  model_into(root, window, std::move(lookups), part);
  if (end < text.size()) {
    part.spans.resize(first_from(part.spans, end - start));
    part.prose.resize(first_from(part.prose, end - start));
    part.definitions.resize(first_from(part.definitions, end - start));
    part.lookups.resize(first_from(part.lookups, end - start));
    part.paragraph_lines.resize(first_from(part.paragraph_lines, end - start));
    part.blocks.pop_back();
  }
  return true;
}

// The keys of the labels one of `was` and `now` defines and the other does not, in order.
std::vector<std::uint64_t> changed_labels(const markdown::Definitions& was, const markdown::Definitions& now) {
  std::vector<std::uint64_t> keys;
  const auto only_in = [&](const std::unordered_set<std::string>& one, const std::unordered_set<std::string>& other,
                           bool footnote) {
    for (const std::string& label : one)
      if (!other.contains(label)) keys.push_back(markdown::label_key(label, footnote));
  };
  only_in(was.links, now.links, false);
  only_in(now.links, was.links, false);
  only_in(was.footnotes, now.footnotes, true);
  only_in(now.footnotes, was.footnotes, true);
  std::ranges::sort(keys);
  return keys;
}

// A stretch of whole top-level blocks read again: the blocks [first, last), the bytes [start, end).
struct Window {
  std::size_t first = 0, last = 0, start = 0;
  WindowEnd end;
};

// Replaces the items of `field` inside each of `windows` (in order, apart) with those of the part read there.
template <class T>
void replace_windows(std::vector<T> Document::*field, Document& document, std::span<const Window> windows,
                     std::span<const Document> parts) {
  std::vector<T>& items = document.*field;
  std::vector<T> out;
  out.reserve(items.size());
  std::size_t kept = 0;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const std::size_t from = first_from(items, windows[i].start);
    out.insert(out.end(), items.begin() + static_cast<std::ptrdiff_t>(kept),
               items.begin() + static_cast<std::ptrdiff_t>(from));
    for (T item : parts[i].*field) {
      item.start += windows[i].start;
      item.end += windows[i].start;
      out.push_back(item);
    }
    kept = first_from(items, windows[i].end.end);
  }
  out.insert(out.end(), items.begin() + static_cast<std::ptrdiff_t>(kept), items.end());
  items = std::move(out);
}

// Reads again the blocks of `document` whose references asked for one of the `changed` labels, with the labels
// it now defines, and widens `reread` to take them in. False where no window around one of them can be read alone.
bool reread_label_users(Document& document, std::string_view text, std::span<const std::uint64_t> changed,
                        Reread& reread) {
  const std::vector<Range>& blocks = document.blocks;
  std::vector<Window> windows;
  for (const markdown::LabelLookup& lookup : document.lookups) {
    if (!std::ranges::binary_search(changed, lookup.key)) continue;
    const std::size_t block = first_from(blocks, lookup.start + 1) - 1;  // the block it lies in
    if (!windows.empty() && block < windows.back().last) continue;
    // The window ends where the next one can start.
    Window window;
    window.first = window.last = block + 1;
    const std::optional<std::size_t> start = window_start(document, text, window.first, std::string_view::npos);
    const std::optional<WindowEnd> end = start ? window_end(document, text, window.last, 0, 0) : std::nullopt;
    if (!end) return false;
    window.start = *start;
    window.end = *end;
    windows.push_back(window);
  }
  std::vector<Document> parts;
  parts.reserve(windows.size());
  for (const Window& window : windows) {
    Document part;
    // Which labels are defined changes no block: a window whose blocks read otherwise was not read alone.
    if (!read_window(text, window.start, window.end, document.labels, part) ||
        part.blocks.size() != window.last - window.first)
      return false;
    for (std::size_t i = 0; i < part.blocks.size(); ++i) {
      const Range& block = blocks[window.first + i];
      if (part.blocks[i].start + window.start != block.start || part.blocks[i].end + window.start != block.end)
        return false;
    }
    parts.push_back(std::move(part));
  }
  replace_windows(&Document::spans, document, windows, parts);
  replace_windows(&Document::prose, document, windows, parts);
  replace_windows(&Document::lookups, document, windows, parts);
  for (const Window& window : windows) {
    if (window.start < reread.start) reread.start = window.start;
    if (window.end.end > reread.end) {
      reread.old_end += window.end.end - reread.end;
      reread.end = window.end.end;
    }
  }
  return true;
}

// The first characters with which a line's content may start a block, end a paragraph or turn the line before it
// into a heading or a table's header: quote, heading, fence, raw HTML, setext underline, thematic break, list item
// (an ordered one by its digits), footnote or link definition, table delimiter row.
constexpr std::string_view BLOCK_START_CHARACTERS = ">#`~<=-*_+[|:0123456789";

// Whether the line at `at` (a line start or the text's end), after any run of quote markers and white space, holds
// nothing but the bytes of a table's delimiter row: the line before it may then become the table's header.
bool may_be_delimiter_row(std::string_view text, std::size_t at) {
  if (at >= text.size()) return false;
  const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
  const std::string_view line = text.substr(at, end - at);
  const std::size_t rest = line.find_first_not_of(" \t>");
  return rest != std::string_view::npos && line.find_first_not_of("|:- \t", rest) == std::string_view::npos;
}

// An item of the model moved with an edit inside one line's content that starts at `content`: what starts after the
// removed bytes moves, and what ends after them (a block around the line) grows or shrinks with them; a marker
// ending where the content starts stays.
template <class T>
void move_with(T& item, std::size_t content, const Edit& edit) {
  const std::size_t moved = edit.end - edit.old_end;  // wraps when the text shrank
  if (item.start >= edit.old_end && item.start > content) item.start += moved;
  if (item.end >= edit.old_end && item.end > content) item.end += moved;
}

// The run of `items` [from, to) (those of the top-level block around a paragraph) that the paragraph of content
// `lines` made: the items starting inside the lines' content (their other bytes are container markers), which a
// pre-order walk gives one after the other. Nothing where they are not one run, or where the paragraph made none
// and now makes some (`fresh`), whose place among the others is not known.
template <class T>
std::optional<std::pair<std::size_t, std::size_t>> paragraph_run(const std::vector<T>& items, std::size_t from,
                                                                 std::size_t to,
                                                                 std::span<const markdown::ContentLine> lines,
                                                                 const std::vector<T>& fresh) {
  const auto in_paragraph = [&](std::size_t at) {
    const auto line =
        std::ranges::partition_point(lines, [at](const markdown::ContentLine& l) { return l.start <= at; });
    return line != lines.begin() && at <= std::prev(line)->end;
  };
  std::size_t first = to, last = to;
  for (std::size_t i = from; i < to; ++i) {
    if (!in_paragraph(items[i].start)) continue;
    if (first == to) first = i;
    last = i + 1;
  }
  if (first == to && !fresh.empty()) return std::nullopt;
  for (std::size_t i = first; i < last; ++i)
    if (!in_paragraph(items[i].start)) return std::nullopt;
  return std::pair{first, last};
}

// Puts `fresh` in the place of the `run` of `items` and moves the others by `move`.
template <class T, class Move>
void replace_run(std::vector<T>& items, std::pair<std::size_t, std::size_t> run, const std::vector<T>& fresh,
                 const Move& move) {
  const auto [first, last] = run;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (i < first || i >= last) move(items[i]);
  if (fresh.size() > last - first) {
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(last), fresh.size() - (last - first), T{});
  } else {
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(first + fresh.size()),
                items.begin() + static_cast<std::ptrdiff_t>(last));
  }
  std::ranges::copy(fresh, items.begin() + static_cast<std::ptrdiff_t>(first));
}

// Whether the paragraph whose content starts at `start` is read whole as one: it starts with no "[" (its start
// would be read for definitions), and none was taken from it (no definition ends on the line before it) nor a task
// box (no "]" before it on its line).
bool whole_paragraph(const Document& document, std::string_view text, std::size_t start) {
  if (text[start] == '[') return false;
  std::size_t before = start;
  while (before > 0 && (text[before - 1] == ' ' || text[before - 1] == '\t')) --before;
  if (before > 0 && text[before - 1] == ']') return false;
  const std::size_t line_start = before == 0 ? 0 : text.find_last_of("\r\n", before - 1) + 1;
  std::size_t d = first_from(document.definitions, start);
  while (d > 0 && document.definitions[d - 1].footnote) --d;  // a footnote around it, or one closed before it
  return d == 0 || line_end(text, document.definitions[d - 1].end) < line_start;
}

// Reads again only the paragraph of `old` that `edit` lies in, where that is how a reading of the whole text reads
// it: the edit adds and removes no line break and lies in one line's content, or makes the first bytes of a last
// line of the text right after the paragraph's last (a line that goes on the paragraph, lazily inside containers);
// that content, after the edit, starts where it did with a character that starts no block, ends no paragraph and
// makes the line before it no heading or table header (no quote, list or heading marker, fence, raw HTML,
// underline, rule, definition or delimiter row), so that the line stays a line of the same paragraph in the same
// containers; the line after it is no delimiter row that it could head; and the paragraph is read whole as one.
// The blocks stay as they were, the paragraph's inlines are read again with the labels the text defines, and what
// follows only moves. False, with `old` untouched, where any of this is not so.
bool reread_paragraph(Document& old, const Edit& edit, std::string_view text, Reread* reread, Range* parsed) {
  const std::vector<markdown::ContentLine>& lines = old.paragraph_lines;
  const std::size_t at = first_from(lines, edit.start + 1);
  if (at == 0) return false;
  const std::string_view inserted = text.substr(edit.start, edit.end - edit.start);
  if (inserted.find_first_of("\r\n") != std::string_view::npos) return false;
  const std::size_t line = at - 1;
  const std::size_t moved = edit.end - edit.old_end;  // wraps when the text shrank
  const std::size_t old_size = text.size() - moved;
  const std::size_t last_end = lines[line].end;
  const bool appended = last_end < edit.old_end;
  if (appended && (line + 1 != lines.size() || edit.start != old_size || edit.old_end != old_size ||
                   line_end(text, last_end) != edit.start || last_end == edit.start))
    return false;
  const std::size_t content = appended ? edit.start : lines[line].start;
  const std::size_t content_end = appended ? edit.end : last_end + moved;
  if (content >= content_end || text[content] == ' ' || text[content] == '\t' ||
      BLOCK_START_CHARACTERS.find(text[content]) != std::string_view::npos ||
      may_be_delimiter_row(text, line_end(text, content_end)))
    return false;
  std::size_t first = line, last = line + 1;
  while (!lines[first].first) --first;
  while (last < lines.size() && !lines[last].first) ++last;
  if (!whole_paragraph(old, text, lines[first].start)) return false;
  // The top-level block around it. A paragraph that is most of it is read with it, which costs hardly more than
  // reading the paragraph alone and then finding its items among the block's.
  const std::size_t block = first_from(old.blocks, lines[line].start + 1) - 1;
  if (block >= old.blocks.size() || old.blocks[block].end < last_end ||
      2 * (lines[last - 1].end - lines[first].start) > old.blocks[block].end - old.blocks[block].start)
    return false;
  const std::span<const markdown::ContentLine> paragraph(lines.begin() + static_cast<std::ptrdiff_t>(first),
                                                         lines.begin() + static_cast<std::ptrdiff_t>(last));
  // What lies around the paragraph moves with the edit; a line added at the end grows the blocks that ended with
  // the paragraph.
  const auto move = [&](auto& item) {
    if (!appended) {
      move_with(item, content, edit);
    } else if (item.end == last_end) {
      item.end = edit.end;
    }
  };

  // The paragraph as the new text holds it.
  std::vector<markdown::ContentLine> now(paragraph.begin(), paragraph.end());
  if (appended) {
    now.push_back({edit.start, edit.end, false});
  } else {
    for (markdown::ContentLine& l : now) move_with(l, content, edit);
  }
  // A line of it whose text starts with ">" (indented too far to open a quote) has that run of ">" marked by the
  // quotes around it, among their markers, not among the paragraph's items.
  if (std::ranges::any_of(now, [&](const markdown::ContentLine& l) { return text[l.start] == '>'; })) return false;
  std::vector<markdown::LabelLookup> lookups;
  markdown::Options options;
  options.outside = &old.labels;
  options.lookups = &lookups;
  const Node node = markdown::parse_paragraph(text, now, options);
  Document fresh;
  visit(node, text, fresh);

  // The items of the block: each list's run is found before any is changed.
  const std::size_t next = block + 1 < old.blocks.size() ? old.blocks[block + 1].start : std::string_view::npos;
  const auto run = [&](const auto& items, const auto& made) {
    return paragraph_run(items, first_from(items, old.blocks[block].start), first_from(items, next), paragraph, made);
  };
  const auto spans = run(old.spans, fresh.spans);
  const auto prose = run(old.prose, fresh.prose);
  const auto looked_up = run(old.lookups, lookups);
  if (!spans || !prose || !looked_up) return false;
  const std::size_t old_next = next == std::string_view::npos ? old_size : next;
  replace_run(old.spans, *spans, fresh.spans, move);
  replace_run(old.prose, *prose, fresh.prose, move);
  replace_run(old.lookups, *looked_up, lookups, move);
  if (appended) {
    old.paragraph_lines.push_back(now.back());
  } else {
    for (markdown::ContentLine& l : old.paragraph_lines) move_with(l, content, edit);
  }
  for (Range& b : old.blocks) move(b);
  for (Definition& d : old.definitions) move(d);
  // The whole block is told as read again: its spans are grouped by it.
  if (reread != nullptr) *reread = {old.blocks[block].start, old_next, old_next + moved};
  if (parsed != nullptr) *parsed = {now.front().start, now.back().end};
  return true;
}

// The characters that open, close or escape inline syntax: escapes, character references, code, emphasis and
// strikethrough, brackets, raw HTML and autolinks.
constexpr std::string_view INLINE_SYNTAX_CHARACTERS = "\\&`*_~[]<>";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Whether bytes an edit adds or takes away are plain: no inline syntax character, no line break, tab or other
// control character.
bool plain_bytes(std::string_view bytes) {
  return std::ranges::none_of(bytes, [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || INLINE_SYNTAX_CHARACTERS.find(c) != std::string_view::npos;
  });
}

// Whether the words around an edit, before or after it, may hold an address ("www.", "http://", a mail address)
// or a character reference, whose reading depends on every byte of the word.
bool may_hold_address(std::string_view words) {
  if (words.find_first_of("@:&") != std::string_view::npos) return true;
  std::string lower(words);
  std::ranges::transform(lower, lower.begin(), markdown::ascii_lower);
  return lower.find("www.") != std::string::npos;
}

// Whether the inline link whose "](" at `q` a paragraph reads as text failed before `start`, so that no edit from
// there on makes it a link: its destination ends at white space before `start`, and what follows that space (on
// the paragraph's next line when it ends the line) opens no title and closes no link.
bool failed_before(std::string_view text, const std::vector<markdown::ContentLine>& lines, std::size_t q,
                   std::size_t start) {
  std::size_t at = q + 2;
  while (at < start && is_blank(text[at])) ++at;
  if (at >= start || text[at] == '<' || text[at] == '\n' || text[at] == '\r') return false;
  while (at < start && !markdown::is_ascii_whitespace(text[at])) ++at;  // the destination
  while (at < start && is_blank(text[at])) ++at;
  if (at < start && (text[at] == '\n' || text[at] == '\r')) {
    const std::size_t next = first_from(lines, at + 1);
    if (next >= lines.size() || lines[next].first) return false;
    at = lines[next].start;
    while (at < start && is_blank(text[at])) ++at;
  }
  return at < start && !markdown::is_ascii_whitespace(text[at]) &&
         std::string_view("\"'()").find(text[at]) == std::string_view::npos;
}

// Moves the model with an edit inside one line of a paragraph that changes none of its syntax, where the edit
// alone would otherwise have the paragraph's inlines read again: a key typed in a paragraph of megabytes. The edit
// adds and takes away at most a word of plain bytes (`removed`, those of the old text), next to no inline syntax
// character, inside the text of one prose range or at the end of its line, or makes a last line of the text that
// goes on the paragraph after its last (lazily inside its containers, as for `reread_paragraph`); it leaves no
// white space at the line's end, and no word around it may hold an address or a character reference; no "[" before
// it in the paragraph is left open (a label it would change), and no "](" or "<" before it is read as text (an
// inline link or raw HTML that failed, whose reading looks ahead to the paragraph's end). The line keeps its place
// among the blocks as for `reread_paragraph`. The prose grows or shrinks with the edit and what follows it moves;
// only the edit is told as read again. False, with `old` untouched, where any of this is not so.
bool move_with_plain_edit(Document& old, const Edit& edit, std::string_view removed, std::string_view text,
                          Reread* reread, Range* parsed) {
  constexpr std::size_t MOST_BYTES = 64;  // an edit or a word longer than a few words is read
  constexpr std::size_t MOST_WORD = 256;
  const std::size_t start = edit.start;
  const std::size_t end = edit.end;
  const std::string_view inserted = text.substr(start, end - start);
  if (removed.size() != edit.old_end - start || removed.size() > MOST_BYTES || inserted.size() > MOST_BYTES ||
      !plain_bytes(inserted) || !plain_bytes(removed))
    return false;
  const std::vector<markdown::ContentLine>& lines = old.paragraph_lines;
  const std::size_t at = first_from(lines, start + 1);
  if (at == 0) return false;
  const std::size_t line = at - 1;
  const std::size_t moved = end - edit.old_end;  // wraps when the text shrank
  const std::size_t old_size = text.size() - moved;
  const std::size_t last_end = lines[line].end;
  // A line typed after the paragraph's last, the text's last: its line break is a soft one.
  const bool appended = last_end < edit.old_end;
  if (appended &&
      (line + 1 != lines.size() || start != old_size || edit.old_end != old_size || last_end == lines[line].start ||
       last_end + 1 != start || text[last_end] != '\n' || is_blank(text[last_end - 1]) || text[last_end - 1] == '\\'))
    return false;
  const std::size_t content = appended ? start : lines[line].start;
  const std::size_t content_end = appended ? end : last_end + moved;
  if (content >= content_end || is_blank(text[content]) ||
      BLOCK_START_CHARACTERS.find(text[content]) != std::string_view::npos ||
      may_be_delimiter_row(text, line_end(text, content_end)))
    return false;
  std::size_t first = line;
  while (!lines[first].first) --first;
  const std::size_t paragraph = lines[first].start;
  if (!whole_paragraph(old, text, paragraph)) return false;

  // On the paragraph's last line the blanks at its end are no part of the text: an edit among them, or that makes
  // or takes them away, ends the line's last prose range (when it ends the line's text) where the text now ends.
  const auto old_byte = [&](std::size_t i) {
    return i < start ? text[i] : i < edit.old_end ? removed[i - start] : text[i + moved];
  };
  std::size_t old_text_end = last_end;
  while (old_text_end > content && is_blank(old_byte(old_text_end - 1))) --old_text_end;
  std::size_t text_end = content_end;
  while (text_end > content && is_blank(text[text_end - 1])) --text_end;
  const bool tail = !appended && (line + 1 == lines.size() || lines[line + 1].first) && edit.old_end >= old_text_end;

  // The text it lies in, one prose range (which may run on over line breaks): it holds the byte before the edit, or
  // the edit starts the line's text; it ends after the edit, or with it at the line's end, or it is the line's
  // last text before the blanks at a paragraph's end.
  std::vector<Range>& prose = old.prose;
  std::size_t node = first_from(prose, start + 1) - 1;  // wraps when none starts at or before it
  if (tail) {
    node = first_from(prose, old_text_end) - 1;
    if (node < prose.size() && prose[node].end != old_text_end) node = prose.size();
    // Without one, only blanks at the end changed.
    if (node < prose.size() ? prose[node].start >= start || text_end <= prose[node].start : text_end != old_text_end)
      return false;
  } else if (!appended &&
             (node >= prose.size() || (start > content && prose[node].start == start) ||
              prose[node].end < edit.old_end || (prose[node].end == edit.old_end && edit.old_end != last_end) ||
              prose[node].end + moved <= prose[node].start)) {
    return false;
  }
  // Its neighbours open and close nothing (blanks after a paragraph's text stand where its end stood, to the same
  // effect), and no white space it makes or takes away reaches the line's end.
  const bool at_line_end = end == content_end;
  const bool blanks_only = tail && start >= old_text_end && start >= text_end;
  if (!blanks_only && ((start > content && INLINE_SYNTAX_CHARACTERS.find(text[start - 1]) != std::string_view::npos) ||
                       (!at_line_end && INLINE_SYNTAX_CHARACTERS.find(text[end]) != std::string_view::npos)))
    return false;
  if (!tail &&
      (std::ranges::any_of(inserted, is_blank) || std::ranges::any_of(removed, is_blank) ||
       (start > content && is_blank(text[start - 1])) || (!at_line_end && is_blank(text[end]))) &&
      (text_end != content_end || old_text_end != last_end))
    return false;
  std::size_t word_start = start;
  while (word_start > content && !markdown::is_ascii_whitespace(text[word_start - 1]))
    if (start - --word_start > MOST_WORD) return false;
  std::size_t word_end = end;
  while (word_end < content_end && !markdown::is_ascii_whitespace(text[word_end]))
    if (++word_end - end > MOST_WORD) return false;
  std::string words_before(text.substr(word_start, start - word_start));
  words_before += removed;
  words_before += text.substr(end, word_end - end);
  if (may_hold_address(text.substr(word_start, word_end - word_start)) || may_hold_address(words_before)) return false;

  // What the paragraph reads before the edit, the same in both texts.
  const std::string_view before = text.substr(paragraph, start - paragraph);
  if (const std::size_t open = before.rfind('['); open != std::string_view::npos) {
    // Closed by a "]" that no backslash escapes, with no code span that could hold it.
    const std::string_view inside = before.substr(open + 1);
    bool closed = false;
    for (std::size_t c = inside.find(']'); !closed && c != std::string_view::npos; c = inside.find(']', c + 1))
      closed = before[open + c] != '\\';
    if (!closed || inside.find('`') != std::string_view::npos) return false;
  }
  // The paragraph's prose before the edit holds no "<" and no "](" whose link failed where the edit could mend it.
  for (std::size_t i = first_from(prose, paragraph + 1) - 1; i < prose.size() && prose[i].start < start; ++i) {
    if (prose[i].end <= paragraph) continue;  // the range before the paragraph's first
    const std::size_t from = std::max(prose[i].start, paragraph);
    const std::string_view read = text.substr(from, std::min(prose[i].end, start) - from);
    if (read.find('<') != std::string_view::npos) return false;
    for (std::size_t q = read.find(']'); q != std::string_view::npos; q = read.find(']', q + 1))
      if (from + q + 1 < start && text[from + q + 1] == '(' && !failed_before(text, lines, from + q, start))
        return false;
  }

  const std::size_t block = first_from(old.blocks, lines[line].start + 1) - 1;
  if (block >= old.blocks.size() || old.blocks[block].end < last_end) return false;
  const std::size_t block_start = old.blocks[block].start;
  if (appended) {
    // The containers that ended with the paragraph take the line in; its text joins the paragraph's last text, or
    // is the paragraph's last text from the line break on.
    const auto grow = [&](auto& items) {
      for (auto& item : items)
        if (item.end == last_end) item.end = end;
    };
    for (Span& span : old.spans)
      if (span.end == last_end && span.kind == SpanKind::Quote) span.end = end;
    grow(old.blocks);
    grow(old.definitions);
    if (!prose.empty() && prose.back().end == last_end) {
      prose.back().end = end;
    } else {
      prose.push_back({last_end, end});
    }
    old.paragraph_lines.push_back({start, end, false});
  } else {
    // Text typed where a paragraph's text ends stays out of the inline spans and references that end there; the
    // quotes around it take it in.
    const bool typed_at_text_end = tail && edit.old_end == start;
    const auto move = [&](auto& items) {
      for (std::size_t i = first_from(items, block_start); i < items.size(); ++i) {
        auto& item = items[i];
        if constexpr (requires { item.kind; }) {
          if (typed_at_text_end && item.end == start && item.kind != SpanKind::Quote) continue;
        } else if constexpr (requires { item.key; }) {
          if (typed_at_text_end && item.end == start) continue;
        }
        move_with(item, content, edit);
      }
    };
    const std::optional<std::size_t> text_before_blanks =
        tail && node < prose.size() ? std::optional(prose[node].start) : std::nullopt;
    move(old.spans);
    move(old.prose);
    if (text_before_blanks) prose[node] = {*text_before_blanks, text_end};
    move(old.lookups);
    move(old.definitions);
    move(old.paragraph_lines);
    move(old.blocks);
  }
  // Only the edit's bytes are new; around them the model moved as the editor moves its marks, save the spans that
  // ended where the edit starts and took its bytes in.
  if (reread != nullptr) *reread = edit;
  if (parsed != nullptr) *parsed = {start, start};
  return true;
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
  // Pre-order without recursion: trees may nest thousands of levels deep. Each node with its quote depth.
  std::vector<std::pair<const Node*, std::size_t>> pending{{&node, 0}};
  Scanned scanned;
  while (!pending.empty()) {
    const auto [n, quote_depth] = pending.back();
    pending.pop_back();
    if (!visit_one(*n, text, document, quote_depth, scanned)) continue;
    const std::size_t inner_depth = quote_depth + (n->type == NodeType::Blockquote ? 1 : 0);
    for (auto child = n->children.rbegin(); child != n->children.rend(); ++child)
      pending.emplace_back(&*child, inner_depth);
  }
}

std::optional<markdown::Node> ast(std::string_view text) { return markdown::parse(text); }

Document parse(std::string_view text) {
  Document document;
  std::vector<markdown::LabelLookup> lookups;
  markdown::Options options;
  options.lookups = &lookups;
  options.paragraph_lines = &document.paragraph_lines;
  const Node root = markdown::parse(text, options);
  model_into(root, text, std::move(lookups), document);
  return document;
}

std::optional<Document> reparse_blocks(Document& old, const Edit& edit, std::string_view text, Reread* reread,
                                       Range* parsed, std::optional<std::string_view> removed) {
  const std::size_t prefix = edit.start;
  if (parsed != nullptr) *parsed = {};
  if (edit.changes_nothing()) {
    if (reread != nullptr) *reread = {};
    return std::move(old);
  }
  const std::size_t old_size = text.size() - (edit.end - edit.start) + (edit.old_end - edit.start);  // before it
  // Front matter reaches down to its first closing fence, which an edit anywhere below may add or remove: the
  // blocks are read in part only when that fence and its line break lie before the edit.
  if (opens_front_matter(text)) {
    const std::optional<markdown::FrontMatter> front = markdown::scan_front_matter(text.substr(0, prefix));
    if (!front || front->next == front->end || front->next > prefix) return std::nullopt;
  }
  // An insertion took nothing away.
  if (!removed && edit.old_end == edit.start) removed = std::string_view();
  if (removed && move_with_plain_edit(old, edit, *removed, text, reread, parsed)) return std::move(old);
  if (reread_paragraph(old, edit, text, reread, parsed)) return std::move(old);
  const std::size_t old_end = edit.old_end;
  const std::size_t moved = text.size() - old_size;  // wraps when the text shrank
  const std::vector<Range>& blocks = old.blocks;

  // The blocks before the window and from `last` on are kept; the text before it is unchanged, the text after it
  // only moved.
  std::size_t first = first_from(blocks, prefix + 1);
  std::size_t last = first_from(blocks, old_end);
  const std::optional<std::size_t> start = window_start(old, text, first, prefix);
  const std::optional<WindowEnd> end = start ? window_end(old, text, last, moved, old_end) : std::nullopt;
  if (!end) return std::nullopt;

  // The window's model is made in the memory of the last one: a paragraph of tens of thousands of spans, read again
  // on every keystroke, would otherwise fill freshly mapped pages each time.
  // Its memory grows at once to the size of the blocks it replaces, which most readings come close to.
  const std::size_t old_window_end = last < blocks.size() ? blocks[last].start : old_size;
  thread_local Document part;
  part.spans.reserve(first_from(old.spans, old_window_end) - first_from(old.spans, *start));
  part.prose.reserve(first_from(old.prose, old_window_end) - first_from(old.prose, *start));
  // Its references reach the labels the old text defined: those of the text after the edit, unless the window's
  // own definitions changed them.
  if (!read_window(text, *start, *end, old.labels, part)) return std::nullopt;

  const std::size_t definitions_from = first_from(old.definitions, *start);
  const std::size_t definitions_to = first_from(old.definitions, old_window_end);
  const bool definitions_kept = same_labels(
      std::span(old.definitions).subspan(definitions_from, definitions_to - definitions_from), part.definitions);
  splice(old.definitions, definitions_from, definitions_to, part.definitions, *start, moved);
  splice(old.spans, first_from(old.spans, *start), first_from(old.spans, old_window_end), part.spans, *start, moved);
  splice(old.prose, first_from(old.prose, *start), first_from(old.prose, old_window_end), part.prose, *start, moved);
  splice(old.lookups, first_from(old.lookups, *start), first_from(old.lookups, old_window_end), part.lookups, *start,
         moved);
  splice(old.blocks, first, last, part.blocks, *start, moved);
  splice(old.paragraph_lines, first_from(old.paragraph_lines, *start), first_from(old.paragraph_lines, old_window_end),
         part.paragraph_lines, *start, moved);
  if (parsed != nullptr) *parsed = {*start, end->end < text.size() ? line_end(text, end->end) : end->end};
  Reread read = {*start, old_window_end, end->end};
  if (!definitions_kept) {
    // A label gained or lost makes or unmakes references wherever they are: the blocks whose references asked for
    // one are read again with the labels of the new text (the window's own too, read with the old ones).
    markdown::Definitions labels = labels_of(old.definitions);
    if (labels != old.labels) {
      const std::vector<std::uint64_t> changed = changed_labels(old.labels, labels);
      old.labels = std::move(labels);
      if (!reread_label_users(old, text, changed, read)) return std::nullopt;
    }
  }
  if (reread != nullptr) *reread = read;
  return std::move(old);
}

Document reparse(Document old, std::string_view old_text, std::string_view text, Reread* reread) {
  const Edit edit = keldo_text::edit_between(old_text, text);
  return reparse(std::move(old), edit, text, reread, old_text.substr(edit.start, edit.old_end - edit.start));
}

Document reparse(Document old, const Edit& edit, std::string_view text, Reread* reread,
                 std::optional<std::string_view> removed) {
  if (std::optional<Document> document = reparse_blocks(old, edit, text, reread, nullptr, removed))
    return std::move(*document);
  if (reread != nullptr)
    *reread = {0, text.size() - (edit.end - edit.start) + (edit.old_end - edit.start), text.size()};
  return parse(text);
}

Edit Document::update_prose_view(std::string& view, std::string_view text, const Reread& reread) const {
  if (view.size() - (reread.old_end - reread.start) + (reread.end - reread.start) != text.size() ||
      reread.old_end > view.size() || reread.end > text.size() || reread.start > reread.end) {
    const std::size_t old_size = view.size();
    view = prose_view(text);
    return {0, old_size, text.size()};
  }
  // The window's prose ranges, counted from its start, the one it starts inside of too (an edit of a paragraph's
  // text is the whole window), each cut at the window's start.
  Document window;
  const std::size_t from = first_from(prose, reread.start);
  const std::size_t reaching = from > 0 && prose[from - 1].end > reread.start ? from - 1 : from;
  window.prose.assign(prose.begin() + static_cast<std::ptrdiff_t>(reaching),
                      prose.begin() + static_cast<std::ptrdiff_t>(std::max(from, first_from(prose, reread.end))));
  for (Range& range : window.prose) {
    range.start = std::max(range.start, reread.start) - reread.start;
    range.end -= reread.start;
  }
  const std::string fresh = window.prose_view(text.substr(reread.start, reread.end - reread.start));
  const std::string_view was(view.data() + reread.start, reread.old_end - reread.start);
  const std::size_t prefix = keldo_text::common_prefix(was, fresh);
  const std::size_t suffix = keldo_text::common_suffix(was, fresh, std::min(was.size(), fresh.size()) - prefix);
  view.replace(reread.start + prefix, was.size() - prefix - suffix, fresh, prefix, fresh.size() - prefix - suffix);
  return {reread.start + prefix, reread.old_end - suffix, reread.end - suffix};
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

}  // namespace document
