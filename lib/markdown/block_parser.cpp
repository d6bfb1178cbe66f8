#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "lib/markdown/arena.h"
#include "lib/markdown/chars.h"
#include "lib/markdown/definitions.h"
#include "lib/markdown/front_matter.h"
#include "lib/markdown/inlines.h"
#include "lib/markdown/labels.h"
#include "lib/markdown/parser.h"
#include "lib/markdown/scanners.h"
#include "lib/markdown/sibling_list.h"
#include "lib/markdown/tables.h"

namespace markdown {
namespace {

constexpr std::size_t TAB_STOP = 4;
constexpr std::size_t CODE_INDENT = 4;

// One line of inline content: its bytes in the source (indentation left out) and the line ending after it.
struct Line {
  std::size_t start, end;
  std::size_t ending = 0, ending_length = 0;
};

struct BlockData {
  // Code: the info string after the opening fence.
  std::string info;
  // Code, Html, front matter: the lines, each followed by "\n".
  std::string literal;
  // Table.
  std::vector<Align> align;
  // Definition and FootnoteDefinition.
  std::string label;
  LinkTarget target;
};

struct Block {
  explicit Block(NodeType type) : type(type) {}
  // The fields are ordered by size, so that the many blocks of a long text take little memory.
  NodeType type;
  bool open = true;
  bool last_line_blank = false;
  // List and ListItem.
  bool ordered = false;
  char marker = 0;  // bullet character, or the delimiter after the number
  bool spread = false;
  std::optional<bool> checked;
  // The marker's indentation (under 4 columns) and its width with the spaces after it (under 16 columns).
  uint8_t marker_offset = 0, padding = 0;
  // Heading.
  uint8_t depth = 0;
  // Code; the fence's indentation is under 4 columns.
  bool fenced = false;
  char fence_char = 0;
  uint8_t fence_offset = 0;
  // Html.
  uint8_t html_kind = 0;
  bool runs_to_end = false;  // left open at the end of the text
  // List.
  uint32_t start_number = 1;
  int parent = NONE;
  // The children, a list linked through their siblings: blocks are added, removed and inserted without moving
  // the others, and no block holds memory of its own for them.
  int first = NONE, last = NONE;
  int prev = NONE, next = NONE;
  int child_count = 0;
  std::size_t start = 0, end = 0;
  std::size_t start_line = 0;
  // Code.
  std::size_t fence_length = 0;
  // Paragraph, Heading, TableCell: lines [first_line, first_line + line_count) of the parser's `lines_`.
  std::size_t first_line = 0, line_count = 0;
  // The fields of the less common blocks: their index in the parser's `block_data_`, made on first write. A
  // block holds no memory of its own, so the many blocks are freed at once.
  int extra = NONE;
};

struct ListMarker {
  bool ordered;
  char marker;
  uint32_t start_number;
  std::size_t width;
};

class BlockParser {
 public:
  BlockParser(std::string_view text, const Options& options)
      : text_(text),
        options_(options),
        arena_owner_(new Arena(text.size())),
        arena_(*arena_owner_),
        inlines_(definitions_, options.gfm, options.lookups) {
    definitions_.outside = options.outside;
    // Most lines make a block (a table row one per cell); room for a quarter more spares most texts a move of
    // every block while the list grows.
    std::size_t lines = 1;
    // Counted by memchr, which reads many bytes an instruction: a byte loop is not vectorised at -O2, and a
    // paragraph read again at each key may be a megabyte long.
    const char* const end = text.data() + text.size();
    for (const char* at = text.data(); at != end; ++at, ++lines) {
      at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
      if (at == nullptr) break;
    }
    blocks_.reserve(lines + lines / 4 + 16);
    lines_.reserve(lines);
    // Code blocks, definitions and tables, the blocks with rarer fields, take a line in eight of a common text.
    block_data_.reserve(lines / 8 + 16);
    blocks_.push_back(Block(NodeType::Root));
    blocks_[0].end = text.size();
  }
  Node parse();

 private:
  // The fields of the less common blocks (see `Block::extra`).
  BlockData& data(int block) {
    int& extra = blocks_[block].extra;
    if (extra == NONE) {
      extra = static_cast<int>(block_data_.size());
      block_data_.emplace_back();
    }
    return block_data_[static_cast<std::size_t>(extra)];
  }

  // Lines.
  void process_line();
  char peek(std::size_t at) const { return at < line_end_ ? text_[at] : '\n'; }
  void find_first_nonspace();
  void advance_offset(std::size_t count, bool columns);
  std::size_t trimmed_line_end() const;
  // The first `c` at or after `pos` (the text's size when there is none), remembered in `next` so that each byte
  // is searched once even where the other line ending is the common one.
  std::size_t next_of(char c, std::size_t& next, std::size_t pos) const {
    if (next < pos || next == NOT_SEARCHED) {
      const void* found = std::memchr(text_.data() + pos, c, text_.size() - pos);
      next = found ? static_cast<std::size_t>(static_cast<const char*>(found) - text_.data()) : text_.size();
    }
    return next;
  }

  // Steps of a line.
  bool continues(int block, bool& line_done);
  // Whether the line goes on with a block whose content is indented by `width` columns: it is indented that
  // far, or it is blank and `blank_continues`.
  bool continues_indented(std::size_t width, bool blank_continues);
  bool open_new_block(int& container, bool& line_consumed, bool maybe_lazy);
  void add_text(int container, bool line_consumed, int last_matched);

  // Blocks.
  int add_child(int parent, NodeType type, std::size_t start);
  int finalize(int block);
  void touch(int block, std::size_t end);
  void remove_child(int parent, int child);
  void insert_before(int anchor, int block);
  void append_child(int parent, int child);
  void add_line(int block, Line line);
  void add_paragraph_line(int block);
  void add_literal_line(int block);
  bool ends_with_blank_line(int block);
  void finalize_paragraph(int block);
  void finalize_list(int block);
  void take_task_box(int paragraph);
  void extract_definitions(int paragraph);
  // The block's inline content, valid until the next call.
  const InlineContent& content_of(const Block& block, std::vector<std::size_t>* line_starts = nullptr);

  // Starts of blocks.
  bool try_atx_heading(int& container);
  bool try_fence(int& container);
  bool try_setext_underline(int container);
  bool try_thematic_break(int& container);
  bool try_footnote_definition(int& container);
  std::optional<ListMarker> list_marker(bool interrupts_paragraph) const;
  bool try_list_item(int& container);
  bool try_table(int& container);
  void add_table_row(int table, std::size_t from);

  Node build();

  std::string_view text_;
  Options options_;
  // The tree's memory, handed to its root when it is built.
  ArenaOwner arena_owner_;
  Arena& arena_;
  std::string_view source_;  // the arena's copy of the text, once the tree is built
  std::vector<Block> blocks_;
  std::vector<BlockData> block_data_;
  // The lines of every paragraph, heading and table cell, each block's lines one after the other.
  std::vector<Line> lines_;
  Definitions definitions_;
  int tip_ = 0;
  InlineContent content_;
  InlineParsing inlines_;
  RowSplitter row_splitter_;
  std::vector<int8_t> tail_blank_;  // per closed list or item: whether its last descendants end with a blank line
  std::vector<int> chain_;
  std::vector<std::size_t> line_starts_;  // where each line of a paragraph read for definitions starts

  std::size_t line_number_ = 0;
  // The next line feed and carriage return found.
  static constexpr std::size_t NOT_SEARCHED = std::string_view::npos;
  std::size_t next_line_feed_ = NOT_SEARCHED, next_carriage_return_ = NOT_SEARCHED;
  std::size_t line_start_ = 0, line_end_ = 0, ending_length_ = 0;
  std::size_t offset_ = 0, column_ = 0;
  std::size_t first_nonspace_ = 0, first_nonspace_column_ = 0, indent_ = 0;
  bool blank_ = false;
  bool partially_consumed_tab_ = false;
  // Where a thematic break of `spoiled_break_char_` was last found impossible on line `spoiled_break_line_`.
  char spoiled_break_char_ = 0;
  std::size_t spoiled_break_at_ = 0, spoiled_break_line_ = 0;
};

Node BlockParser::parse() {
  std::size_t pos = 0;
  std::optional<FrontMatter> front = options_.front_matter ? scan_front_matter(text_) : std::nullopt;
  if (front) {
    int block = add_child(0, front->type, 0);
    data(block).literal = std::move(front->value);
    blocks_[block].end = front->end;
    blocks_[block].open = false;
    pos = front->next;
  }
  while (pos < text_.size()) {
    line_start_ = pos;
    line_end_ = pos;
    line_end_ = std::min(next_of('\n', next_line_feed_, pos), next_of('\r', next_carriage_return_, pos));
    ending_length_ = 0;
    if (line_end_ < text_.size())
      ending_length_ =
          (text_[line_end_] == '\r' && line_end_ + 1 < text_.size() && text_[line_end_ + 1] == '\n') ? 2 : 1;
    offset_ = line_start_;
    column_ = 0;
    partially_consumed_tab_ = false;
    process_line();
    ++line_number_;
    pos = line_end_ + ending_length_;
  }
  // A fenced code block or a raw HTML block left open runs to the end of the text, its last line ending
  // included: its last line is content, never a closing fence.
  for (int b = tip_; b != NONE; b = blocks_[b].parent) {
    const Block& block = blocks_[b];
    if ((block.type == NodeType::Code && block.fenced) || (block.type == NodeType::Html && block.html_kind <= 5)) {
      touch(b, text_.size());
      blocks_[b].runs_to_end = true;
    }
  }
  while (tip_ != NONE) tip_ = finalize(tip_);
  return build();
}

void BlockParser::find_first_nonspace() {
  // Each container open on the line asks again from where the one before it stopped. While the offset has not
  // reached the last answer, only white space lies between, and the answer's column does not depend on where
  // the reading began (a tab reaches the same stop from any column inside it): the indentation of a list nested
  // n deep is read once, not n times. An answer of an earlier line lies before the offset, and is read afresh.
  if (first_nonspace_ <= offset_) {
    first_nonspace_ = offset_;
    first_nonspace_column_ = column_;
  }
  while (first_nonspace_ < line_end_) {
    char c = text_[first_nonspace_];
    if (c == ' ') {
      ++first_nonspace_column_;
    } else if (c == '\t') {
      first_nonspace_column_ += TAB_STOP - first_nonspace_column_ % TAB_STOP;
    } else {
      break;
    }
    ++first_nonspace_;
  }
  indent_ = first_nonspace_column_ - column_;
  blank_ = first_nonspace_ >= line_end_;
}

void BlockParser::advance_offset(std::size_t count, bool columns) {
  while (count > 0 && offset_ < line_end_) {
    if (text_[offset_] == '\t') {
      std::size_t to_tab = TAB_STOP - column_ % TAB_STOP;
      if (columns) {
        partially_consumed_tab_ = to_tab > count;
        std::size_t step = std::min(count, to_tab);
        column_ += step;
        if (!partially_consumed_tab_) ++offset_;
        count -= step;
      } else {
        partially_consumed_tab_ = false;
        column_ += to_tab;
        ++offset_;
        --count;
      }
    } else {
      partially_consumed_tab_ = false;
      ++offset_;
      ++column_;
      --count;
    }
  }
}

std::size_t BlockParser::trimmed_line_end() const {
  std::size_t end = line_end_;
  while (end > line_start_ && is_space_or_tab(text_[end - 1])) --end;
  return end;
}

void BlockParser::process_line() {
  int container = 0;
  bool line_done = false;
  while (true) {
    const Block& parent = blocks_[container];
    if (parent.last == NONE || !blocks_[parent.last].open) break;
    int child = parent.last;
    find_first_nonspace();
    if (!continues(child, line_done)) break;
    if (line_done) return;
    container = child;
  }
  int last_matched = container;
  bool maybe_lazy = blocks_[tip_].type == NodeType::Paragraph;
  bool line_consumed = false;
  while (blocks_[container].type != NodeType::Code && blocks_[container].type != NodeType::Html) {
    find_first_nonspace();
    if (!open_new_block(container, line_consumed, maybe_lazy)) break;
    NodeType type = blocks_[container].type;
    if (line_consumed || type == NodeType::Code || type == NodeType::Html) break;
    maybe_lazy = false;
  }
  add_text(container, line_consumed, last_matched);
}

bool BlockParser::continues(int block, bool& line_done) {
  Block& b = blocks_[block];
  bool indented = indent_ >= CODE_INDENT;
  switch (b.type) {
    case NodeType::Blockquote:
      if (indented || peek(first_nonspace_) != '>') return false;
      advance_offset(indent_ + 1, true);
      if (is_space_or_tab(peek(offset_))) advance_offset(1, true);
      touch(block, line_end_);
      return true;
    case NodeType::ListItem:
      // A blank line right after an empty item's marker ends the item.
      return continues_indented(b.marker_offset + b.padding, b.first != NONE);
    case NodeType::FootnoteDefinition:
      return continues_indented(CODE_INDENT, true);
    case NodeType::Code:
      if (b.fenced) {
        if (!indented && peek(first_nonspace_) == b.fence_char) {
          std::size_t p = first_nonspace_;
          while (p < line_end_ && text_[p] == b.fence_char) ++p;
          std::size_t rest = p;
          while (rest < line_end_ && is_space_or_tab(text_[rest])) ++rest;
          if (p - first_nonspace_ >= b.fence_length && rest == line_end_) {
            touch(block, line_end_);
            tip_ = finalize(block);
            line_done = true;
            return true;
          }
        }
        for (std::size_t i = b.fence_offset; i > 0 && is_space_or_tab(peek(offset_)); --i) advance_offset(1, true);
        return true;
      }
      // A white-space line indented as far as the code is part of its extent, though not of its value.
      if (blank_ && indent_ >= CODE_INDENT) touch(block, line_end_);
      return continues_indented(CODE_INDENT, true);
    case NodeType::List:
      return true;  // its items decide
    case NodeType::Html:
      return b.html_kind <= 5 || !blank_;
    case NodeType::Paragraph:
    case NodeType::Table:
      return !blank_;
    default:
      return false;
  }
}

bool BlockParser::continues_indented(std::size_t width, bool blank_continues) {
  if (indent_ >= width) {
    advance_offset(width, true);
    return true;
  }
  if (blank_ && blank_continues) {
    advance_offset(first_nonspace_ - offset_, false);
    return true;
  }
  return false;
}

bool BlockParser::open_new_block(int& container, bool& line_consumed, bool maybe_lazy) {
  bool indented = indent_ >= CODE_INDENT;
  char c = peek(first_nonspace_);
  NodeType type = blocks_[container].type;
  if (!indented && c == '>') {
    std::size_t start = first_nonspace_;
    advance_offset(first_nonspace_ + 1 - offset_, false);
    if (is_space_or_tab(peek(offset_))) advance_offset(1, true);
    container = add_child(container, NodeType::Blockquote, start);
    touch(container, line_end_);
    return true;
  }
  if (!indented && c == '#' && try_atx_heading(container)) return line_consumed = true;
  if (!indented && (c == '`' || c == '~') && try_fence(container)) return line_consumed = true;
  if (!indented && c == '<') {
    std::string_view rest = text_.substr(first_nonspace_, line_end_ - first_nonspace_);
    if (int kind = html_block_start(rest, type != NodeType::Paragraph)) {
      container = add_child(container, NodeType::Html, offset_);
      blocks_[container].html_kind = static_cast<uint8_t>(kind);
      return true;
    }
  }
  if (!indented && type == NodeType::Paragraph && (c == '=' || c == '-') && try_setext_underline(container))
    return line_consumed = true;
  if (!indented && (c == '*' || c == '-' || c == '_') && try_thematic_break(container)) return line_consumed = true;
  if (options_.gfm && !indented && c == '[' && try_footnote_definition(container)) return true;
  if (indent_ < CODE_INDENT && try_list_item(container)) return true;
  if (indented && !maybe_lazy && !blank_ && type != NodeType::Table) {
    // A tab that the container's marker took in part belongs to the container.
    std::size_t start = partially_consumed_tab_ ? offset_ + 1 : offset_;
    advance_offset(CODE_INDENT, true);
    container = add_child(container, NodeType::Code, start);
    return true;
  }
  if (options_.gfm && !indented && type == NodeType::Paragraph && try_table(container)) return line_consumed = true;
  return false;
}

void BlockParser::add_text(int container, bool line_consumed, int last_matched) {
  find_first_nonspace();
  if (blank_ && blocks_[container].last != NONE) blocks_[blocks_[container].last].last_line_blank = true;
  const Block& c = blocks_[container];
  bool last_line_blank = blank_ && c.type != NodeType::Blockquote && c.type != NodeType::Heading &&
                         c.type != NodeType::ThematicBreak && !(c.type == NodeType::Code && c.fenced) &&
                         !(c.type == NodeType::ListItem && c.first == NONE && c.start_line == line_number_);
  blocks_[container].last_line_blank = last_line_blank;
  for (int b = blocks_[container].parent; b != NONE; b = blocks_[b].parent) blocks_[b].last_line_blank = false;
  bool lazy = tip_ != last_matched && container == last_matched && !blank_ && !line_consumed &&
              blocks_[tip_].type == NodeType::Paragraph;
  if (lazy) {
    add_paragraph_line(tip_);
    return;
  }
  while (tip_ != last_matched && tip_ != NONE) tip_ = finalize(tip_);
  NodeType type = blocks_[container].type;
  if (line_consumed) {
  } else if (type == NodeType::Code) {
    add_literal_line(container);
  } else if (type == NodeType::Html) {
    add_literal_line(container);
    int kind = blocks_[container].html_kind;
    std::string_view rest = text_.substr(first_nonspace_, line_end_ - first_nonspace_);
    if (kind <= 5 && html_block_ends(rest, kind)) {
      tip_ = finalize(container);
      return;
    }
  } else if (blank_) {
  } else if (type == NodeType::Paragraph) {
    add_paragraph_line(container);
  } else if (type == NodeType::Table) {
    add_table_row(container, first_nonspace_);
  } else {
    container = add_child(container, NodeType::Paragraph, first_nonspace_);
    add_paragraph_line(container);
  }
  tip_ = container;
}

int BlockParser::add_child(int parent, NodeType type, std::size_t start) {
  auto can_contain = [](NodeType p, NodeType child) {
    switch (p) {
      case NodeType::Root:
      case NodeType::Blockquote:
      case NodeType::ListItem:
      case NodeType::FootnoteDefinition:
        return child != NodeType::ListItem;
      case NodeType::List:
        return child == NodeType::ListItem;
      case NodeType::Table:
        return child == NodeType::TableRow;
      default:
        return false;
    }
  };
  while (!can_contain(blocks_[parent].type, type)) parent = finalize(parent);
  Block& b = blocks_.emplace_back(type);
  b.parent = parent;
  b.start = b.end = start;
  b.start_line = line_number_;
  int index = static_cast<int>(blocks_.size() - 1);
  append_child(parent, index);
  touch(parent, start);
  return index;
}

void BlockParser::touch(int block, std::size_t end) {
  // Containers take the ends of their children once parsing is done (see `build`): raising every ancestor here
  // would cost the nesting depth on every line.
  blocks_[block].end = std::max(blocks_[block].end, end);
}

void BlockParser::append_child(int parent, int child) {
  markdown::append_child(blocks_, parent, child);
  ++blocks_[parent].child_count;
}

void BlockParser::remove_child(int parent, int child) {
  if (blocks_[child].prev == NONE && blocks_[parent].first != child) return;  // not among the children
  // A removed block keeps its parent, which still takes its end (see `build`).
  unlink_child(blocks_, parent, child);
  --blocks_[parent].child_count;
}

void BlockParser::insert_before(int anchor, int block) {
  int parent = blocks_[anchor].parent;
  Block& a = blocks_[anchor];
  Block& b = blocks_[block];
  b.parent = parent;
  b.next = anchor;
  b.prev = a.prev;
  if (a.prev != NONE)
    blocks_[a.prev].next = block;
  else
    blocks_[parent].first = block;
  a.prev = block;
  ++blocks_[parent].child_count;
}

void BlockParser::add_line(int block, Line line) {
  Block& b = blocks_[block];
  // A block's lines stay together at the end of the list while it grows; one whose lines another block's
  // followed moves them to the end first.
  if (b.line_count == 0) {
    b.first_line = lines_.size();
  } else if (b.first_line + b.line_count != lines_.size()) {
    std::size_t first = lines_.size();
    for (std::size_t i = 0; i < b.line_count; ++i) lines_.push_back(lines_[b.first_line + i]);
    b.first_line = first;
  }
  lines_.push_back(line);
  ++b.line_count;
}

void BlockParser::add_paragraph_line(int block) {
  if (blocks_[block].line_count == 0)
    blocks_[block].start = first_nonspace_;  // its first lines may have become definitions
  add_line(block, {first_nonspace_, line_end_, line_end_, ending_length_});
  touch(block, line_end_);
}

void BlockParser::add_literal_line(int block) {
  Block& b = blocks_[block];
  if (partially_consumed_tab_) {
    ++offset_;
    data(block).literal.append(TAB_STOP - column_ % TAB_STOP, ' ');
  }
  std::string& literal = data(block).literal;
  append_literal(literal, text_.substr(offset_, line_end_ - offset_));
  literal += '\n';
  if ((b.type == NodeType::Code && b.fenced) || !blank_) touch(block, line_end_);
}

int BlockParser::finalize(int block) {
  Block& b = blocks_[block];
  int parent = b.parent;
  if (!b.open) return parent;
  b.open = false;
  switch (b.type) {
    case NodeType::Paragraph:
      finalize_paragraph(block);
      break;
    case NodeType::List:
      finalize_list(block);
      break;
    case NodeType::Code:
      if (!b.fenced) {
        // Blank lines at the end of an indented block are not part of it.
        std::string& literal = data(block).literal;
        std::size_t keep = literal.size();
        while (keep > 0) {
          std::size_t previous = keep >= 2 ? literal.rfind('\n', keep - 2) : std::string::npos;
          std::size_t line_start = previous == std::string::npos ? 0 : previous + 1;
          std::string_view line(literal.data() + line_start, keep - 1 - line_start);
          if (line.find_first_not_of(" \t") != std::string_view::npos) break;
          keep = line_start;
        }
        literal.resize(keep);
      }
      break;
    default:
      break;
  }
  return parent;
}

bool BlockParser::ends_with_blank_line(int block) {
  // Follows the last children of lists and items. What lies below a closed block no longer changes, so the
  // answer below each closed block on the way is remembered: nested lists are then checked in linear time.
  if (tail_blank_.size() < blocks_.size()) tail_blank_.resize(blocks_.size(), -1);
  chain_.clear();
  bool result = false;
  for (int b = block;;) {
    const Block& x = blocks_[b];
    if (x.last_line_blank) {
      result = true;
      break;
    }
    if (tail_blank_[b] >= 0) {
      result = tail_blank_[b] == 1;
      break;
    }
    if ((x.type != NodeType::List && x.type != NodeType::ListItem) || x.last == NONE) break;
    chain_.push_back(b);
    b = x.last;
  }
  for (int b : chain_)
    if (!blocks_[b].open) tail_blank_[b] = result ? 1 : 0;
  return result;
}

void BlockParser::finalize_list(int block) {
  for (int i = blocks_[block].first; i != NONE; i = blocks_[i].next) {
    Block& item = blocks_[i];
    bool has_next = item.next != NONE;
    if (item.last_line_blank && has_next) blocks_[block].spread = true;
    for (int j = item.first; j != NONE; j = blocks_[j].next) {
      if (!ends_with_blank_line(j)) continue;
      if (blocks_[j].next != NONE)
        item.spread = true;
      else if (has_next)
        blocks_[block].spread = true;
    }
  }
}

void BlockParser::finalize_paragraph(int block) {
  if (options_.gfm) take_task_box(block);
  extract_definitions(block);
  if (blocks_[block].line_count == 0) remove_child(blocks_[block].parent, block);
}

void BlockParser::take_task_box(int paragraph) {
  Block& p = blocks_[paragraph];
  if (p.parent == NONE || p.line_count == 0) return;
  Block& item = blocks_[p.parent];
  if (item.type != NodeType::ListItem || item.first != paragraph) return;
  Line& line = lines_[p.first_line];
  std::string_view t = text_.substr(line.start, line.end - line.start);
  if (t.size() < 5 || t[0] != '[' || t[2] != ']' || !is_space_or_tab(t[3])) return;
  if (t[1] != ' ' && t[1] != 'x' && t[1] != 'X') return;
  std::size_t rest = 3;
  while (rest < t.size() && is_space_or_tab(t[rest])) ++rest;
  if (rest == t.size()) return;
  item.checked = t[1] != ' ';
  line.start += rest;
  p.start = line.start;
}

namespace {

// Joins the `count` lines of `text` that `line_at(i)` gives into `content` as the inline parser reads them: one "\n"
// between two lines, mapped back to the text's line ending there. `line_starts`, when given, learns where each line
// starts in the joined text.
template <class LineAt>
void join_lines(InlineContent& content, std::string_view text, std::size_t count, const LineAt& line_at,
                std::vector<std::size_t>* line_starts = nullptr) {
  std::string& joined = content.lines;
  joined.clear();
  for (std::size_t i = 0; i < count; ++i) {
    const Line line = line_at(i);
    if (i > 0) {
      const Line previous = line_at(i - 1);
      content.map.add_line_ending(joined.size(), previous.ending, previous.ending_length);
      joined += '\n';
    }
    if (line_starts) line_starts->push_back(joined.size());
    content.map.add_run(joined.size(), line.start, line.end - line.start);
    joined.append(text.substr(line.start, line.end - line.start));
  }
  content.text = joined;
}

}  // namespace

const InlineContent& BlockParser::content_of(const Block& block, std::vector<std::size_t>* line_starts) {
  // One content serves every block in turn, so its text and map are allocated once, not once a block; the text
  // of one line is not copied at all.
  InlineContent& content = content_;
  content.map.clear();
  if (block.line_count <= 1) {
    const Line line = block.line_count == 0 ? Line{0, 0} : lines_[block.first_line];
    if (line_starts && block.line_count == 1) line_starts->push_back(0);
    content.map.add_run(0, line.start, line.end - line.start);
    content.text = text_.substr(line.start, line.end - line.start);
    return content;
  }
  join_lines(
      content, text_, block.line_count, [&](std::size_t i) { return lines_[block.first_line + i]; }, line_starts);
  return content;
}

void BlockParser::extract_definitions(int paragraph) {
  if (blocks_[paragraph].line_count == 0 || text_[lines_[blocks_[paragraph].first_line].start] != '[') return;
  std::vector<std::size_t>& line_starts = line_starts_;
  line_starts.clear();
  const InlineContent& content = content_of(blocks_[paragraph], &line_starts);
  std::size_t pos = 0;
  while (pos < content.text.size()) {
    auto parsed = parse_definition(content.text, pos);
    if (!parsed) break;
    Block definition(NodeType::Definition);
    definition.open = false;
    definition.start = content.map.start_of(pos);
    definition.end = content.map.end_of(parsed->end);
    blocks_.push_back(definition);
    const int index = static_cast<int>(blocks_.size() - 1);
    BlockData& d = data(index);
    d.label = std::string(parsed->label);
    definitions_.links.insert(normalize_label(parsed->label));
    d.target = std::move(parsed->target);
    insert_before(paragraph, index);
    pos = parsed->next;
  }
  if (pos == 0) return;
  Block& p = blocks_[paragraph];
  std::size_t consumed = std::min(
      static_cast<std::size_t>(std::lower_bound(line_starts.begin(), line_starts.end(), pos) - line_starts.begin()),
      p.line_count);
  p.first_line += consumed;
  p.line_count -= consumed;
  if (p.line_count > 0) p.start = lines_[p.first_line].start;
}

bool BlockParser::try_atx_heading(int& container) {
  std::size_t p = first_nonspace_;
  while (p < line_end_ && text_[p] == '#') ++p;
  std::size_t level = p - first_nonspace_;
  if (level > 6 || (p < line_end_ && !is_space_or_tab(text_[p]))) return false;
  std::size_t start = p;
  while (start < line_end_ && is_space_or_tab(text_[start])) ++start;
  std::size_t end = trimmed_line_end();
  std::size_t closing = end;
  while (closing > start && text_[closing - 1] == '#') --closing;
  if (closing < end && (closing == start || is_space_or_tab(text_[closing - 1]))) {
    end = closing;
    while (end > start && is_space_or_tab(text_[end - 1])) --end;
  }
  if (end < start) end = start;
  container = add_child(container, NodeType::Heading, first_nonspace_);
  Block& h = blocks_[container];
  h.depth = static_cast<uint8_t>(level);
  if (end > start) add_line(container, {start, end});
  touch(container, line_end_);
  return true;
}

bool BlockParser::try_fence(int& container) {
  char c = text_[first_nonspace_];
  std::size_t p = first_nonspace_;
  while (p < line_end_ && text_[p] == c) ++p;
  std::size_t length = p - first_nonspace_;
  if (length < 3) return false;
  std::string_view info = text_.substr(p, line_end_ - p);
  if (c == '`' && info.find('`') != std::string_view::npos) return false;
  std::size_t start = info.find_first_not_of(" \t");
  std::size_t end = info.find_last_not_of(" \t");
  info = start == std::string_view::npos ? std::string_view() : info.substr(start, end - start + 1);
  container = add_child(container, NodeType::Code, first_nonspace_);
  Block& code = blocks_[container];
  code.fenced = true;
  code.fence_char = c;
  code.fence_length = length;
  code.fence_offset = static_cast<uint8_t>(indent_);
  data(container).info = decoded(info);
  touch(container, line_end_);
  return true;
}

bool BlockParser::try_setext_underline(int container) {
  char c = text_[first_nonspace_];
  std::size_t p = first_nonspace_;
  while (p < line_end_ && text_[p] == c) ++p;
  while (p < line_end_ && is_space_or_tab(text_[p])) ++p;
  if (p != line_end_) return false;
  extract_definitions(container);
  Block& b = blocks_[container];
  if (b.line_count == 0) return false;
  b.type = NodeType::Heading;
  b.depth = c == '=' ? 1 : 2;
  touch(container, line_end_);
  return true;
}

bool BlockParser::try_thematic_break(int& container) {
  char c = text_[first_nonspace_];
  // Nested list markers ("- - - … x") ask again at every level; the first byte that spoils the line is
  // remembered so that the line is read once.
  if (c == spoiled_break_char_ && first_nonspace_ >= line_start_ && first_nonspace_ < spoiled_break_at_ &&
      spoiled_break_at_ < line_end_ && spoiled_break_line_ == line_number_)
    return false;
  std::size_t count = 0;
  for (std::size_t p = first_nonspace_; p < line_end_; ++p) {
    if (text_[p] == c) {
      ++count;
    } else if (!is_space_or_tab(text_[p])) {
      spoiled_break_char_ = c;
      spoiled_break_at_ = p;
      spoiled_break_line_ = line_number_;
      return false;
    }
  }
  if (count < 3) return false;
  container = add_child(container, NodeType::ThematicBreak, first_nonspace_);
  touch(container, line_end_);
  return true;
}

bool BlockParser::try_footnote_definition(int& container) {
  std::size_t p = first_nonspace_ + 1;
  if (peek(p) != '^') return false;
  ++p;
  std::size_t label_start = p;
  while (p < line_end_ && p - label_start <= 999 && text_[p] != ']' && text_[p] != '[' &&
         !is_ascii_whitespace(text_[p]))
    p += (text_[p] == '\\' && p + 1 < line_end_) ? 2 : 1;
  if (p == label_start || peek(p) != ']' || peek(p + 1) != ':') return false;
  std::string_view label = text_.substr(label_start, p - label_start);
  std::size_t start = first_nonspace_;
  advance_offset(p + 2 - offset_, false);
  container = add_child(container, NodeType::FootnoteDefinition, start);
  data(container).label = std::string(label);
  definitions_.footnotes.insert(normalize_label(label));
  touch(container, p + 2);
  return true;
}

std::optional<ListMarker> BlockParser::list_marker(bool interrupts_paragraph) const {
  std::size_t p = first_nonspace_;
  char c = peek(p);
  ListMarker marker{};
  if (c == '*' || c == '+' || c == '-') {
    marker = {false, c, 1, 1};
    ++p;
  } else if (is_ascii_digit(c)) {
    uint32_t number = 0;
    std::size_t digits = 0;
    for (; p < line_end_ && is_ascii_digit(text_[p]) && digits < 10; ++p, ++digits)
      number = number * 10 + static_cast<uint32_t>(text_[p] - '0');
    if (digits > 9 || (peek(p) != '.' && peek(p) != ')')) return std::nullopt;
    marker = {true, text_[p], number, digits + 1};
    ++p;
  } else {
    return std::nullopt;
  }
  char after = peek(p);
  if (!is_space_or_tab(after) && after != '\n') return std::nullopt;
  if (interrupts_paragraph) {
    std::size_t q = p;
    while (q < line_end_ && is_space_or_tab(text_[q])) ++q;
    if (q == line_end_) return std::nullopt;
    if (marker.ordered && marker.start_number != 1) return std::nullopt;
  }
  return marker;
}

bool BlockParser::try_list_item(int& container) {
  auto marker = list_marker(blocks_[container].type == NodeType::Paragraph);
  if (!marker) return false;
  std::size_t start = first_nonspace_;
  std::size_t marker_offset = indent_;
  advance_offset(first_nonspace_ + marker->width - offset_, false);
  std::size_t saved_offset = offset_, saved_column = column_;
  bool saved_partial = partially_consumed_tab_;
  while (column_ - saved_column <= 5 && is_space_or_tab(peek(offset_))) advance_offset(1, true);
  std::size_t spaces = column_ - saved_column;
  std::size_t padding;
  if (spaces >= 5 || spaces < 1 || peek(offset_) == '\n') {
    padding = marker->width + 1;
    offset_ = saved_offset;
    column_ = saved_column;
    partially_consumed_tab_ = saved_partial;
    if (spaces > 0) advance_offset(1, true);
  } else {
    padding = marker->width + spaces;
  }
  const Block& c = blocks_[container];
  bool same_list = c.type == NodeType::List && c.ordered == marker->ordered && c.marker == marker->marker;
  if (!same_list) {
    container = add_child(container, NodeType::List, start);
    Block& list = blocks_[container];
    list.ordered = marker->ordered;
    list.marker = marker->marker;
    list.start_number = marker->start_number;
  }
  container = add_child(container, NodeType::ListItem, start);
  Block& item = blocks_[container];
  item.ordered = marker->ordered;
  item.marker = marker->marker;
  item.marker_offset = static_cast<uint8_t>(marker_offset);
  item.padding = static_cast<uint8_t>(padding);
  touch(container, line_end_);
  return true;
}

bool BlockParser::try_table(int& container) {
  Block& paragraph = blocks_[container];
  if (paragraph.line_count == 0) return false;
  auto align = parse_delimiter_row(text_.substr(first_nonspace_, line_end_ - first_nonspace_), row_splitter_);
  if (!align) return false;
  Line header = lines_[paragraph.first_line + paragraph.line_count - 1];
  std::string_view header_text = text_.substr(header.start, header.end - header.start);
  if (row_splitter_.split(header_text).size() != align->size()) return false;
  --paragraph.line_count;
  int parent = paragraph.parent;
  int old = container;
  if (blocks_[old].line_count == 0) {
    remove_child(parent, old);
    blocks_[old].open = false;
  } else {
    blocks_[old].end = lines_[blocks_[old].first_line + blocks_[old].line_count - 1].end;
    finalize(old);
  }
  int table = add_child(parent, NodeType::Table, header.start);
  data(table).align = std::move(*align);
  std::size_t saved_line_start = line_start_, saved_line_end = line_end_;
  line_start_ = header.start;
  line_end_ = header.end;
  add_table_row(table, header.start);
  line_start_ = saved_line_start;
  line_end_ = saved_line_end;
  touch(table, line_end_);
  container = table;
  return true;
}

void BlockParser::add_table_row(int table, std::size_t from) {
  std::string_view line = text_.substr(from, line_end_ - from);
  int row = add_child(table, NodeType::TableRow, from);
  for (CellRange cell : row_splitter_.split(line)) {
    Block& b = blocks_.emplace_back(NodeType::TableCell);
    b.parent = row;
    b.open = false;
    b.start = from + cell.start;
    b.end = from + cell.end;
    int index = static_cast<int>(blocks_.size() - 1);
    if (cell.content_end > cell.content_start) add_line(index, {from + cell.content_start, from + cell.content_end});
    append_child(row, index);
  }
  blocks_[row].open = false;
  touch(row, line_end_);
}

Node BlockParser::build() {
  // A child is always made after its parent, so one backward pass carries every end up to the root.
  for (std::size_t i = blocks_.size() - 1; i > 0; --i) {
    Block& parent = blocks_[blocks_[i].parent];
    parent.end = std::max(parent.end, blocks_[i].end);
  }
  // The document is copied once, for the values of the many texts written as they are to view; a NUL, which
  // a value replaces, makes every value its own.
  source_ = text_.find('\0') == std::string_view::npos ? arena_.copy(text_) : std::string_view();
  // The nodes are made in document order (each node, then its children, the first child first), the order in
  // which the arena lays them out and in which the tree is later read.
  Node root(std::move(arena_owner_));
  root.type = NodeType::Root;
  root.end = text_.size();
  std::vector<std::pair<int, Node*>> pending{{0, &root}};
  while (!pending.empty()) {
    auto [index, out] = pending.back();
    pending.pop_back();
    Block& block = blocks_[index];
    switch (block.type) {
      case NodeType::Paragraph:
        if (options_.paragraph_lines != nullptr) {
          for (std::size_t i = 0; i < block.line_count; ++i) {
            const Line& line = lines_[block.first_line + i];
            options_.paragraph_lines->push_back({line.start, line.end, i == 0});
          }
        }
        [[fallthrough]];
      case NodeType::Heading:
      case NodeType::TableCell:
        out->children = inlines_.parse(content_of(block), block.type == NodeType::TableCell, arena_, source_);
        continue;
      default:
        break;
    }
    const auto count = static_cast<std::size_t>(block.child_count);
    Node* children = count == 0 ? nullptr : arena_.node_slots(count);
    out->children = {children, count};
    const std::size_t first_pending = pending.size();
    for (int child_index = block.first; child_index != NONE; child_index = blocks_[child_index].next) {
      Block& b = blocks_[child_index];
      Node& node = *new (children++) Node(b.type, b.start, b.end);
      switch (b.type) {
        case NodeType::Heading:
          node.depth = b.depth;
          break;
        case NodeType::List:
          node.ordered = b.ordered;
          if (b.ordered) node.start_number = b.start_number;
          node.spread = b.spread;
          break;
        case NodeType::ListItem:
          node.spread = b.spread;
          node.checked = b.checked;
          break;
        case NodeType::Code: {
          std::string_view literal = data(child_index).literal;
          if (literal.ends_with('\n')) literal.remove_suffix(1);
          node.value = arena_.copy(literal);
          std::string_view info = data(child_index).info;
          if (b.fenced && !info.empty()) {
            Attributes& a = arena_.attributes();
            node.extra = &a;
            std::size_t space = info.find_first_of(" \t");
            a.lang = arena_.copy(info.substr(0, space));
            if (space != std::string_view::npos) {
              std::size_t meta = info.find_first_not_of(" \t", space);
              if (meta != std::string_view::npos) a.meta = arena_.copy(info.substr(meta));
            }
          }
          break;
        }
        case NodeType::Html:
        case NodeType::Yaml:
        case NodeType::Toml: {
          std::string_view literal = data(child_index).literal;
          // Raw HTML left open keeps the text's last line ending, which belongs to it.
          bool keeps_line_ending = b.runs_to_end && !text_.empty() && is_line_ending(text_.back());
          if (!keeps_line_ending && literal.ends_with('\n')) literal.remove_suffix(1);
          node.value = arena_.copy(literal);
          break;
        }
        case NodeType::Definition:
        case NodeType::FootnoteDefinition: {
          Attributes& a = arena_.attributes();
          node.extra = &a;
          const BlockData& d = data(child_index);
          // The label as written, with escapes and references decoded for a definition; matched by its raw form.
          a.label = arena_.copy(b.type == NodeType::Definition ? std::string_view(decoded(d.label))
                                                               : std::string_view(d.label));
          a.identifier = arena_.copy(normalize_label(d.label));
          a.url = arena_.copy(d.target.url);
          if (d.target.title) a.title = arena_.copy(*d.target.title);
          break;
        }
        case NodeType::Table: {
          Attributes& a = arena_.attributes();
          node.extra = &a;
          a.align = arena_.copy(data(child_index).align);
          break;
        }
        default:
          break;
      }
      pending.emplace_back(child_index, &node);
    }
    assert(children == out->children.data() + count);
    std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first_pending), pending.end());
  }
  return root;
}

}  // namespace

Node parse(std::string_view text, const Options& options) { return BlockParser(text, options).parse(); }

Node parse_paragraph(std::string_view text, std::span<const ContentLine> lines, const Options& options) {
  std::size_t bytes = 0;
  for (const ContentLine& line : lines) bytes += line.end - line.start + 1;
  Arena* arena = new Arena(bytes);
  Node paragraph{ArenaOwner(arena)};
  paragraph.type = NodeType::Paragraph;
  if (lines.empty()) return paragraph;
  paragraph.start = lines.front().start;
  paragraph.end = lines.back().end;
  // The content as the block parser joins it; a paragraph's line ends where its line ending begins.
  InlineContent content;
  join_lines(content, text, lines.size(), [&](std::size_t i) {
    const ContentLine& line = lines[i];
    const bool crlf = line.end + 1 < text.size() && text[line.end] == '\r' && text[line.end + 1] == '\n';
    return Line{line.start, line.end, line.end, crlf ? std::size_t{2} : std::size_t{1}};
  });
  Definitions definitions;
  definitions.outside = options.outside;
  InlineParsing inlines(definitions, options.gfm, options.lookups);
  // Values view the text as it stands, unless a NUL in the paragraph, which a value replaces, makes each its own.
  bool nul = false;
  for (const ContentLine& line : lines) nul = nul || text.substr(line.start, line.end - line.start).contains('\0');
  paragraph.children = inlines.parse(content, false, *arena, nul ? std::string_view() : text);
  return paragraph;
}

}  // namespace markdown
