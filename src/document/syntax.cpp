#include "src/document/syntax.h"

#include <algorithm>
#include <ranges>
#include <span>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "lib/markdown/front_matter.h"
#include "lib/markdown/parser.h"
#include "lib/text/shared_ends.h"
#include "lib/text/text_buffer.h"
#include "lib/unicode/properties.h"
#include "lib/unicode/utf8.h"
#include "src/document/reading.h"

namespace document {

std::size_t reading::line_end(std::string_view text, std::size_t at) {
  const std::size_t end = text.find_first_of("\r\n", at);
  if (end == std::string_view::npos) return text.size();
  return end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
}

namespace {

using markdown::Node;
using markdown::NodeType;
using reading::first_from;
using reading::line_end;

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
markdown::Definitions labels_of(const MovedList<Definition>& definitions) {
  markdown::Definitions labels;
  for (const Definition& definition : definitions)
    (definition.footnote ? labels.footnotes : labels.links).insert(definition.identifier);
  return labels;
}

// Whether definitions [from, to) of `one` and those of `other` define the same labels in the same order.
bool same_labels(const MovedList<Definition>& one, std::size_t from, std::size_t to,
                 const MovedList<Definition>& other) {
  return std::ranges::equal(std::ranges::subrange(one.begin() + static_cast<std::ptrdiff_t>(from),
                                                  one.begin() + static_cast<std::ptrdiff_t>(to)),
                            other, [](const Definition& a, const Definition& b) {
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

// Whether block `i` of `document` begins with "[" on the line right after a link reference definition that is the
// block before it, both `moved` bytes later in `text`. A paragraph open there holds only definitions, which take
// nothing of the lines after them (a title on the next line cannot begin with "["): what follows reads as if the
// text began at block `i`, as in a run of definitions on lines of their own.
bool follows_definition(const Document& document, std::string_view text, std::size_t i, std::size_t moved) {
  if (i == 0 || i >= document.blocks.size()) return false;
  const Range previous = document.blocks[i - 1];
  const std::size_t at = document.blocks.start(i) + moved;
  if (at >= text.size() || text[at] != '[' || line_end(text, previous.end + moved) != at) return false;
  const std::size_t d = first_from(document.definitions, previous.start);
  if (d >= document.definitions.size()) return false;
  const Definition definition = document.definitions[d];
  return !definition.footnote && definition.start == previous.start && definition.end == previous.end;
}

// Moves `first`, past the last block that must be read (0 when there is none before it), back to the first block
// of a reading: one that starts afresh, so that the text before it reads as before, or that follows a definition
// and begins before `edit` (which then leaves the definition as it was), or the first block. Answers where the
// reading starts; nothing when no such block is near, or where the reading would start at front matter.
std::optional<std::size_t> window_start(const Document& document, std::string_view text, std::size_t& first,
                                        std::size_t edit) {
  const MovedList<Range>& blocks = document.blocks;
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
  const MovedList<Range>& blocks = document.blocks;
  for (std::size_t tried = 0; last < blocks.size(); ++last) {
    if (starts_afresh(text, blocks[last].start + moved)) return WindowEnd{blocks[last].start + moved, false};
    if (last > 0 && blocks[last - 1].start >= edit_end && follows_definition(document, text, last, moved))
      return WindowEnd{blocks[last].start + moved, true};
    if (++tried == MAX_BLOCKS_TRIED) return std::nullopt;
  }
  return WindowEnd{text.size(), false};
}

// How a window was read: its blocks are the whole text's; a fence or raw HTML block left open in it ran on past its
// end, which is no end of a block; or its blocks read otherwise.
enum class WindowReading : uint8_t { Read, RanOn, Failed };

// Makes `part` the model of the blocks of `text` from `start` to `end`, as offsets from `start`, their references
// reaching the labels of `outside` too. It is read with the first line after it: its blocks are the whole text's
// only when that line starts a block of its own, outside any fence left open, and where the window ends after a
// definition, when the reading shows it there too.
WindowReading read_window(std::string_view text, std::size_t start, const WindowEnd& window_end,
                          const markdown::Definitions& outside, Document& part) {
  const std::size_t end = window_end.end;
  const std::string_view window = text.substr(start, (end < text.size() ? line_end(text, end) : end) - start);
  std::vector<markdown::LabelLookup> lookups;
  markdown::Options options;
  options.front_matter = false;
  options.outside = &outside;
  options.lookups = &lookups;
  options.paragraph_lines = &part.paragraph_lines.cleared();
  const Node root = markdown::parse(window, options);
  const std::span<const Node> blocks = root.children;
  if (end < text.size() && (blocks.empty() || blocks.back().start != end - start)) {
    // A block that takes in every line until its closing one (a fence, raw HTML of the first five kinds) is the only
    // one that a line starting afresh does not end.
    const bool ran_on = !blocks.empty() && blocks.back().end > end - start &&
                        (blocks.back().type == NodeType::Code || blocks.back().type == NodeType::Html);
    return ran_on ? WindowReading::RanOn : WindowReading::Failed;
  }
  if (window_end.after_definition && (blocks.size() < 2 || blocks[blocks.size() - 2].type != NodeType::Definition ||
                                      line_end(window, blocks[blocks.size() - 2].end) != end - start))
    return WindowReading::Failed;
  model_into(root, window, std::move(lookups), part);
  if (end < text.size()) {
    part.spans.truncate(first_from(part.spans, end - start));
    part.prose.truncate(first_from(part.prose, end - start));
    part.definitions.truncate(first_from(part.definitions, end - start));
    part.lookups.truncate(first_from(part.lookups, end - start));
    part.paragraph_lines.truncate(first_from(part.paragraph_lines, end - start));
    part.blocks.truncate(part.blocks.size() - 1);
  }
  return WindowReading::Read;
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
void replace_windows(MovedList<T> Document::*field, Document& document, std::span<const Window> windows,
                     std::span<const Document> parts) {
  MovedList<T>& items = document.*field;
  std::vector<T> out;
  out.reserve(items.size());
  const auto keep = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) out.push_back(items[i]);
  };
  std::size_t kept = 0;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    keep(kept, first_from(items, windows[i].start));
    for (T item : parts[i].*field) {
      item.start += windows[i].start;
      item.end += windows[i].start;
      out.push_back(item);
    }
    kept = first_from(items, windows[i].end.end);
  }
  keep(kept, items.size());
  items = std::move(out);
}

// Reads again the blocks of `document` whose references asked for one of the `changed` labels, with the labels
// it now defines, and widens `reread` to take them in. False where no window around one of them can be read alone.
bool reread_label_users(Document& document, std::string_view text, std::span<const std::uint64_t> changed,
                        Reread& reread) {
  const MovedList<Range>& blocks = document.blocks;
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
    if (read_window(text, window.start, window.end, document.labels, part) != WindowReading::Read ||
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
  document.reread_parts.assign(1, reread);
  for (const Window& window : windows) {
    document.reread_parts.push_back({window.start, window.end.end, window.end.end});
    if (window.start < reread.start) reread.start = window.start;
    if (window.end.end > reread.end) {
      reread.old_end += window.end.end - reread.end;
      reread.end = window.end.end;
    }
  }
  return true;
}

// The model of the last stretch of blocks read again on this thread, whose memory the next reading takes: a
// paragraph of tens of thousands of spans, read again on every keystroke, would otherwise fill freshly mapped
// pages each time.
Document& window_model() {
  thread_local Document part;
  return part;
}

}  // namespace

void free_reading_memory() {
  window_model() = {};
  markdown::free_spare_memory();
}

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
  options.paragraph_lines = &document.paragraph_lines.cleared();
  const Node root = markdown::parse(text, options);
  model_into(root, text, std::move(lookups), document);
  return document;
}

std::optional<Document> reparse_blocks(Document& old, const Edit& edit, std::string_view text, Reread* reread,
                                       Range* parsed, std::optional<std::string_view> removed) {
  const std::size_t prefix = edit.start;
  if (parsed != nullptr) *parsed = {};
  old.reread_parts.clear();
  if (edit.changes_nothing()) {
    if (reread != nullptr) *reread = {};
    return std::move(old);
  }
  // Only a plain edit keeps the stretch known to be plain, which every other reading may change.
  const Range plain = std::exchange(old.plain_stretch, {});
  const std::size_t old_size = text.size() - (edit.end - edit.start) + (edit.old_end - edit.start);  // before it
  // Front matter reaches down to its first closing fence, which an edit anywhere below may add or remove: the
  // blocks are read in part only when that fence and its line break lie before the edit.
  if (opens_front_matter(text)) {
    const std::optional<markdown::FrontMatter> front = markdown::scan_front_matter(text.substr(0, prefix));
    if (!front || front->next == front->end || front->next > prefix) return std::nullopt;
  }
  // An insertion took nothing away.
  if (!removed && edit.old_end == edit.start) removed = std::string_view();
  if (reading::move_in_raw_html(old, edit, removed, text, reread, parsed)) return std::move(old);
  if (removed && reading::move_with_plain_edit(old, edit, *removed, text, plain, reread, parsed)) return std::move(old);
  if (reading::reread_paragraph(old, edit, text, reread, parsed)) return std::move(old);
  const std::size_t old_end = edit.old_end;
  const std::size_t moved = text.size() - old_size;  // wraps when the text shrank
  const MovedList<Range>& blocks = old.blocks;

  // The blocks before the window and from `last` on are kept; the text before it is unchanged, the text after it
  // only moved.
  std::size_t first = first_from(blocks, prefix + 1);
  std::size_t last = first_from(blocks, old_end);
  const std::optional<std::size_t> start = window_start(old, text, first, prefix);
  std::optional<WindowEnd> end = start ? window_end(old, text, last, moved, old_end) : std::nullopt;
  if (!end) return std::nullopt;

  // The window's model is made in the memory of the last one, which grows at once to the size of the blocks it
  // replaces, which most readings come close to.
  Document& part = window_model();
  std::size_t old_window_end = 0;
  while (true) {
    old_window_end = last < blocks.size() ? blocks.start(last) : old_size;
    part.spans.reserve(first_from(old.spans, old_window_end) - first_from(old.spans, *start));
    part.prose.reserve(first_from(old.prose, old_window_end) - first_from(old.prose, *start));
    // Its references reach the labels the old text defined: those of the text after the edit, unless the window's
    // own definitions changed them.
    const WindowReading reading = read_window(text, *start, *end, old.labels, part);
    if (reading == WindowReading::Read) break;
    if (reading == WindowReading::Failed || end->end == text.size()) return std::nullopt;
    // A fence or raw HTML block the edit left open, or whose closing line it took away, runs on to a closing line
    // further down, or to the text's end: the window grows to twice its length, and again, until that line lies in
    // it, so that what is read stays within twice what changed.
    const std::size_t reach = end->end + std::max<std::size_t>(end->end - *start, 1);
    last = first_from(blocks, reach - moved);
    end = window_end(old, text, last, moved, old_end);
    if (!end) return std::nullopt;
  }

  const std::size_t definitions_from = first_from(old.definitions, *start);
  const std::size_t definitions_to = first_from(old.definitions, old_window_end);
  const bool definitions_kept = same_labels(old.definitions, definitions_from, definitions_to, part.definitions);
  old.definitions.splice(definitions_from, definitions_to, part.definitions, *start, moved);
  const auto splice = [&](auto& items, const auto& middle) {
    items.splice(first_from(items, *start), first_from(items, old_window_end), middle, *start, moved);
  };
  splice(old.spans, part.spans);
  splice(old.prose, part.prose);
  splice(old.lookups, part.lookups);
  old.blocks.splice(first, last, part.blocks, *start, moved);
  splice(old.paragraph_lines, part.paragraph_lines);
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

Edit Document::update_prose_view(keldo_text::TextBuffer& view, std::string_view text, const Reread& reread) const {
  // Read again in stretches apart: the one around the edit, then the others, the same length in both texts, each
  // where the view, mended around the edit, now has it.
  if (!reread_parts.empty()) {
    Reread spanned = reread_parts.front();
    for (const Reread& part : reread_parts) {
      spanned.start = std::min(spanned.start, part.start);
      if (part.end > spanned.end) {
        spanned.old_end += part.end - spanned.end;
        spanned.end = part.end;
      }
    }
    if (spanned == reread) {
      const Reread& around = reread_parts.front();
      const std::size_t grown = text.size() - view.size();  // wraps when the text shrank
      Edit changed = mend_prose_view(view, text, around);
      for (std::size_t i = 1; i < reread_parts.size(); ++i) {
        const Edit mended = mend_prose_view(view, text, reread_parts[i]);
        if (mended.changes_nothing()) continue;
        // In the old view's terms: what lies after the stretch around the edit moved with it, and what reaches into
        // that stretch is told as that stretch.
        Edit was = {mended.start, mended.end, mended.end};
        if (mended.end >= around.end) {
          was.old_end = mended.end - grown;
        } else if (mended.end > around.start) {
          was = {std::min(mended.start, around.start), around.old_end, around.end};
        }
        changed = keldo_text::covering(changed, was);
      }
      return changed;
    }
  }
  return mend_prose_view(view, text, reread);
}

Edit Document::mend_prose_view(keldo_text::TextBuffer& view, std::string_view text, const Reread& reread) const {
  if (view.size() - (reread.old_end - reread.start) + (reread.end - reread.start) != text.size() ||
      reread.old_end > view.size() || reread.end > text.size() || reread.start > reread.end) {
    const std::size_t old_size = view.size();
    view = keldo_text::TextBuffer(prose_view(text));
    return {0, old_size, text.size()};
  }
  // The window's prose ranges, counted from its start, the one it starts inside of too (an edit of a paragraph's
  // text is the whole window), each cut at the window's start.
  Document window;
  const std::size_t from = first_from(prose, reread.start);
  const std::size_t reaching = from > 0 && prose.end(from - 1) > reread.start ? from - 1 : from;
  const std::size_t until = first_from(prose, reread.end);
  for (std::size_t i = reaching; i < until; ++i) {
    const Range range = prose[i];
    window.prose.push_back({std::max(range.start, reread.start) - reread.start, range.end - reread.start});
  }
  const std::string fresh = window.prose_view(text.substr(reread.start, reread.end - reread.start));
  const std::string_view was = view.view().substr(reread.start, reread.old_end - reread.start);
  const std::size_t prefix = keldo_text::common_prefix(was, fresh);
  const std::size_t suffix = keldo_text::common_suffix(was, fresh, std::min(was.size(), fresh.size()) - prefix);
  view.replace(reread.start + prefix, was.size() - prefix - suffix,
               std::string_view(fresh).substr(prefix, fresh.size() - prefix - suffix));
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
