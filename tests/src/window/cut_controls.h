#pragma once
// What a writer could not read or reach inside one element of the last frame (a panel's body, a card): a control
// (an element with an id) running past its left or right edge, and a text of it that a control it is not part of
// lies over. A body that scrolls sideways (`scroll`, its handle) reaches across its whole content: only what runs
// past that is cut. Drawn with the monospace text system, whose glyph ids are code points.

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "lib/unicode/utf8.h"
#include "ui/element/window_renderer.h"
#include "ui/layout/scroll_handle.h"

namespace harness {

inline bool overlap(const ui::Bounds& a, const ui::Bounds& b) {
  return a.origin.x < ui::right(b) && b.origin.x < ui::right(a) && a.origin.y < b.origin.y + b.size.height &&
         b.origin.y < a.origin.y + a.size.height;
}

inline bool inside(const ui::Bounds& inner, const ui::Bounds& outer) {
  return inner.origin.x >= outer.origin.x - 0.5f && inner.origin.y >= outer.origin.y - 0.5f &&
         ui::right(inner) <= ui::right(outer) + 0.5f &&
         inner.origin.y + inner.size.height <= outer.origin.y + outer.size.height + 0.5f;
}

inline std::vector<std::string> hidden_or_cut(const ui::WindowRenderer& renderer, const ui::ElementId& body_id,
                                              const std::optional<ui::ScrollHandle>& scroll = std::nullopt) {
  std::vector<std::string> out;
  std::optional<ui::Bounds> body;
  for (const auto& [path, bounds] : renderer.element_bounds())
    if (path.back() == body_id) body = bounds;
  if (!body) return {"no " + body_id.name};
  // Across, what the body shows or scrolls to.
  ui::Bounds across = *body;
  if (scroll) {
    across.origin.x += scroll->offset().x;
    across.size.width = std::max(body->size.width, scroll->content_size().width);
  }
  std::vector<std::pair<std::string, ui::Bounds>> controls;
  for (const auto& [path, bounds] : renderer.element_bounds()) {
    if (std::find(path.begin(), path.end(), body_id) == path.end()) continue;
    if (path.back() == body_id) continue;
    std::string name = path.back().name + (path.back().index ? "/" + std::to_string(*path.back().index) : "");
    if (ui::right(bounds) > ui::right(across) + 0.5f || bounds.origin.x < across.origin.x - 0.5f)
      out.push_back(name + " is cut at the body's edge");
    // What shows of it: what its id'd ancestors inside the body (a scrolling list) leave in view.
    ui::Bounds shown = bounds;
    for (auto end = std::find(path.begin(), path.end(), body_id) + 1; end < path.end(); ++end) {
      const auto ancestor = renderer.element_bounds().find(ui::GlobalElementId(path.begin(), end));
      if (ancestor == renderer.element_bounds().end()) continue;
      const float top = std::max(shown.origin.y, ancestor->second.origin.y);
      const float bottom =
          std::min(shown.origin.y + shown.size.height, ancestor->second.origin.y + ancestor->second.size.height);
      shown.origin.y = top;
      shown.size.height = std::max(0.0f, bottom - top);
    }
    if (shown.size.height > 0) controls.emplace_back(std::move(name), shown);
  }
  for (const auto& entry : renderer.scene().entries()) {
    const auto* run = std::get_if<ui::GlyphRun>(&entry.primitive);
    if (!run || run->glyphs.empty() || entry.opacity == 0) continue;
    // Only the body's own texts: those it clips (what lies under it, such as the document under a card, is not).
    if (!entry.mask || !inside(entry.mask->bounds, *body)) continue;
    // The monospace text system advances 10 px a glyph.
    ui::Bounds text{{run->positions.front().x, run->positions.front().y - run->font_size * 0.8f},
                    {run->positions.back().x + 10 - run->positions.front().x, run->font_size}};
    if (!across.contains(text.origin)) continue;
    // A text scrolled partly out of its clip is seen only within it.
    const float top = std::max(text.origin.y, entry.mask->bounds.origin.y);
    const float bottom =
        std::min(text.origin.y + text.size.height, entry.mask->bounds.origin.y + entry.mask->bounds.size.height);
    if (bottom <= top) continue;
    text.origin.y = top;
    text.size.height = bottom - top;
    std::string s;
    for (std::uint32_t g : run->glyphs) unicode::append_utf8(s, static_cast<char32_t>(g));
    if (ui::right(text) > ui::right(across) + 0.5f) out.push_back("\"" + s + "\" runs past the body");
    for (const auto& [name, bounds] : controls) {
      const bool holds = bounds.contains(text.origin) && bounds.contains({ui::right(text) - 1, text.origin.y});
      if (!holds && overlap(bounds, text)) out.push_back(name + " lies over \"" + s + "\"");
    }
  }
  return out;
}

}  // namespace harness
