#include "lib/markdown/inlines.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <string_view>

#include "lib/markdown/arena.h"
#include "lib/markdown/autolink_literals.h"
#include "lib/markdown/chars.h"
#include "lib/markdown/parser.h"
#include "lib/markdown/scanners.h"
#include "lib/markdown/sibling_list.h"

namespace markdown {
namespace {

// Code spans longer than this are never closed: remembering every run length would cost memory for nothing.
constexpr std::size_t MAX_BACKTICK_RUN = 1000;

// A string an inline parse worked out (a decoded text, a code span's content, a URL): a stretch of the parse's one
// buffer of values, so that items and targets hold no memory of their own.
struct Value {
  std::size_t start = 0;
  std::size_t length = 0;
};

// An inline node while the content is parsed: the children are a linked list so that emphasis and links can
// wrap a stretch of siblings in constant time.
struct Item {
  NodeType type = NodeType::Text;
  bool has_value = false;     // a text whose value differs from its source (escape, reference, line ending)
  bool bare_address = false;  // a link made of an address written without angle brackets
  int parent = NONE, prev = NONE, next = NONE, first = NONE, last = NONE;
  int target = NONE;      // links, images and references: their entry in `targets_`
  std::size_t start = 0;  // offsets into the content's text
  std::size_t end = 0;
  Value value;  // also the identifier of a reference

  // Every field set one by one: an item is made for each run of text, and zeroing it whole first costs more.
  Item(NodeType type, std::size_t start, std::size_t end) : type(type), start(start), end(end) {}
};

// What a link, image or reference points at; kept apart from the many small items.
struct Target {
  Value url;
  std::optional<Value> title;
  Value label;
  ReferenceType reference_type = ReferenceType::Shortcut;
};

struct Delimiter {
  int item;
  char character;
  std::size_t length;
  std::size_t original_length;
  bool can_open, can_close;
  int prev, next;
};

struct Bracket {
  int item;                 // the "[" or "![" text
  std::size_t inner_start;  // just past the "["
  bool image;
  bool active = true;
  bool bracket_after = false;
  int delimiters_below;  // the last delimiter when the bracket was met
};

// Remembers where a terminator was last found so that repeated openers without one stay linear.
struct Search {
  std::size_t searched_from = std::string_view::npos;
  std::size_t found = std::string_view::npos;

  std::size_t find(std::string_view text, std::string_view needle, std::size_t from) {
    if (searched_from != std::string_view::npos && from >= searched_from &&
        (found == std::string_view::npos || found >= from))
      return found;
    searched_from = from;
    found = text.find(needle, from);
    return found;
  }
};

// White space at the end of the content is neither text nor a line break.
std::string_view without_trailing_white_space(std::string_view text) {
  while (!text.empty() && is_space_or_tab(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

// The lists an inline parse works in, emptied for each content but kept with their capacity.
struct InlineParsing::Memory {
  std::vector<Item> items;
  std::vector<Target> targets;
  std::vector<Delimiter> delimiters;
  std::vector<Bracket> brackets;
  // By run length: its last start plus one, 0 when not seen. All 0 between contents: only the lengths listed in
  // `backtick_runs_seen` are set, and only those are reset, so a content with one code span does not clear them all.
  std::vector<std::size_t> last_backtick_run;
  std::vector<std::size_t> backtick_runs_seen;
  std::vector<std::pair<int, Node*>> nodes_to_fill;  // while the tree is built: items whose nodes wait for children
  std::vector<int> items_to_visit;                   // while bare addresses are unwrapped from a link's text
  std::string text_value;                            // a text node's value or an alternative text being made
  std::string values;                                // the values of the items and targets (see `Value`)

  // The bytes the lists hold room for.
  std::size_t capacity_bytes() const {
    return items.capacity() * sizeof(Item) + targets.capacity() * sizeof(Target) +
           delimiters.capacity() * sizeof(Delimiter) + brackets.capacity() * sizeof(Bracket) +
           (last_backtick_run.capacity() + backtick_runs_seen.capacity()) * sizeof(std::size_t) +
           nodes_to_fill.capacity() * sizeof(std::pair<int, Node*>) + items_to_visit.capacity() * sizeof(int) +
           text_value.capacity() + values.capacity();
  }
};

namespace {

class InlineParser {
 public:
  InlineParser(const InlineContent& content, const Definitions& definitions, std::vector<LabelLookup>* lookups,
               bool gfm, bool table_cell, InlineParsing::Memory& memory, Arena& arena, std::string_view source)
      : text_(without_trailing_white_space(content.text)),
        map_(content.map),
        definitions_(definitions),
        lookups_(lookups),
        gfm_(gfm),
        table_cell_(table_cell),
        items_(memory.items),
        targets_(memory.targets),
        delimiters_(memory.delimiters),
        brackets_(memory.brackets),
        last_backtick_run_(memory.last_backtick_run),
        backtick_runs_seen_(memory.backtick_runs_seen),
        pending_(memory.nodes_to_fill),
        to_visit_(memory.items_to_visit),
        text_value_(memory.text_value),
        values_(memory.values),
        arena_(arena),
        source_(source) {
    items_.clear();
    targets_.clear();
    values_.clear();
    delimiters_.clear();
    brackets_.clear();
    for (std::size_t run : backtick_runs_seen_) last_backtick_run_[run] = 0;
    backtick_runs_seen_.clear();
    items_.reserve(text_.size() / 4 + 8);  // about one item per word; growing by copies costs more
    items_.emplace_back(NodeType::Root, 0, 0);
  }

  std::span<const Node> parse();

 private:
  int add_item(NodeType type, std::size_t start, std::size_t end);
  void append(int parent, int child);
  void unlink(int child);
  void insert_after(int anchor, int child);
  int add_text(std::size_t start, std::size_t end);
  int add_text_value(std::size_t start, std::size_t end, Value value);
  // Values: `text` added to the buffer; what the buffer gained since it was `from` long; a value read.
  Value add_value(std::string_view text) {
    const std::size_t from = values_.size();
    values_.append(text);
    return value_since(from);
  }
  Value value_since(std::size_t from) const { return {from, values_.size() - from}; }
  std::string_view view(Value value) const { return std::string_view(values_).substr(value.start, value.length); }

  std::size_t handle_line_ending(std::size_t pos, std::size_t run_start);
  std::size_t handle_backslash(std::size_t pos);
  std::size_t handle_entity(std::size_t pos);
  std::size_t handle_backticks(std::size_t pos);
  std::size_t handle_delimiter_run(std::size_t pos);
  std::size_t handle_open_bracket(std::size_t pos, bool image);
  std::size_t handle_close_bracket(std::size_t pos);
  std::size_t handle_angle(std::size_t pos);
  std::optional<std::size_t> html_end(std::size_t pos);
  std::optional<std::size_t> closing_backticks(std::size_t from, std::size_t length);
  std::optional<std::size_t> inline_link_end(std::size_t after, Target& target);
  // Whether a definition has the label the reference at [start, end) asks for; the question is noted.
  bool defined(const std::string& identifier, bool footnote, std::size_t start, std::size_t end) {
    if (lookups_ != nullptr)
      lookups_->push_back({map_.start_of(start), map_.end_of(end), label_key(identifier, footnote)});
    return footnote ? definitions_.has_footnote(identifier) : definitions_.has_link(identifier);
  }
  int add_target(Target target) {
    targets_.push_back(std::move(target));
    return static_cast<int>(targets_.size() - 1);
  }
  int link_target(Value url) {
    Target target;
    target.url = url;
    return add_target(target);
  }

  void unwrap_bare_addresses(int link);
  // A link whose text is the address written at [start, end); its URL is `scheme` followed by that address.
  void add_bare_address(std::size_t start, std::size_t end, std::string_view scheme) {
    int link = add_item(NodeType::Link, start, end);
    items_[link].bare_address = true;
    const std::size_t url = values_.size();
    values_.append(scheme).append(text_.substr(start, end - start));
    items_[link].target = link_target(value_since(url));
    ++bare_addresses_;
    append(0, link);
    append(link, add_item(NodeType::Text, start, end));
  }
  void pop_bracket() {
    brackets_.pop_back();
    links_inactive_below_ = std::min(links_inactive_below_, brackets_.size());
  }
  void push_delimiter(int item, char c, std::size_t length, bool can_open, bool can_close);
  void remove_delimiter(int d);
  void process_emphasis(int bottom);
  int insert_emphasis(int opener, int closer);

  std::span<const Node> build();
  // The plain text of an image's description, valid until the next call.
  std::string_view alt_text(int item);
  void add_text_to(std::string& out, const Item& item) const;

  std::string_view text_;
  const SourceMap& map_;
  const Definitions& definitions_;
  std::vector<LabelLookup>* lookups_;
  bool gfm_;
  bool table_cell_;

  std::vector<Item>& items_;
  std::vector<Target>& targets_;
  std::vector<Delimiter>& delimiters_;
  int last_delimiter_ = NONE;
  std::vector<Bracket>& brackets_;
  std::size_t links_inactive_below_ = 0;  // brackets below this index cannot open a link any more

  bool backticks_scanned_to_end_ = false;
  std::vector<std::size_t>& last_backtick_run_;
  std::vector<std::size_t>& backtick_runs_seen_;
  std::vector<std::pair<int, Node*>>& pending_;
  std::vector<int>& to_visit_;
  std::string& text_value_;
  std::string& values_;
  Arena& arena_;
  std::string_view source_;
  int bare_addresses_ = 0;  // bare address links made so far, which a link's text may hold
  Search comment_end_, instruction_end_, declaration_end_, cdata_end_;
};

int InlineParser::add_item(NodeType type, std::size_t start, std::size_t end) {
  items_.emplace_back(type, start, end);
  return static_cast<int>(items_.size() - 1);
}

void InlineParser::append(int parent, int child) { append_child(items_, parent, child); }

void InlineParser::unlink(int child) {
  if (items_[child].parent == NONE) return;
  unlink_child(items_, items_[child].parent, child);
  items_[child].parent = NONE;
}

void InlineParser::insert_after(int anchor, int child) {
  Item& a = items_[anchor];
  Item& c = items_[child];
  c.parent = a.parent;
  c.prev = anchor;
  c.next = a.next;
  if (a.next != NONE)
    items_[a.next].prev = child;
  else
    items_[a.parent].last = child;
  a.next = child;
}

int InlineParser::add_text(std::size_t start, std::size_t end) {
  int item = add_item(NodeType::Text, start, end);
  append(0, item);
  return item;
}

int InlineParser::add_text_value(std::size_t start, std::size_t end, Value value) {
  int item = add_text(start, end);
  items_[item].has_value = true;
  items_[item].value = value;
  return item;
}

std::span<const Node> InlineParser::parse() {
  static constexpr auto commonmark_special = [] {
    std::array<bool, 256> s{};
    for (unsigned char c : std::string_view("\n\\&`*_[]!<")) s[c] = true;
    return s;
  }();
  static constexpr auto gfm_special = [] {
    std::array<bool, 256> s = commonmark_special;
    for (unsigned char c : std::string_view("~wWhH@")) s[c] = true;
    return s;
  }();
  const std::array<bool, 256>& special = gfm_ ? gfm_special : commonmark_special;
  std::size_t pos = 0;
  std::size_t run_start = 0;  // start of the plain text not yet added
  const std::size_t n = text_.size();
  auto flush = [&](std::size_t until) {
    if (until > run_start) add_text(run_start, until);
  };
  while (pos < n) {
    char c = text_[pos];
    if (!special[static_cast<unsigned char>(c)]) {
      ++pos;
      continue;
    }
    std::size_t next;
    switch (c) {
      case '\n':
        next = handle_line_ending(pos, run_start);
        run_start = next;
        pos = next;
        continue;
      case '!':
        if (pos + 1 < n && text_[pos + 1] == '[') {
          flush(pos);
          next = handle_open_bracket(pos, true);
          break;
        }
        ++pos;
        continue;
      case 'w':
      case 'W':
      case 'h':
      case 'H': {
        bool www = ascii_lower(c) == 'w';
        // Most words begin with these letters: an address needs "ww" or "ht", which is told by one byte more.
        const char second = pos + 1 < n ? ascii_lower(text_[pos + 1]) : '\0';
        bool may_start = second == (www ? 'w' : 't') && (www ? may_start_www(text_, pos) : may_start_url(text_, pos));
        auto end = may_start ? scan_web_address(text_, pos) : std::nullopt;
        if (!end) {
          ++pos;
          continue;
        }
        flush(pos);
        add_bare_address(pos, *end, www ? "http://" : "");
        next = *end;
        break;
      }
      case '@': {
        std::size_t local = pos;
        while (local > run_start && is_email_local_char(text_[local - 1])) --local;
        auto end = local < pos && may_start_email(text_, local) ? scan_email_domain(text_, pos) : std::nullopt;
        if (!end) {
          ++pos;
          continue;
        }
        flush(local);
        add_bare_address(local, *end, "mailto:");
        next = *end;
        break;
      }
      default:
        flush(pos);
        switch (c) {
          case '\\':
            next = handle_backslash(pos);
            break;
          case '&':
            next = handle_entity(pos);
            break;
          case '`':
            next = handle_backticks(pos);
            break;
          case '*':
          case '_':
          case '~':
            next = handle_delimiter_run(pos);
            break;
          case '[':
            next = handle_open_bracket(pos, false);
            break;
          case ']':
            next = handle_close_bracket(pos);
            break;
          default:
            next = handle_angle(pos);
            break;
        }
    }
    pos = next;
    run_start = next;
  }
  flush(n);
  process_emphasis(NONE);
  return build();
}

std::size_t InlineParser::handle_line_ending(std::size_t pos, std::size_t run_start) {
  std::size_t spaces = 0;
  while (pos - spaces > run_start && text_[pos - spaces - 1] == ' ') ++spaces;
  if (pos - spaces > run_start) add_text(run_start, pos - spaces);
  if (spaces >= 2)
    append(0, add_item(NodeType::Break, pos - spaces, pos + 1));
  else
    add_text_value(pos, pos + 1, add_value("\n"));
  ++pos;
  while (pos < text_.size() && is_space_or_tab(text_[pos])) ++pos;
  return pos;
}

std::size_t InlineParser::handle_backslash(std::size_t pos) {
  if (pos + 1 < text_.size()) {
    char next = text_[pos + 1];
    if (next == '\n') {
      append(0, add_item(NodeType::Break, pos, pos + 2));
      std::size_t p = pos + 2;
      while (p < text_.size() && is_space_or_tab(text_[p])) ++p;
      return p;
    }
    if (is_ascii_punctuation(next)) {
      add_text_value(pos, pos + 2, add_value(text_.substr(pos + 1, 1)));
      return pos + 2;
    }
  }
  add_text(pos, pos + 1);
  return pos + 1;
}

std::size_t InlineParser::handle_entity(std::size_t pos) {
  const std::size_t from = values_.size();
  std::size_t length = scan_character_reference(text_, pos, values_);
  if (length == 0) {
    add_text(pos, pos + 1);
    return pos + 1;
  }
  add_text_value(pos, pos + length, value_since(from));
  return pos + length;
}

std::optional<std::size_t> InlineParser::closing_backticks(std::size_t from, std::size_t length) {
  if (length > MAX_BACKTICK_RUN) return std::nullopt;
  if (last_backtick_run_.empty()) last_backtick_run_.assign(MAX_BACKTICK_RUN + 1, 0);
  // Once the whole text has been scanned, a run length last seen before `from` cannot close anything.
  if (backticks_scanned_to_end_ && (last_backtick_run_[length] == 0 || last_backtick_run_[length] - 1 < from))
    return std::nullopt;
  std::size_t p = from;
  while (true) {
    std::size_t tick = text_.find('`', p);
    if (tick == std::string_view::npos) break;
    std::size_t run_end = tick;
    while (run_end < text_.size() && text_[run_end] == '`') ++run_end;
    std::size_t run = run_end - tick;
    if (run <= MAX_BACKTICK_RUN) {
      if (last_backtick_run_[run] == 0) backtick_runs_seen_.push_back(run);
      last_backtick_run_[run] = tick + 1;
    }
    if (run == length) return tick;
    p = run_end;
  }
  backticks_scanned_to_end_ = true;
  return std::nullopt;
}

std::size_t InlineParser::handle_backticks(std::size_t pos) {
  std::size_t run_end = pos;
  while (run_end < text_.size() && text_[run_end] == '`') ++run_end;
  std::size_t length = run_end - pos;
  auto close = closing_backticks(run_end, length);
  if (!close) {
    add_text(pos, run_end);
    return run_end;
  }
  const std::size_t from = values_.size();
  std::string_view inner = text_.substr(run_end, *close - run_end);
  if (!table_cell_) append_literal(values_, inner);
  for (std::size_t i = 0; table_cell_ && i < inner.size(); ++i) {
    char c = inner[i];
    if (table_cell_ && c == '\\' && i + 1 < inner.size() && inner[i + 1] == '|')
      values_ += '|', ++i;
    else if (c == '\0')
      append_literal(values_, inner.substr(i, 1));
    else
      values_ += c;
  }
  Value code_value = value_since(from);
  // One space or line ending is stripped from each side when both sides have one and something else remains.
  auto is_padding = [](char c) { return c == ' ' || c == '\n'; };
  const std::string_view value = view(code_value);
  bool all_padding = std::all_of(value.begin(), value.end(), is_padding);
  if (!all_padding && value.size() >= 2 && is_padding(value.front()) && is_padding(value.back())) {
    ++code_value.start;
    code_value.length -= 2;
  }
  int code = add_item(NodeType::InlineCode, pos, *close + length);
  items_[code].value = code_value;
  append(0, code);
  return *close + length;
}

std::size_t InlineParser::handle_delimiter_run(std::size_t pos) {
  char c = text_[pos];
  std::size_t end = pos;
  while (end < text_.size() && text_[end] == c) ++end;
  std::size_t length = end - pos;
  CharClass before = class_before(text_, pos);
  CharClass after = class_at(text_, end);
  bool left_flanking =
      after != CharClass::Whitespace && (after != CharClass::Punctuation || before != CharClass::Other);
  bool right_flanking =
      before != CharClass::Whitespace && (before != CharClass::Punctuation || after != CharClass::Other);
  bool can_open, can_close;
  if (c == '_') {
    can_open = left_flanking && (!right_flanking || before == CharClass::Punctuation);
    can_close = right_flanking && (!left_flanking || after == CharClass::Punctuation);
  } else {
    can_open = left_flanking;
    can_close = right_flanking;
  }
  int item = add_text(pos, end);
  if (c == '~' && length > 2) return end;
  if (can_open || can_close) push_delimiter(item, c, length, can_open, can_close);
  return end;
}

void InlineParser::push_delimiter(int item, char c, std::size_t length, bool can_open, bool can_close) {
  delimiters_.push_back({item, c, length, length, can_open, can_close, last_delimiter_, NONE});
  int d = static_cast<int>(delimiters_.size() - 1);
  if (last_delimiter_ != NONE) delimiters_[last_delimiter_].next = d;
  last_delimiter_ = d;
}

void InlineParser::remove_delimiter(int d) {
  Delimiter& del = delimiters_[d];
  if (del.prev != NONE) delimiters_[del.prev].next = del.next;
  if (del.next != NONE)
    delimiters_[del.next].prev = del.prev;
  else
    last_delimiter_ = del.prev;
  del.prev = del.next = NONE;
}

std::size_t InlineParser::handle_open_bracket(std::size_t pos, bool image) {
  if (!image && pos + 1 < text_.size() && text_[pos + 1] == '^') {
    // A footnote call: "[^label]" whose label has a definition.
    std::size_t p = pos + 2;
    while (p < text_.size() && p - pos < 1002 && text_[p] != ']' && text_[p] != '[' && !is_ascii_whitespace(text_[p])) {
      p += (text_[p] == '\\' && p + 1 < text_.size()) ? 2 : 1;
    }
    if (p < text_.size() && p > pos + 2 && text_[p] == ']') {
      std::string_view label = text_.substr(pos + 2, p - pos - 2);
      std::string identifier = normalize_label(label);
      if (defined(identifier, true, pos, p + 1)) {
        int note = add_item(NodeType::FootnoteReference, pos, p + 1);
        Target target;
        target.label = add_value(label);
        items_[note].target = add_target(target);
        items_[note].value = add_value(identifier);
        append(0, note);
        return p + 1;
      }
    }
  }
  std::size_t inner = pos + (image ? 2 : 1);
  int item = add_text(pos, inner);
  if (!brackets_.empty()) brackets_.back().bracket_after = true;
  brackets_.push_back({item, inner, image, true, false, last_delimiter_});
  return inner;
}

std::optional<std::size_t> InlineParser::inline_link_end(std::size_t after, Target& target) {
  if (after >= text_.size() || text_[after] != '(') return std::nullopt;
  std::size_t p = skip_spaces_and_one_newline(text_, after + 1);
  if (p < text_.size() && text_[p] == ')') return p + 1;
  std::string_view destination;
  auto destination_end = scan_link_destination(text_, p, destination);
  if (!destination_end) return std::nullopt;
  std::size_t q = skip_spaces_and_one_newline(text_, *destination_end);
  std::string_view title;
  std::optional<std::size_t> title_end;
  if (q > *destination_end) title_end = scan_link_title(text_, q, title);
  std::size_t close = title_end ? skip_spaces_and_one_newline(text_, *title_end) : q;
  if (close >= text_.size() || text_[close] != ')') return std::nullopt;
  const std::size_t url = values_.size();
  append_decoded(values_, destination);
  target.url = value_since(url);
  if (title_end) {
    const std::size_t from = values_.size();
    append_decoded(values_, title);
    target.title = value_since(from);
  }
  return close + 1;
}

std::size_t InlineParser::handle_close_bracket(std::size_t pos) {
  auto literal = [&] {
    add_text(pos, pos + 1);
    return pos + 1;
  };
  if (brackets_.empty()) return literal();
  std::size_t index = brackets_.size() - 1;
  Bracket bracket = brackets_.back();
  bool active = bracket.active && (bracket.image || index >= links_inactive_below_);
  if (!active) {
    pop_bracket();
    return literal();
  }
  Target link;
  std::string identifier;
  std::size_t after = pos + 1;
  auto end = inline_link_end(after, link);
  bool reference = false;
  if (!end) {
    std::string_view label;
    std::string_view raw;
    auto label_end = scan_link_label(text_, after, raw);
    std::string_view inner = text_.substr(bracket.inner_start, pos - bracket.inner_start);
    std::string_view inner_checked;
    bool inner_is_label =
        !bracket.bracket_after && scan_link_label(text_, bracket.inner_start - 1, inner_checked) == pos + 1;
    if (label_end && !raw.empty()) {
      label = raw;
      link.reference_type = ReferenceType::Full;
      end = label_end;
    } else if (inner_is_label) {
      label = inner;
      bool collapsed = after + 1 < text_.size() && text_[after] == '[' && text_[after + 1] == ']';
      link.reference_type = collapsed ? ReferenceType::Collapsed : ReferenceType::Shortcut;
      end = collapsed ? after + 2 : after;
    }
    if (end) {
      identifier = normalize_label(label);
      if (!defined(identifier, false, items_[bracket.item].start, *end)) {
        end.reset();
      } else {
        reference = true;
        const std::size_t from = values_.size();
        append_decoded(values_, label);
        link.label = value_since(from);
      }
    }
  }
  if (!end) {
    pop_bracket();
    return literal();
  }
  NodeType type = bracket.image ? (reference ? NodeType::ImageReference : NodeType::Image)
                                : (reference ? NodeType::LinkReference : NodeType::Link);
  int node = add_item(type, items_[bracket.item].start, *end);
  items_[node].value = add_value(identifier);
  items_[node].target = add_target(link);
  for (int child = items_[bracket.item].next; child != NONE;) {
    int next = items_[child].next;
    unlink(child);
    append(node, child);
    child = next;
  }
  process_emphasis(bracket.delimiters_below);
  if (!bracket.image) unwrap_bare_addresses(node);
  unlink(bracket.item);
  append(0, node);
  pop_bracket();
  if (!bracket.image) links_inactive_below_ = brackets_.size();
  return *end;
}

// Links do not nest: an address inside a link's text stays text.
void InlineParser::unwrap_bare_addresses(int link) {
  if (bare_addresses_ == 0) return;
  std::vector<int>& pending = to_visit_;
  pending.assign(1, items_[link].first);
  while (!pending.empty()) {
    int item = pending.back();
    pending.pop_back();
    if (item == NONE) continue;
    pending.push_back(items_[item].next);
    if (items_[item].bare_address) {
      int text = items_[item].first;
      unlink(text);
      insert_after(item, text);
      unlink(item);
    } else {
      pending.push_back(items_[item].first);
    }
  }
}

std::optional<std::size_t> InlineParser::html_end(std::size_t pos) {
  std::string_view rest = text_.substr(pos);
  if (rest.starts_with("<!--")) {
    if (rest.starts_with("<!-->")) return pos + 5;
    if (rest.starts_with("<!--->")) return pos + 6;
    std::size_t close = comment_end_.find(text_, "-->", pos + 4);
    if (close == std::string_view::npos) return std::nullopt;
    return close + 3;
  }
  if (rest.starts_with("<?")) {
    std::size_t close = instruction_end_.find(text_, "?>", pos + 2);
    if (close == std::string_view::npos) return std::nullopt;
    return close + 2;
  }
  if (rest.starts_with("<![CDATA[")) {
    std::size_t close = cdata_end_.find(text_, "]]>", pos + 9);
    if (close == std::string_view::npos) return std::nullopt;
    return close + 3;
  }
  if (rest.size() > 2 && rest[1] == '!' && is_ascii_alpha(rest[2])) {
    std::size_t close = declaration_end_.find(text_, ">", pos + 2);
    if (close == std::string_view::npos) return std::nullopt;
    return close + 1;
  }
  return scan_html_open_or_closing_tag(text_, pos);
}

std::size_t InlineParser::handle_angle(std::size_t pos) {
  bool email = false;
  if (auto end = scan_autolink(text_, pos, email)) {
    int link = add_item(NodeType::Link, pos, *end);
    std::string_view address = text_.substr(pos + 1, *end - pos - 2);
    const std::size_t url = values_.size();
    values_.append(email ? "mailto:" : "").append(address);
    items_[link].target = link_target(value_since(url));
    append(0, link);
    append(link, add_item(NodeType::Text, pos + 1, *end - 1));
    return *end;
  }
  if (auto end = html_end(pos)) {
    int html = add_item(NodeType::Html, pos, *end);
    const std::size_t from = values_.size();
    append_literal(values_, text_.substr(pos, *end - pos));
    items_[html].value = value_since(from);
    append(0, html);
    return *end;
  }
  add_text(pos, pos + 1);
  return pos + 1;
}

int InlineParser::insert_emphasis(int opener, int closer) {
  Delimiter& o = delimiters_[opener];
  Delimiter& c = delimiters_[closer];
  std::size_t used = o.character == '~' ? c.length : (o.length >= 2 && c.length >= 2 ? 2 : 1);
  int opener_item = o.item;
  int closer_item = c.item;
  o.length -= used;
  c.length -= used;
  items_[opener_item].end -= used;
  items_[closer_item].start += used;
  for (int d = c.prev; d != opener && d != NONE;) {
    int prev = delimiters_[d].prev;
    remove_delimiter(d);
    d = prev;
  }
  NodeType type = o.character == '~' ? NodeType::Delete : (used == 2 ? NodeType::Strong : NodeType::Emphasis);
  bool opener_used_up = o.length == 0;
  bool closer_used_up = c.length == 0;
  int emphasis = add_item(type, items_[opener_item].end, items_[closer_item].start);
  for (int child = items_[opener_item].next; child != closer_item;) {
    int next = items_[child].next;
    unlink(child);
    append(emphasis, child);
    child = next;
  }
  insert_after(opener_item, emphasis);
  if (opener_used_up) {
    unlink(opener_item);
    remove_delimiter(opener);
  }
  if (closer_used_up) {
    int next = delimiters_[closer].next;
    unlink(closer_item);
    remove_delimiter(closer);
    return next;
  }
  return closer;
}

void InlineParser::process_emphasis(int bottom) {
  // The lowest opener worth trying, per kind of closer: character, whether it can open, length modulo 3.
  std::array<int, 14> openers_bottom;
  openers_bottom.fill(bottom);
  auto slot = [](const Delimiter& d) -> std::size_t {
    if (d.character == '~') return 12 + (d.original_length - 1);
    return (d.character == '_' ? 6 : 0) + (d.can_open ? 3 : 0) + d.original_length % 3;
  };
  int closer = last_delimiter_;
  if (closer == bottom) return;
  while (delimiters_[closer].prev != bottom && delimiters_[closer].prev != NONE) closer = delimiters_[closer].prev;
  while (closer != NONE) {
    const Delimiter& c = delimiters_[closer];
    if (!c.can_close) {
      closer = c.next;
      continue;
    }
    std::size_t s = slot(c);
    int opener = c.prev;
    bool found = false;
    while (opener != NONE && opener != bottom && opener != openers_bottom[s]) {
      const Delimiter& o = delimiters_[opener];
      if (o.character == c.character && o.can_open) {
        if (c.character == '~') {
          found = o.length == c.length;
        } else {
          bool odd_match = (c.can_open || o.can_close) && (o.original_length + c.original_length) % 3 == 0 &&
                           !(o.original_length % 3 == 0 && c.original_length % 3 == 0);
          found = !odd_match;
        }
        if (found) break;
      }
      opener = o.prev;
    }
    if (found) {
      closer = insert_emphasis(opener, closer);
    } else {
      int old = closer;
      closer = c.next;
      openers_bottom[s] = delimiters_[old].prev;
      if (!delimiters_[old].can_open) remove_delimiter(old);
    }
  }
  while (last_delimiter_ != bottom && last_delimiter_ != NONE) remove_delimiter(last_delimiter_);
}

void InlineParser::add_text_to(std::string& out, const Item& item) const {
  if (item.has_value)
    out += view(item.value);
  else
    append_literal(out, text_.substr(item.start, item.end - item.start));
}

std::string_view InlineParser::alt_text(int item) {
  std::string& alt = text_value_;
  alt.clear();
  std::vector<int>& pending = to_visit_;
  pending.clear();
  for (int child = items_[item].last; child != NONE; child = items_[child].prev) pending.push_back(child);
  while (!pending.empty()) {
    const Item& it = items_[pending.back()];
    pending.pop_back();
    if (it.type == NodeType::Text)
      add_text_to(alt, it);
    else if (it.type == NodeType::InlineCode || it.type == NodeType::Html)
      alt += view(it.value);
    else if (it.type == NodeType::Break)
      alt += '\n';
    for (int child = it.last; child != NONE; child = items_[child].prev) pending.push_back(child);
  }
  return alt;
}

std::span<const Node> InlineParser::build() {
  // Top-down without recursion: each parent's children are given their room in the arena at once, then made, so
  // the pointers to them stay valid while their own children are made later.
  Node root;
  std::vector<std::pair<int, Node*>>& pending = pending_;
  pending.assign(1, {0, &root});
  while (!pending.empty()) {
    auto [item, out] = pending.back();
    pending.pop_back();
    std::size_t count = 0;
    bool previous_text = false;
    for (int child = items_[item].first; child != NONE; child = items_[child].next) {
      bool is_text = items_[child].type == NodeType::Text;
      if (!(is_text && previous_text)) ++count;
      previous_text = is_text;
    }
    Node* children = count == 0 ? nullptr : arena_.node_slots(count);
    out->children = {children, count};
    const std::size_t first_pending = pending.size();
    for (int child = items_[item].first; child != NONE;) {
      // Each item and target becomes one node; an image's description, read for its alternative text, is not
      // made into nodes.
      Item& it = items_[child];
      if (it.type == NodeType::Text) {
        // Neighbouring texts make one node.
        int last = child;
        while (items_[last].next != NONE && items_[items_[last].next].type == NodeType::Text) last = items_[last].next;
        Node& text = *new (children++) Node(NodeType::Text, map_.start_of(it.start), map_.end_of(items_[last].end));
        // Texts that follow each other in the content without a decoded one among them stand on one line, just
        // as they are in the document: the value views the document's copy.
        bool as_written = !source_.empty();
        for (int t = child; as_written && t != last; t = items_[t].next)
          as_written = !items_[t].has_value && items_[t].end == items_[items_[t].next].start;
        as_written = as_written && !items_[last].has_value && text.end - text.start == items_[last].end - it.start;
        if (as_written) {
          text.value = source_.substr(text.start, text.end - text.start);
        } else if (last == child && it.has_value) {
          text.value = arena_.copy(view(it.value));
        } else {
          std::string& value = text_value_;
          value.clear();
          for (int t = child; t != items_[last].next; t = items_[t].next) add_text_to(value, items_[t]);
          text.value = arena_.copy(value);
        }
        child = items_[last].next;
        continue;
      }
      Node& node = *new (children++) Node(it.type, map_.start_of(it.start),
                                          it.end == it.start ? map_.start_of(it.end) : map_.end_of(it.end));
      switch (it.type) {
        case NodeType::InlineCode:
        case NodeType::Html:
          node.value = arena_.copy(view(it.value));
          break;
        case NodeType::Link:
        case NodeType::Image: {
          Attributes& a = arena_.attributes();
          node.extra = &a;
          const Target& target = targets_[it.target];
          a.url = arena_.copy(view(target.url));
          if (target.title) a.title = arena_.copy(view(*target.title));
          if (it.type == NodeType::Image) a.alt = arena_.copy(alt_text(child));
          break;
        }
        case NodeType::LinkReference:
        case NodeType::ImageReference:
        case NodeType::FootnoteReference: {
          Attributes& a = arena_.attributes();
          node.extra = &a;
          const Target& target = targets_[it.target];
          a.identifier = arena_.copy(view(it.value));
          a.label = arena_.copy(view(target.label));
          a.reference_type = target.reference_type;
          if (it.type == NodeType::ImageReference) a.alt = arena_.copy(alt_text(child));
          break;
        }
        default:
          break;
      }
      bool has_children = it.first != NONE && it.type != NodeType::Image && it.type != NodeType::ImageReference;
      if (has_children) pending.emplace_back(child, &node);
      child = it.next;
    }
    assert(children == out->children.data() + count);
    // The first child is made first: the tree is laid out in memory in the order it is read.
    std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first_pending), pending.end());
  }
  return root.children;
}

}  // namespace

namespace {

// The working memory of the parse last finished on this thread, up to a bound, for the next to take: a paragraph
// read again at every key (as an editor does) then works in memory already mapped. Its lists grow with the
// paragraph (an item for each run of text or bracket), and asking the system for them anew each time cost more
// than the reading itself.
struct SpareMemory {
  static constexpr std::size_t MAX_BYTES = std::size_t{32} << 20;
  std::unique_ptr<InlineParsing::Memory> memory;
  ~SpareMemory() { spare_memory_closed = true; }
  // Set once the thread's spare is gone: a parse that ends after it (at exit) frees its own.
  static thread_local bool spare_memory_closed;
};
thread_local bool SpareMemory::spare_memory_closed = false;
thread_local SpareMemory spare_memory;

std::unique_ptr<InlineParsing::Memory> take_spare_memory() {
  if (SpareMemory::spare_memory_closed || !spare_memory.memory) return std::make_unique<InlineParsing::Memory>();
  return std::move(spare_memory.memory);
}

}  // namespace

void free_spare_memory() {
  Arena::free_spare_blocks();
  if (!SpareMemory::spare_memory_closed) spare_memory.memory.reset();
}

InlineParsing::InlineParsing(const Definitions& definitions, bool gfm, std::vector<LabelLookup>* lookups)
    : definitions_(definitions), gfm_(gfm), lookups_(lookups), memory_(take_spare_memory()) {}

InlineParsing::~InlineParsing() {
  if (SpareMemory::spare_memory_closed || spare_memory.memory || memory_->capacity_bytes() > SpareMemory::MAX_BYTES)
    return;
  spare_memory.memory = std::move(memory_);
}

std::span<const Node> InlineParsing::parse(const InlineContent& content, bool table_cell, Arena& arena,
                                           std::string_view source) {
  return InlineParser(content, definitions_, lookups_, gfm_, table_cell, *memory_, arena, source).parse();
}

}  // namespace markdown
