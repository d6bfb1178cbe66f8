#pragma once
// Internal to the document model: what its readings of a part of an edited text share.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "src/document/syntax.h"

namespace document::reading {

// The offset just past the line at `at` and its line ending.
std::size_t line_end(std::string_view text, std::size_t at);

// The first of `items` (grouped by top-level block, in order) that starts at or after `at`.
template <class T>
std::size_t first_from(const MovedList<T>& items, std::size_t at) {
  std::size_t low = 0, high = items.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (items.start(middle) < at) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

// Where the top-level block after the `block`th starts; npos after the last.
inline std::size_t next_block_start(const Document& document, std::size_t block) {
  return block + 1 < document.blocks.size() ? document.blocks.start(block + 1) : std::string_view::npos;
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

// Moves the `items` of the top-level blocks an edit reaches, from the first that starts at or after `from`, one by
// one with `move`, up to the first that starts at or after `next`, where the blocks the edit leaves begin (npos
// where it reaches them all); those from there on only move by `by` bytes, as one (wrapping: a move back is a move
// by the offset's complement).
template <class T, class Move>
void move_items(MovedList<T>& items, std::size_t from, std::size_t next, std::size_t by, const Move& move) {
  const std::size_t kept = next == std::string_view::npos ? items.size() : first_from(items, next);
  items.change(first_from(items, from), kept, by, move);
}

// Moves the model with an edit inside a raw HTML block of the first five kinds (script, pre, style or textarea; a
// comment; a processing instruction; a declaration; CDATA) at the top level, below its first line, that leaves the
// block ending on the same line: no line the edit made holds the block's closing marker, save the block's last line
// when it did and still does; a block left open runs on to the text's end as before. The block is one marker of the
// text's syntax and holds no prose: it grows or shrinks with the edit, and what follows only moves; only the edit
// is told as read again. `removed`, when known, the bytes the edit took away, tells whether an open block's last
// line, edited, held its marker. False, with `old` untouched, where any of this is not so.
bool move_in_raw_html(Document& old, const Edit& edit, std::optional<std::string_view> removed, std::string_view text,
                      Reread* reread, Range* parsed);

// Reads again only the paragraph of `old` that `edit` lies in, where that is how a reading of the whole text reads
// it: the edit adds and removes no line break and lies in one line's content, or makes the first bytes of a last
// line of the text right after the paragraph's last (a line that goes on the paragraph, lazily inside containers);
// that content, after the edit, starts where it did with a character that starts no block, ends no paragraph and
// makes the line before it no heading or table header (no quote, list or heading marker, fence, raw HTML,
// underline, rule, definition or delimiter row), so that the line stays a line of the same paragraph in the same
// containers; the line after it is no delimiter row that it could head; and the paragraph is read whole as one.
// The blocks stay as they were, the paragraph's inlines are read again with the labels the text defines, and what
// follows only moves. False, with `old` untouched, where any of this is not so.
bool reread_paragraph(Document& old, const Edit& edit, std::string_view text, Reread* reread, Range* parsed);

// Moves the model with an edit inside one line of a paragraph that changes none of its syntax, where the edit
// alone would otherwise have the paragraph's inlines read again: a key typed in a paragraph of megabytes. The edit
// adds and takes away at most a word of plain bytes (`removed`, those of the old text), next to no inline syntax
// character, inside the text of one prose range or at the end of its line, or makes a last line of the text that
// goes on the paragraph after its last (lazily inside its containers, as for `reread_paragraph`); it leaves no
// white space at a line's end but the blanks that end a paragraph, which are no part of its text, and no word
// around it may hold an address or a character reference; no "[" before it in the paragraph is left open (a label
// it would change), and no "](" or "<" before it is read as text (an inline link or raw HTML that failed, whose
// reading looks ahead). The line keeps its place among the blocks as for `reread_paragraph`. The prose grows or
// shrinks with the edit and what follows it moves; only the edit is told as read again. `plain`, a stretch of the
// old text known to hold none of the characters those checks look for, spares reading it (`plain_stretch`, which
// it sets). False, with `old` untouched, where any of this is not so.
bool move_with_plain_edit(Document& old, const Edit& edit, std::string_view removed, std::string_view text, Range plain,
                          Reread* reread, Range* parsed);

}  // namespace document::reading
