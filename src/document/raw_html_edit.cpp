// Edits inside a raw HTML block that runs on to its closing line: the model only moved, however long the block.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "lib/markdown/scanners.h"
#include "src/document/reading.h"
#include "src/document/syntax.h"

namespace document {
namespace {

using reading::first_from;
using reading::line_end;
using reading::move_items;
using reading::move_with;
using reading::next_block_start;

// The end of the line at `at`, before its line ending.
std::size_t content_end(std::string_view text, std::size_t at) {
  return std::min(text.find_first_of("\r\n", at), text.size());
}

// The kind (1 to 5) of the raw HTML block that a top-level block starting at `at` is, read from its first line: up
// to three spaces, then the opening of a block that runs on to a closing marker; 0 for none.
int raw_html_kind(std::string_view text, std::size_t at) {
  const std::size_t end = content_end(text, at);
  std::size_t first = at;
  while (first < end && first - at < 3 && text[first] == ' ') ++first;
  const int kind = markdown::html_block_start(text.substr(first, end - first), false);
  return kind >= 1 && kind <= 5 ? kind : 0;
}

// The first line from `from` to `to` (line starts and ends in `text`) that holds the closing marker of a raw HTML
// block of `kind`: its end, before its line ending; nothing when none does.
std::optional<std::size_t> closing_line(std::string_view text, std::size_t from, std::size_t to, int kind) {
  for (std::size_t line = from;;) {
    const std::size_t end = content_end(text, line);
    if (markdown::html_block_ends(text.substr(line, end - line), kind)) return end;
    if (end >= to) return std::nullopt;
    line = line_end(text, end);
  }
}

// Whether a line starting at `at` opens with `<` after up to three spaces, as every raw HTML block does: told
// without reading the rest of the line, which may be a paragraph of megabytes.
bool opens_with_tag(std::string_view text, std::size_t at) {
  std::size_t first = at;
  while (first < text.size() && first - at < 3 && text[first] == ' ') ++first;
  return first < text.size() && text[first] == '<';
}

}  // namespace

bool reading::move_in_raw_html(Document& old, const Edit& edit, std::optional<std::string_view> removed,
                               std::string_view text, Reread* reread, Range* parsed) {
  const std::size_t moved = edit.end - edit.old_end;                 // wraps when the text shrank
  const std::size_t block = first_from(old.blocks, edit.start) - 1;  // wraps when none starts before the edit
  if (block >= old.blocks.size()) return false;
  const Range html = old.blocks[block];
  if (edit.old_end > html.end || !opens_with_tag(text, html.start)) return false;
  if (edit.start < line_end(text, html.start)) return false;
  const int kind = raw_html_kind(text, html.start);
  if (kind == 0) return false;
  // The block is one marker and holds no prose.
  const std::size_t span = first_from(old.spans, html.start);
  if (span >= old.spans.size() || old.spans[span] != Span{html.start, html.end, SpanKind::Marker}) return false;
  const std::size_t prose = first_from(old.prose, html.start);
  if (prose < old.prose.size() && old.prose.start(prose) < html.end) return false;

  // The lines the edit made, and where the block ended in the new text's terms.
  const std::size_t before = text.find_last_of("\r\n", edit.start - 1);
  const std::size_t lines = before == std::string_view::npos ? 0 : before + 1;
  const std::size_t lines_end = content_end(text, edit.end);
  const std::size_t ended = html.end + moved;
  if (const std::optional<std::size_t> closing = closing_line(text, lines, lines_end, kind)) {
    // It closes on a line the edit made: the block's last line, which it was.
    if (*closing != ended) return false;
  } else if (ended == lines_end) {
    // The block ended on the last line the edit made, which no longer closes it: it ran on to the text's end and
    // still does only where that line, before the edit, held no marker either.
    if (ended != text.size() || !removed) return false;
    const std::size_t break_at = removed->find_last_of("\r\n");
    std::string was(break_at == std::string_view::npos ? text.substr(lines, edit.start - lines) : std::string_view());
    was += break_at == std::string_view::npos ? *removed : removed->substr(break_at + 1);
    was += text.substr(edit.end, lines_end - edit.end);
    if (markdown::html_block_ends(was, kind)) return false;
  }

  // The blocks after it only move.
  const std::size_t next = next_block_start(old, block);
  const auto move = [&](auto& items) {
    move_items(items, html.start, next, moved, [&](auto& item) { move_with(item, html.start, edit); });
  };
  move(old.spans);
  move(old.prose);
  move(old.lookups);
  move(old.definitions);
  move(old.paragraph_lines);
  move(old.blocks);
  if (reread != nullptr) *reread = edit;
  if (parsed != nullptr) *parsed = {edit.start, edit.start};
  return true;
}

}  // namespace document
