// Edits inside one line of a paragraph, read without reading the blocks around them: the paragraph's inlines read
// again alone, or the model only moved with an edit of plain words.
#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "lib/markdown/chars.h"
#include "lib/markdown/parser.h"
#include "src/document/reading.h"
#include "src/document/syntax.h"

namespace document {
namespace {

using markdown::Node;
using reading::first_from;
using reading::line_end;
using reading::move_items;
using reading::move_with;
using reading::next_block_start;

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

// The run of `items` [from, to) (those of the top-level block around a paragraph) that the paragraph of content
// `lines` made: the items starting inside the lines' content (their other bytes are container markers), which a
// pre-order walk gives one after the other. Nothing where they are not one run, or where the paragraph made none
// and now makes some (`fresh`), whose place among the others is not known.
template <class Items, class Fresh>
std::optional<std::pair<std::size_t, std::size_t>> paragraph_run(const Items& items, std::size_t from, std::size_t to,
                                                                 std::span<const markdown::ContentLine> lines,
                                                                 const Fresh& fresh) {
  const auto in_paragraph = [&](std::size_t at) {
    const auto line =
        std::ranges::partition_point(lines, [at](const markdown::ContentLine& l) { return l.start <= at; });
    return line != lines.begin() && at <= std::prev(line)->end;
  };
  std::size_t first = to, last = to;
  for (std::size_t i = from; i < to; ++i) {
    if (!in_paragraph(items.start(i))) continue;
    if (first == to) first = i;
    last = i + 1;
  }
  if (first == to && !fresh.empty()) return std::nullopt;
  for (std::size_t i = first; i < last; ++i)
    if (!in_paragraph(items.start(i))) return std::nullopt;
  return std::pair{first, last};
}

// Where the top-level blocks that an edit inside one line's content at `content` leaves begin: from `next`, the
// start of the block after the edited one, when the edit and the content lie before it (those blocks then only
// move); npos where none is left.
std::size_t blocks_left(std::size_t next, const Edit& edit, std::size_t content) {
  return next != std::string_view::npos && next > std::max(edit.old_end, content) ? next : std::string_view::npos;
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
  return d == 0 || line_end(text, document.definitions.end(d - 1)) < line_start;
}

// The content line of a paragraph that an edit lies in, found alike for both readings in part: the edit adds no
// line break and lies in the line's content, or makes the first bytes of a last line of the text right after the
// paragraph's last (`appended`: a line that goes on the paragraph, lazily inside containers); the content after
// the edit starts where it did with a character that starts no block, ends no paragraph and makes the line before
// it no heading or table header, and the line after it is no delimiter row that it could head; the paragraph is
// read whole as one.
struct EditedLine {
  std::size_t line = 0;   // in the paragraph lines
  std::size_t first = 0;  // the paragraph's first line
  bool appended = false;
  std::size_t last_end = 0;                  // where the line, or the paragraph's last before the one appended, ended
  std::size_t content = 0, content_end = 0;  // the line's content after the edit
};

std::optional<EditedLine> edited_line(const Document& old, const Edit& edit, std::string_view text) {
  const MovedList<markdown::ContentLine>& lines = old.paragraph_lines;
  const std::size_t at = first_from(lines, edit.start + 1);
  if (at == 0) return std::nullopt;
  const std::string_view inserted = text.substr(edit.start, edit.end - edit.start);
  if (inserted.find_first_of("\r\n") != std::string_view::npos) return std::nullopt;
  EditedLine edited;
  edited.line = at - 1;
  const std::size_t moved = edit.end - edit.old_end;  // wraps when the text shrank
  const std::size_t old_size = text.size() - moved;
  edited.last_end = lines.end(edited.line);
  edited.appended = edited.last_end < edit.old_end;
  if (edited.appended && (edited.line + 1 != lines.size() || edit.start != old_size || edit.old_end != old_size ||
                          line_end(text, edited.last_end) != edit.start || edited.last_end == edit.start))
    return std::nullopt;
  edited.content = edited.appended ? edit.start : lines.start(edited.line);
  edited.content_end = edited.appended ? edit.end : edited.last_end + moved;
  if (edited.content >= edited.content_end || text[edited.content] == ' ' || text[edited.content] == '\t' ||
      BLOCK_START_CHARACTERS.find(text[edited.content]) != std::string_view::npos ||
      may_be_delimiter_row(text, line_end(text, edited.content_end)))
    return std::nullopt;
  edited.first = edited.line;
  while (!lines[edited.first].first) --edited.first;
  if (!whole_paragraph(old, text, lines.start(edited.first))) return std::nullopt;
  return edited;
}

}  // namespace

bool reading::reread_paragraph(Document& old, const Edit& edit, std::string_view text, Reread* reread, Range* parsed) {
  const std::optional<EditedLine> edited = edited_line(old, edit, text);
  if (!edited) return false;
  const MovedList<markdown::ContentLine>& lines = old.paragraph_lines;
  const auto [line, first, appended, last_end, content, content_end] = *edited;
  const std::size_t moved = edit.end - edit.old_end;  // wraps when the text shrank
  const std::size_t old_size = text.size() - moved;
  std::size_t last = line + 1;
  while (last < lines.size() && !lines[last].first) ++last;
  // The top-level block around it, or the paragraph itself.
  const std::size_t block = first_from(old.blocks, lines.start(line) + 1) - 1;
  if (block >= old.blocks.size()) return false;
  const Range around = old.blocks[block];
  if (around.end < last_end) return false;
  std::vector<markdown::ContentLine> paragraph;
  for (std::size_t i = first; i < last; ++i) paragraph.push_back(lines[i]);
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
  // quotes around it, among their markers, not among the paragraph's items: so after the edit, and before it. Only
  // the edited line's first byte can differ, where the edit starts its text: it was the byte after an insertion, and
  // is not known where the edit took bytes away.
  if (std::ranges::any_of(now, [&](const markdown::ContentLine& l) { return text[l.start] == '>'; })) return false;
  if (!appended && edit.start == content &&
      (edit.old_end != edit.start || (edit.end < text.size() && text[edit.end] == '>')))
    return false;
  std::vector<markdown::LabelLookup> lookups;
  markdown::Options options;
  options.outside = &old.labels;
  options.lookups = &lookups;
  const Node node = markdown::parse_paragraph(text, now, options);
  Document fresh;
  visit(node, text, fresh);

  // The items of the block: each list's run is found before any is changed.
  const std::size_t next = next_block_start(old, block);
  const auto run = [&](const auto& items, const auto& made) {
    return paragraph_run(items, first_from(items, around.start), first_from(items, next), paragraph, made);
  };
  const auto spans = run(old.spans, fresh.spans);
  const auto prose = run(old.prose, fresh.prose);
  const auto looked_up = run(old.lookups, lookups);
  if (!spans || !prose || !looked_up) return false;
  const std::size_t old_next = next == std::string_view::npos ? old_size : next;
  // The blocks after this one only move; a line added at the end has none after it.
  const std::size_t kept = appended ? std::string_view::npos : blocks_left(next, edit, content);
  // Puts the fresh items in the place of the paragraph's `run` and moves the others.
  const auto replace_run = [&](auto& items, std::pair<std::size_t, std::size_t> run, const auto& made) {
    move_items(items, around.start, kept, moved, move);
    items.splice(run.first, run.second, made, 0, 0);
  };
  replace_run(old.spans, *spans, fresh.spans);
  replace_run(old.prose, *prose, fresh.prose);
  replace_run(old.lookups, *looked_up, lookups);
  if (appended) {
    old.paragraph_lines.push_back(now.back());
  } else {
    move_items(old.paragraph_lines, around.start, kept, moved, [&](auto& l) { move_with(l, content, edit); });
  }
  move_items(old.blocks, around.start, kept, moved, move);
  move_items(old.definitions, around.start, kept, moved, move);
  // The whole block is told as read again: its spans are grouped by it.
  if (reread != nullptr) *reread = {around.start, old_next, old_next + moved};
  if (parsed != nullptr) *parsed = {now.front().start, now.back().end};
  return true;
}

namespace {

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

// Whether the words around an edit, before or after it, may hold an address ("www.", "http://" or "https://", a
// mail address) or a character reference, whose reading depends on every byte of the word.
bool may_hold_address(std::string_view words) {
  if (words.find_first_of("@&") != std::string_view::npos) return true;
  std::string lower(words);
  std::ranges::transform(lower, lower.begin(), markdown::ascii_lower);
  return lower.find("www.") != std::string::npos || lower.find("http") != std::string::npos;
}

// Whether the inline link whose "](" at `q` a paragraph reads as text failed before `start`, so that no edit from
// there on makes it a link: its destination ends at white space before `start`, and what follows that space (on
// the paragraph's next line when it ends the line) opens no title and closes no link.
bool failed_before(std::string_view text, const MovedList<markdown::ContentLine>& lines, std::size_t q,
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

// Whether `bytes` hold none of the characters that a plain edit's reading of the paragraph before it looks for:
// brackets, "<" and "`".
bool plain_text(std::string_view bytes) {
  // One search for each, each as fast as memchr: a paragraph may be megabytes long.
  return std::ranges::none_of(std::string_view("[]<`"),
                              [&](char c) { return bytes.find(c) != std::string_view::npos; });
}

// How many bytes typed since the stretch known to be plain are read to go on with it rather than the whole
// paragraph before the edit.
constexpr std::size_t MOST_PLAIN_READ = 4096;

}  // namespace

bool reading::move_with_plain_edit(Document& old, const Edit& edit, std::string_view removed, std::string_view text,
                                   Range plain, Reread* reread, Range* parsed) {
  constexpr std::size_t MOST_BYTES = 64;  // an edit or a word longer than a few words is read
  constexpr std::size_t MOST_WORD = 256;
  const std::size_t start = edit.start;
  const std::size_t end = edit.end;
  const std::string_view inserted = text.substr(start, end - start);
  if (removed.size() != edit.old_end - start || removed.size() > MOST_BYTES || inserted.size() > MOST_BYTES ||
      !plain_bytes(inserted) || !plain_bytes(removed))
    return false;
  const std::optional<EditedLine> edited = edited_line(old, edit, text);
  if (!edited) return false;
  const MovedList<markdown::ContentLine>& lines = old.paragraph_lines;
  const auto [line, first, appended, last_end, content, content_end] = *edited;
  const std::size_t moved = end - edit.old_end;  // wraps when the text shrank
  // A line typed after the paragraph's last goes on its text after a soft line break: one line feed, after no blank
  // or backslash that would make the break a hard one.
  if (appended && (last_end == lines[line].start || text[last_end] != '\n' || is_blank(text[last_end - 1]) ||
                   text[last_end - 1] == '\\'))
    return false;
  const std::size_t paragraph = lines[first].start;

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
  MovedList<Range>& prose = old.prose;
  std::size_t node = first_from(prose, start + 1) - 1;  // wraps when none starts at or before it
  if (tail) {
    node = first_from(prose, old_text_end) - 1;
    if (node < prose.size() && prose[node].end != old_text_end) node = prose.size();
    // Without one, the text ends in syntax (a link's ")", say): only blanks after it may change.
    if (node < prose.size() ? prose[node].start >= start || text_end <= prose[node].start
                            : start < old_text_end || start < text_end)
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
  // Nor does it stand right before an image's "!", where the image's marks begin.
  if (!at_line_end && text[end] == '!' && end + 1 < text.size() && text[end + 1] == '[') return false;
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

  // What the paragraph reads before the edit, the same in both texts. Without any of the characters looked for
  // below it passes: that is known of the stretch the keys before this one left plain, so only the bytes typed
  // since it are read.
  const std::string_view before = text.substr(paragraph, start - paragraph);
  bool plain_before = plain.start <= paragraph && start <= plain.end + MOST_PLAIN_READ &&
                      (start <= plain.end || plain_text(text.substr(plain.end, start - plain.end)));
  if (!plain_before) {
    const std::size_t open = before.rfind('[');
    if (open != std::string_view::npos) {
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
    // A paragraph with no "[" before the edit may well hold none of the others either.
    plain_before = open == std::string_view::npos && plain_text(before);
  }

  const std::size_t block = first_from(old.blocks, lines[line].start + 1) - 1;
  if (block >= old.blocks.size() || old.blocks.end(block) < last_end) return false;
  const std::size_t block_start = old.blocks.start(block);
  if (appended) {
    // The containers that ended with the paragraph take the line in (those of its block: it is the last); its text
    // joins the paragraph's last text, or is the paragraph's last text from the line break on.
    const auto grow = [&](auto& items) {
      move_items(items, block_start, std::string_view::npos, 0, [&](auto& item) {
        bool container = true;
        if constexpr (std::is_same_v<std::decay_t<decltype(item)>, Span>) container = item.kind == SpanKind::Quote;
        if (container && item.end == last_end) item.end = end;
      });
    };
    grow(old.spans);
    grow(old.blocks);
    grow(old.definitions);
    if (!prose.empty() && prose.end(prose.size() - 1) == last_end) {
      prose.set(prose.size() - 1, {prose.start(prose.size() - 1), end});
    } else {
      prose.push_back({last_end, end});
    }
    old.paragraph_lines.push_back({start, end, false});
  } else {
    // Text typed where a paragraph's text ends stays out of the inline spans and references that end there; the
    // quotes around it take it in.
    const bool typed_at_text_end = tail && edit.old_end == start;
    // The top-level blocks after the edited one (most of the model, in a long text) start past the edit and the
    // line's content: they only move by the edit's length, all by one add. The items are in order only block by
    // block, so that move starts at the next block.
    const std::size_t kept = blocks_left(next_block_start(old, block), edit, content);
    const auto move = [&](auto& items) {
      move_items(items, block_start, kept, moved, [&](auto& item) {
        bool inline_item = false;
        if constexpr (std::is_same_v<std::decay_t<decltype(item)>, Span>) inline_item = item.kind != SpanKind::Quote;
        if constexpr (std::is_same_v<std::decay_t<decltype(item)>, markdown::LabelLookup>) inline_item = true;
        if (!(typed_at_text_end && inline_item && item.end == start)) move_with(item, content, edit);
      });
    };
    move(old.spans);
    move(old.prose);
    // The paragraph's last text, which starts before the edit, ends where the text before the blanks now ends.
    if (tail && node < prose.size()) prose.set(node, {prose.start(node), text_end});
    move(old.lookups);
    move(old.definitions);
    move(old.paragraph_lines);
    move(old.blocks);
  }
  // Only the edit's bytes are new; around them the model moved as the editor moves its marks, save the spans that
  // ended where the edit starts and took its bytes in. Blanks at a paragraph's end that its text took in, or gave
  // up, are new to the prose too.
  if (reread != nullptr) {
    const std::size_t from = tail ? std::min({start, old_text_end, text_end}) : start;
    *reread = {from, edit.old_end, end};
  }
  if (parsed != nullptr) *parsed = {start, start};
  // The bytes it made are plain too.
  if (plain_before) old.plain_stretch = {paragraph, end};
  return true;
}

}  // namespace document
