#include "base/input/editor/decoration_fonts.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <span>
#include <utility>

#include "base/input/editor/display_map/display_map.h"

namespace base::input::decorations {

namespace tw = display_map::text_wrapper;

namespace {

// A decoration that sets a weight or a style, with its place in the merge order: the collections from the highest
// id down, within one in the owner's order.
struct Mark {
  std::size_t start, end;
  std::pair<std::size_t, std::size_t> rank;
  tw::FontOverride font;
};

Mark mark_of(const TextDecoration& d, std::size_t collection, std::size_t position) {
  return {d.range.start, d.range.end, {collection, position}, {d.style.font_weight, d.style.font_style}};
}

// A sweep over the marks' starts and ends, with the marks covering the stretch between two of them by rank: the
// stretches where the font differs from the text's, neighbours with one font joined.
std::vector<tw::FontSpan> sweep(const std::vector<Mark>& marks) {
  std::vector<tw::FontSpan> spans;
  struct Boundary {
    std::size_t at;
    bool opens;
    const Mark* mark;
  };
  std::vector<Boundary> boundaries;
  boundaries.reserve(2 * marks.size());
  for (const Mark& m : marks) {
    boundaries.push_back({m.start, true, &m});
    boundaries.push_back({m.end, false, &m});
  }
  std::sort(boundaries.begin(), boundaries.end(), [](const Boundary& a, const Boundary& b) { return a.at < b.at; });
  std::map<std::pair<std::size_t, std::size_t>, const Mark*> covering;
  for (std::size_t k = 0; k < boundaries.size();) {
    const std::size_t at = boundaries[k].at;
    for (; k < boundaries.size() && boundaries[k].at == at; ++k) {
      if (boundaries[k].opens) {
        covering.emplace(boundaries[k].mark->rank, boundaries[k].mark);
      } else {
        covering.erase(boundaries[k].mark->rank);
      }
    }
    if (k == boundaries.size() || covering.empty()) continue;
    tw::FontOverride font;
    for (auto m = covering.rbegin(); m != covering.rend() && !(font.weight && font.style); ++m) {
      if (!font.weight) font.weight = m->second->font.weight;
      if (!font.style) font.style = m->second->font.style;
    }
    const std::size_t end = boundaries[k].at;
    if (!spans.empty() && spans.back().end == at && spans.back().font == font) {
      spans.back().end = end;
    } else {
      spans.push_back({at, end, font});
    }
  }
  return spans;
}

// The fonts of the bytes [from, to) alone, from the decorations reaching into them.
std::vector<tw::FontSpan> fonts_within(const DecorationCollections<TextDecoration>& collections, std::size_t from,
                                       std::size_t to) {
  std::vector<Mark> marks;
  std::size_t collection = 0;
  for (auto it = collections.collections().rbegin(); it != collections.collections().rend(); ++it, ++collection) {
    it->second.entries.query(from, to, [&](std::size_t position, const TextDecoration& d) {
      if (!sets_font(d)) return;
      Mark m = mark_of(d, collection, position);
      m.start = std::max(m.start, from);
      m.end = std::min(m.end, to);
      marks.push_back(m);
    });
  }
  return sweep(marks);
}

}  // namespace

std::vector<tw::FontSpan> decoration_font_spans(const DecorationCollections<TextDecoration>& collections) {
  std::vector<Mark> marks;
  std::size_t collection = 0;
  for (auto it = collections.collections().rbegin(); it != collections.collections().rend(); ++it, ++collection) {
    const DecorationIndex<TextDecoration>& entries = it->second.entries;
    entries.visit(0, entries.size(), [&](std::size_t position, const TextDecoration& d) {
      if (sets_font(d)) marks.push_back(mark_of(d, collection, position));
      return true;
    });
  }
  return sweep(marks);
}

tw::FontSpans all_font_spans(const DecorationCollections<TextDecoration>& collections) {
  return std::make_shared<const tw::FontSpanList>(decoration_font_spans(collections));
}

// Whether two of `spans` meet at `at` in one font, where a single span should be.
bool splits_at(const tw::FontSpanList& spans, std::size_t at) {
  std::vector<tw::FontSpan> around;
  spans.visit(at == 0 ? 0 : at - 1, at + 1, [&](const tw::FontSpan& span) { around.push_back(span); });
  return around.size() == 2 && around[0].end == at && around[1].start == at && around[0].font == around[1].font;
}

tw::FontSpans mended_font_spans(const DecorationCollections<TextDecoration>& collections, const tw::FontSpans& spans,
                                std::vector<ByteRange> changed) {
  std::ranges::sort(changed, {}, &ByteRange::start);
  const tw::FontSpanList& old = *spans;
  // The stretches to read again: the changed ranges, those that meet joined. Only their bytes are read; the spans
  // reaching past them are cut at their edges, so that a span of a whole document (a quote's italic) is not read
  // again for the letter typed at its end.
  std::vector<tw::FontStretch> stretches;
  bool same = true;
  for (std::size_t next = 0; next < changed.size();) {
    const std::size_t from = changed[next].start;
    std::size_t to = changed[next].end;
    for (; next < changed.size() && changed[next].start <= to; ++next) to = std::max(to, changed[next].end);
    tw::FontStretch stretch{from, to, from < to ? fonts_within(collections, from, to) : std::vector<tw::FontSpan>{}};
    // Spans the edit brought together in one font (the text between them deleted) are joined too.
    same = same && stretch.fonts == old.within(from, to) && !splits_at(old, from) && !splits_at(old, to);
    stretches.push_back(std::move(stretch));
  }
  // Most changes leave the fonts as they were: the list is then kept, not copied.
  if (same) return spans;
  return std::make_shared<const tw::FontSpanList>(old.spliced(stretches));
}

void follow_decoration_fonts(display_map::DisplayMap& map, const DecorationCollections<TextDecoration>& collections,
                             bool masked, tw::TextMeasurement& measurement) {
  const std::uint64_t source = masked ? std::numeric_limits<std::uint64_t>::max() : collections.revision();
  if (map.font_spans_source() == source) return;
  map.set_font_spans(masked ? nullptr : collections.font_spans(), source, measurement);
}

}  // namespace base::input::decorations
