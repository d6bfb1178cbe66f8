#include "ui/text/text_system.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "lib/unicode/grapheme.h"
#include "lib/unicode/line_break.h"

namespace ui {

namespace {

// The value kept under `key` from this frame or the one before (then moved into this frame's map), else
// `make(key)` kept from now on.
template <class Map, class Make>
const typename Map::mapped_type& kept(Map& current, Map& previous, typename Map::key_type key, Make make) {
  if (auto it = current.find(key); it != current.end()) return it->second;
  if (auto it = previous.find(key); it != previous.end()) {
    auto value = std::move(it->second);
    previous.erase(it);
    return current.emplace(std::move(key), std::move(value)).first->second;
  }
  auto value = make(std::as_const(key));
  return current.emplace(std::move(key), std::move(value)).first->second;
}

}  // namespace

std::size_t TextSystem::KeyHash::operator()(const Key& key) const { return key.hash; }

std::size_t TextSystem::WrapKeyHash::operator()(const WrapKey& key) const {
  return KeyHash{}(key.line) ^ (std::hash<float>{}(key.width) << 3);
}

FontId TextSystem::resolve_font(const Font& font) {
  for (const auto& [known, id] : fonts_) {
    if (known == font) return id;
  }
  FontId id = platform_->font_id(font);
  fonts_.emplace_back(font, id);
  return id;
}

TextSystem::Key TextSystem::key_of(std::string_view text, Pixels font_size, std::span<const TextRun> runs,
                                   TextDirection paragraph) {
  // Neighbouring runs of one font and colour are shaped as one: runs that differ only in their background or
  // decorations (a mark that moved) do not shape the line again. A glyph still finds its colour by the start of
  // its run of text.
  Key key{0, std::string(text), font_size, {}, paragraph};
  key.runs.reserve(runs.size());
  const TextRun* previous = nullptr;
  for (const TextRun& run : runs) {
    const FontId font = resolve_font(run.font);
    if (previous && key.runs.back().font == font && previous->color == run.color) {
      key.runs.back().len += run.len;
    } else {
      key.runs.push_back({run.len, font});
    }
    previous = &run;
  }
  key.hash = std::hash<std::string_view>{}(text) ^ (std::hash<float>{}(font_size) << 1) ^
             (static_cast<std::size_t>(paragraph) << 2);
  for (const FontRun& run : key.runs) key.hash = key.hash * 31 + run.len * 7 + run.font.value;
  return key;
}

std::shared_ptr<const LineLayout> TextSystem::layout(std::string_view text, Pixels font_size,
                                                     std::span<const TextRun> runs, TextDirection paragraph) {
  return kept(current_, previous_, key_of(text, font_size, runs, paragraph), [&](const Key& key) {
    return std::make_shared<const LineLayout>(platform_->layout_line(text, font_size, key.runs, paragraph));
  });
}

ShapedLine TextSystem::shape_line(std::string_view text, Pixels font_size, std::span<const TextRun> runs,
                                  TextDirection paragraph) {
  return ShapedLine(std::string(text), layout(text, font_size, runs, paragraph), {runs.begin(), runs.end()});
}

std::shared_ptr<const LineLayout> TextSystem::line_layout(std::string_view text, Pixels font_size,
                                                          std::span<const TextRun> runs, TextDirection paragraph) {
  return layout(text, font_size, runs, paragraph);
}

std::shared_ptr<const std::vector<unicode::LineBreak>> TextSystem::line_breaks(std::string_view text) {
  return kept(current_breaks_, previous_breaks_, std::string(text), [&](const std::string&) {
    return std::make_shared<const std::vector<unicode::LineBreak>>(unicode::line_breaks(text));
  });
}

Pixels TextSystem::min_content_width(std::string_view text, Pixels font_size, std::span<const TextRun> runs) {
  return kept(current_min_widths_, previous_min_widths_, key_of(text, font_size, runs, TextDirection::Auto),
              [&](const Key&) {
                const std::shared_ptr<const LineLayout> line = layout(text, font_size, runs, TextDirection::Auto);
                Pixels widest = 0;
                std::size_t start = 0;
                CaretWalk from(*line), to(*line);
                for (const unicode::LineBreak& brk : *line_breaks(text)) {
                  widest = std::max(widest, trimmed_width(from, to, text, start, brk.offset));
                  start = brk.offset;
                }
                return widest;
              });
}

std::shared_ptr<const TextSystem::WrappedLine> TextSystem::wrap_line(std::string_view text, Pixels font_size,
                                                                     std::span<const TextRun> runs, Pixels width) {
  // A text drawn again unchanged is measured, prepainted and painted at the same width: wrapped once.
  return kept(
      current_wraps_, previous_wraps_, WrapKey{key_of(text, font_size, runs, TextDirection::Auto), width},
      [&](const WrapKey&) { return std::make_shared<const WrappedLine>(wrap_uncached(text, font_size, runs, width)); });
}

TextSystem::WrappedLine TextSystem::wrap_uncached(std::string_view text, Pixels font_size,
                                                  std::span<const TextRun> runs, Pixels width) {
  std::shared_ptr<const LineLayout> line = layout(text, font_size, runs, TextDirection::Auto);
  CaretWalk from(*line), to(*line);
  auto row_width = [&](std::size_t start, std::size_t end) { return trimmed_width(from, to, text, start, end); };
  std::vector<std::size_t> starts;
  std::size_t row = 0;
  std::size_t last_fit = 0;  // the last break opportunity whose row fits, 0 when none does
  for (const unicode::LineBreak& brk : *line_breaks(text)) {
    // This opportunity overflows: end rows at the last that fitted, or cut the word between graphemes.
    while (row_width(row, brk.offset) > width) {
      std::size_t end = last_fit;
      if (end <= row) {
        end = unicode::next_grapheme_boundary(text, row);
        for (std::size_t next = end; next < brk.offset; next = unicode::next_grapheme_boundary(text, next)) {
          if (row_width(row, next) > width) break;
          end = next;
        }
        while (end < brk.offset && (text[end] == ' ' || text[end] == '\t')) ++end;  // spaces hang
      }
      if (end >= text.size()) break;
      starts.push_back(end);
      row = end;
      last_fit = 0;
    }
    if (row_width(row, brk.offset) <= width) last_fit = brk.offset;
    // A line feed (or another forced break) inside the text always starts a new row.
    if (brk.mandatory && brk.offset < text.size() && brk.offset > row) {
      starts.push_back(brk.offset);
      row = brk.offset;
      last_fit = 0;
    }
  }
  // The rows' widths, walked afresh from the start: the walks above went back for every cut word.
  WrappedLine wrapped{std::move(starts), 0};
  CaretWalk row_from(*line), row_to(*line);
  std::size_t start = 0;
  for (std::size_t k = 0; k <= wrapped.starts.size(); ++k) {
    const std::size_t end = k < wrapped.starts.size() ? wrapped.starts[k] : text.size();
    wrapped.widest = std::max(wrapped.widest, trimmed_width(row_from, row_to, text, start, end));
    start = end;
  }
  return wrapped;
}

void TextSystem::finish_frame() {
  previous_ = std::move(current_);
  current_.clear();
  previous_wraps_ = std::move(current_wraps_);
  current_wraps_.clear();
  previous_breaks_ = std::move(current_breaks_);
  current_breaks_.clear();
  previous_min_widths_ = std::move(current_min_widths_);
  current_min_widths_.clear();
}

}  // namespace ui
