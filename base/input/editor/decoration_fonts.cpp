#include "base/input/editor/decoration_fonts.h"

#include <algorithm>
#include <cstddef>
#include <map>

namespace base::input::decorations {

namespace tw = display_map::text_wrapper;

std::vector<tw::FontSpan> decoration_font_spans(const DecorationCollections<TextDecoration>& collections) {
  // The decorations that set a weight or a style, each with its place in the merge order.
  struct Mark {
    std::size_t start, end, rank;
    tw::FontOverride font;
  };
  std::vector<Mark> marks;
  std::size_t rank = 0;
  for (auto it = collections.collections().rbegin(); it != collections.collections().rend(); ++it) {
    for (const TextDecoration& d : it->second.entries) {
      if (!d.style.font_weight && !d.style.font_style) continue;
      marks.push_back({d.range.start, d.range.end, rank++, {d.style.font_weight, d.style.font_style}});
    }
  }
  std::vector<tw::FontSpan> spans;
  if (marks.empty()) return spans;
  // A sweep over the starts and ends, with the marks covering the stretch between two of them by rank.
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
  std::map<std::size_t, const Mark*> covering;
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

}  // namespace base::input::decorations
