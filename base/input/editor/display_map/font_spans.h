#pragma once

// The stretches of a text shown in another weight or style than the wrapper's font (headings, strong and
// emphasised text), which the wrapper measures rows in, and how they move across an edit.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "base/input/model/range.h"
#include "ui/text/font.h"

namespace base::input::display_map::text_wrapper {

// How a stretch's font differs from the wrapper's: an absent part keeps the wrapper's.
struct FontOverride {
  std::optional<ui::FontWeight> weight;
  std::optional<ui::FontStyle> style;
  friend bool operator==(const FontOverride&, const FontOverride&) = default;

  bool empty() const { return !weight && !style; }
  ui::Font applied_to(ui::Font font) const;
};

// Bytes [start, end) of the text shown in the wrapper's font with `font` applied.
struct FontSpan {
  std::size_t start = 0;
  std::size_t end = 0;
  FontOverride font;
  friend bool operator==(const FontSpan&, const FontSpan&) = default;
};

// The bytes [from, to) of a text shown in `fonts` (spans inside them, in order and apart).
struct FontStretch {
  std::size_t from = 0;
  std::size_t to = 0;
  std::vector<FontSpan> fonts;
};

// The spans of a whole text, sorted by start, apart from each other, none empty, kept in chunks of a few hundred
// whose offsets count from the chunk's own start: an edit moves the chunks past it whole and rebuilds only those it
// reaches, and two lists made from one by the same edits share every chunk the edits left, which comparing them
// steps over. So a key in a document of megabytes copies, moves and compares a chunk, not every span.
class FontSpanList {
 public:
  FontSpanList() = default;
  explicit FontSpanList(std::span<const FontSpan> spans);

  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  // Every span, in order.
  std::vector<FontSpan> spans() const;
  // The spans inside [from, to), those reaching past either end cut there, neighbours that meet in one font joined.
  std::vector<FontSpan> within(std::size_t from, std::size_t to) const;
  // Calls `visit` with each span reaching into [from, to) (ending after `from` and starting before `to`), in order.
  template <class Visit>
  void visit(std::size_t from, std::size_t to, Visit&& visit) const;

  // The list moved across an edit, as adjust_font_spans moves the spans.
  FontSpanList adjusted(ByteRange edited, std::size_t inserted_len) const;
  // The list with each of `stretches` (in order and apart) shown in its fonts and the rest as it was: the spans
  // reaching past a stretch's ends are cut there, and neighbours that meet in one font are joined. Only the chunks
  // the stretches reach are rebuilt, however many stretches there are.
  FontSpanList spliced(std::span<const FontStretch> stretches) const;

  friend bool operator==(const FontSpanList& a, const FontSpanList& b);
  friend std::vector<ByteRange> changed_font_ranges(const FontSpanList& spans, const FontSpanList& other);

 private:
  struct Chunk {
    std::size_t base = 0;  // what the offsets of `spans` count from
    std::shared_ptr<const std::vector<FontSpan>> spans;
    std::size_t start() const { return base + spans->front().start; }
    std::size_t end() const { return base + spans->back().end; }
    bool same(const Chunk& other) const { return base == other.base && spans == other.spans; }
  };
  class Cursor;

  // Appends chunks made of `spans` (offsets of the text) to `chunks`.
  static void append_chunks(std::vector<Chunk>& chunks, std::span<const FontSpan> spans);
  // This list with its chunks [first, last) made of `spans`, and those after them moved by `moved` bytes (wrapping
  // when they move back).
  FontSpanList replaced(std::size_t first, std::size_t last, std::span<const FontSpan> spans,
                        std::size_t moved = 0) const;
  // The absolute spans of chunks [first, last).
  std::vector<FontSpan> spans_of(std::size_t first, std::size_t last) const;
  // The first chunk that ends after `at`.
  std::size_t chunk_after(std::size_t at) const;

  std::vector<Chunk> chunks_;
  std::size_t size_ = 0;
};

// Shared read-only: a new list replaces the old one.
using FontSpans = std::shared_ptr<const FontSpanList>;

// The next `len` bytes of a measured text, in the wrapper's font with `font` applied.
struct FontPiece {
  std::size_t len = 0;
  FontOverride font;
  friend bool operator==(const FontPiece&, const FontPiece&) = default;
};

// The spans moved across an edit that replaced `edited` by `inserted_len` bytes: what lies before or after the
// edit stays or moves with the text, the replaced bytes leave every span, and a span reaching past both ends of
// the edit covers the inserted text too (typing inside a bold word keeps it bold).
std::vector<FontSpan> adjust_font_spans(const std::vector<FontSpan>& spans, ByteRange edited, std::size_t inserted_len);

// The byte ranges, in order and apart, whose bytes `spans` and `other` show in different fonts: a span that only
// grew or shrank changes the bytes it gained or lost, not the whole of it, and a span cut in two in one font
// changes nothing.
std::vector<ByteRange> changed_font_ranges(const FontSpanList& spans, const FontSpanList& other);

// The bytes [from, to) of the text cut into the spans reaching into them and the stretches between them; none
// when no span reaches in, so that the whole range is in the wrapper's font.
std::vector<FontPiece> font_pieces(const FontSpanList& spans, std::size_t from, std::size_t to);

template <class Visit>
void FontSpanList::visit(std::size_t from, std::size_t to, Visit&& visit) const {
  for (std::size_t c = chunk_after(from); c < chunks_.size() && chunks_[c].start() < to; ++c) {
    const Chunk& chunk = chunks_[c];
    // Offsets below the chunk's start lie before every span of it.
    const std::size_t relative = from > chunk.base ? from - chunk.base : 0;
    auto span = std::partition_point(chunk.spans->begin(), chunk.spans->end(),
                                     [relative](const FontSpan& s) { return s.end <= relative; });
    for (; span != chunk.spans->end() && chunk.base + span->start < to; ++span)
      visit(FontSpan{chunk.base + span->start, chunk.base + span->end, span->font});
  }
}

}  // namespace base::input::display_map::text_wrapper
