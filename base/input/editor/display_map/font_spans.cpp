#include "base/input/editor/display_map/font_spans.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace base::input::display_map::text_wrapper {

ui::Font FontOverride::applied_to(ui::Font font) const {
  if (weight) font.weight = *weight;
  if (style) font.style = *style;
  return font;
}

std::vector<FontSpan> adjust_font_spans(const std::vector<FontSpan>& spans, ByteRange edited,
                                        std::size_t inserted_len) {
  const std::size_t e = edited.start;
  const std::size_t f = std::max(edited.start, edited.end);
  // Offsets at or after the edit's end keep their distance from it.
  const auto moved = [&](std::size_t x) { return x - f + e + inserted_len; };
  std::vector<FontSpan> out;
  out.reserve(spans.size());
  for (const FontSpan& span : spans) {
    FontSpan next = span;
    if (span.end <= e) {
      // Wholly before the edit; text inserted at its end stays out of it.
    } else if (span.start >= f) {
      next.start = moved(span.start);
      next.end = moved(span.end);
    } else if (span.start < e && span.end > f) {
      next.end = moved(span.end);
    } else {
      next.start = span.start < e ? span.start : e + inserted_len;
      next.end = span.end > f ? moved(span.end) : e;
    }
    if (next.start < next.end) out.push_back(next);
  }
  return out;
}

namespace {

// Chunks hold about this many spans: an edit rebuilds the one it reaches, and moves one entry per chunk past it.
constexpr std::size_t CHUNK_SPANS = 256;

// Appends a span, joined to the last one when they meet in one font.
void join(std::vector<FontSpan>& spans, const FontSpan& span) {
  if (!spans.empty() && spans.back().end == span.start && spans.back().font == span.font) {
    spans.back().end = span.end;
  } else {
    spans.push_back(span);
  }
}

}  // namespace

// Walks a list span by span, and tells when it stands at the start of a chunk another list holds too.
class FontSpanList::Cursor {
 public:
  explicit Cursor(const FontSpanList& list) : chunks_(list.chunks_) {}

  bool done() const { return chunk_ == chunks_.size(); }
  FontSpan span() const {
    const Chunk& chunk = chunks_[chunk_];
    const FontSpan& s = (*chunk.spans)[span_];
    return {chunk.base + s.start, chunk.base + s.end, s.font};
  }
  void next() {
    if (++span_ == chunks_[chunk_].spans->size()) skip_chunk();
  }
  // Both at the first span of one chunk, shared by the two lists.
  bool shares_chunk(const Cursor& other) const {
    return !done() && !other.done() && span_ == 0 && other.span_ == 0 && chunk().same(other.chunk());
  }
  const Chunk& chunk() const { return chunks_[chunk_]; }
  void skip_chunk() {
    ++chunk_;
    span_ = 0;
  }

 private:
  std::span<const Chunk> chunks_;
  std::size_t chunk_ = 0;
  std::size_t span_ = 0;
};

FontSpanList::FontSpanList(std::span<const FontSpan> spans) { *this = FontSpanList().replaced(0, 0, spans); }

std::vector<FontSpan> FontSpanList::spans() const { return spans_of(0, chunks_.size()); }

std::vector<FontSpan> FontSpanList::within(std::size_t from, std::size_t to) const {
  std::vector<FontSpan> out;
  visit(from, to, [&](const FontSpan& span) {
    join(out, {std::max(span.start, from), std::min(span.end, to), span.font});
  });
  return out;
}

std::vector<FontSpan> FontSpanList::spans_of(std::size_t first, std::size_t last) const {
  std::vector<FontSpan> out;
  for (std::size_t c = first; c < last; ++c) {
    const Chunk& chunk = chunks_[c];
    for (const FontSpan& span : *chunk.spans)
      out.push_back({chunk.base + span.start, chunk.base + span.end, span.font});
  }
  return out;
}

std::size_t FontSpanList::chunk_after(std::size_t at) const {
  return static_cast<std::size_t>(
      std::ranges::partition_point(chunks_, [at](const Chunk& chunk) { return chunk.end() <= at; }) - chunks_.begin());
}

void FontSpanList::append_chunks(std::vector<Chunk>& chunks, std::span<const FontSpan> spans) {
  const std::size_t pieces = (spans.size() + CHUNK_SPANS - 1) / CHUNK_SPANS;
  // The spans shared out evenly, so that no chunk is left with a few.
  for (std::size_t k = 0; k < pieces; ++k) {
    const std::size_t from = spans.size() * k / pieces;
    const std::size_t to = spans.size() * (k + 1) / pieces;
    const std::size_t base = spans[from].start;
    std::vector<FontSpan> relative;
    relative.reserve(to - from);
    for (std::size_t i = from; i < to; ++i)
      relative.push_back({spans[i].start - base, spans[i].end - base, spans[i].font});
    chunks.push_back({base, std::make_shared<const std::vector<FontSpan>>(std::move(relative))});
  }
}

FontSpanList FontSpanList::replaced(std::size_t first, std::size_t last, std::span<const FontSpan> spans,
                                    std::size_t moved) const {
  FontSpanList out;
  out.chunks_.reserve(chunks_.size() - (last - first) + spans.size() / CHUNK_SPANS + 1);
  out.chunks_.insert(out.chunks_.end(), chunks_.begin(), chunks_.begin() + static_cast<std::ptrdiff_t>(first));
  append_chunks(out.chunks_, spans);
  for (std::size_t c = last; c < chunks_.size(); ++c)
    out.chunks_.push_back({chunks_[c].base + moved, chunks_[c].spans});
  out.size_ = size_ + spans.size();
  for (std::size_t c = first; c < last; ++c) out.size_ -= chunks_[c].spans->size();
  return out;
}

FontSpanList FontSpanList::adjusted(ByteRange edited, std::size_t inserted_len) const {
  const std::size_t e = edited.start;
  const std::size_t f = std::max(edited.start, edited.end);
  // Chunks ending at or before the edit stay, those starting at or after its end move whole; the ones between
  // are adjusted span by span.
  const std::size_t first = chunk_after(e);
  const std::size_t last =
      static_cast<std::size_t>(std::partition_point(chunks_.begin() + static_cast<std::ptrdiff_t>(first), chunks_.end(),
                                                    [f](const Chunk& chunk) { return chunk.start() < f; }) -
                               chunks_.begin());
  return replaced(first, last, adjust_font_spans(spans_of(first, last), edited, inserted_len), e + inserted_len - f);
}

FontSpanList FontSpanList::spliced(std::span<const FontStretch> stretches) const {
  FontSpanList out;
  out.chunks_.reserve(chunks_.size() + 1);
  std::size_t kept = 0;  // the first chunk not yet kept or rebuilt
  // The spans rebuilt since the last chunk kept: stretches apart with no chunk between them make chunks together,
  // so that the many stretches of a paste into a text of few spans do not each make a chunk of their own.
  std::vector<FontSpan> spans;
  for (std::size_t s = 0; s < stretches.size();) {
    // The chunks reaching into the stretch or meeting it, whose spans may be cut or joined, rebuilt together with
    // those of the stretches after it that reach them too.
    const std::size_t from = stretches[s].from;
    const std::size_t first =
        std::max(kept, static_cast<std::size_t>(
                           std::ranges::partition_point(chunks_, [from](const Chunk& c) { return c.end() < from; }) -
                           chunks_.begin()));
    std::size_t last = first;
    std::size_t at = first < chunks_.size() ? std::min(chunks_[first].start(), from) : from;
    if (first > kept) {
      append_chunks(out.chunks_, spans);
      spans.clear();
      out.chunks_.insert(out.chunks_.end(), chunks_.begin() + static_cast<std::ptrdiff_t>(kept),
                         chunks_.begin() + static_cast<std::ptrdiff_t>(first));
    }
    while (true) {
      const FontStretch& stretch = stretches[s++];
      while (last < chunks_.size() && chunks_[last].start() <= stretch.to) ++last;
      for (const FontSpan& span : within(at, stretch.from)) join(spans, span);
      for (const FontSpan& span : stretch.fonts) join(spans, span);
      at = stretch.to;
      if (s == stretches.size() || last == first || stretches[s].from > chunks_[last - 1].end()) break;
    }
    if (last > first) {
      for (const FontSpan& span : within(at, chunks_[last - 1].end())) join(spans, span);
    }
    kept = last;
  }
  append_chunks(out.chunks_, spans);
  out.chunks_.insert(out.chunks_.end(), chunks_.begin() + static_cast<std::ptrdiff_t>(kept), chunks_.end());
  for (const Chunk& chunk : out.chunks_) out.size_ += chunk.spans->size();
  return out;
}

bool operator==(const FontSpanList& a, const FontSpanList& b) {
  if (a.size_ != b.size_) return false;
  FontSpanList::Cursor i(a);
  FontSpanList::Cursor j(b);
  while (!i.done() && !j.done()) {
    if (i.shares_chunk(j)) {
      i.skip_chunk();
      j.skip_chunk();
      continue;
    }
    if (i.span() != j.span()) return false;
    i.next();
    j.next();
  }
  return i.done() && j.done();
}

std::vector<FontPiece> font_pieces(const FontSpanList& spans, std::size_t from, std::size_t to) {
  std::vector<FontPiece> pieces;
  std::size_t at = from;
  spans.visit(from, to, [&](const FontSpan& span) {
    const std::size_t start = std::max(span.start, from);
    const std::size_t end = std::min(span.end, to);
    if (start > at) pieces.push_back({start - at, {}});
    pieces.push_back({end - start, span.font});
    at = end;
  });
  if (!pieces.empty() && at < to) pieces.push_back({to - at, {}});
  return pieces;
}

std::vector<ByteRange> changed_font_ranges(const FontSpanList& spans, const FontSpanList& other) {
  static constexpr std::size_t END = std::numeric_limits<std::size_t>::max();
  using Cursor = FontSpanList::Cursor;
  // Moves `list` past the spans ending at or before `at`.
  const auto pass = [](Cursor& list, std::size_t at) {
    while (!list.done() && list.span().end <= at) list.next();
  };
  // The font of the byte at `at` (the wrapper's outside every span) and the offset where it may change next.
  const auto font_at = [](const Cursor& list, std::size_t at) {
    if (list.done()) return std::pair{FontOverride{}, END};
    const FontSpan span = list.span();
    if (span.start > at) return std::pair{FontOverride{}, span.start};
    return std::pair{span.font, span.end};
  };
  std::vector<ByteRange> changed;
  Cursor i(spans);
  Cursor j(other);
  for (std::size_t at = 0; at != END;) {
    pass(i, at);
    pass(j, at);
    // A chunk both lists hold, not yet entered: the same fonts up to its end.
    if (i.shares_chunk(j)) {
      at = i.chunk().end();
      i.skip_chunk();
      j.skip_chunk();
      continue;
    }
    const auto [font, font_ends] = font_at(i, at);
    const auto [other_font, other_ends] = font_at(j, at);
    const std::size_t next = std::min(font_ends, other_ends);
    if (font != other_font) {
      if (!changed.empty() && changed.back().end == at) {
        changed.back().end = next;
      } else {
        changed.push_back({at, next});
      }
    }
    at = next;
  }
  return changed;
}

}  // namespace base::input::display_map::text_wrapper
