#pragma once

// The stretches of a text shown in another weight or style than the wrapper's font (headings, strong and
// emphasised text), which the wrapper measures rows in, and how they move across an edit.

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

// Sorted by start, apart from each other, none empty. Shared read-only: a new list replaces the old one.
using FontSpans = std::shared_ptr<const std::vector<FontSpan>>;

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
std::vector<ByteRange> changed_font_ranges(std::span<const FontSpan> spans, std::span<const FontSpan> other);

// The bytes [from, to) of the text cut into the spans reaching into them and the stretches between them; none
// when no span reaches in, so that the whole range is in the wrapper's font.
std::vector<FontPiece> font_pieces(std::span<const FontSpan> spans, std::size_t from, std::size_t to);

}  // namespace base::input::display_map::text_wrapper
