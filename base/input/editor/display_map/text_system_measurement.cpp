#include "base/input/editor/display_map/text_system_measurement.h"

#include <cstring>
#include <utility>
#include <vector>

#include "base/input/editor/display_map/line_wrap.h"

namespace base::input::display_map::text_wrapper {
namespace {

// The widths one generation of the cache holds: re-wrapping a paragraph measures a hundred or two rows and row
// prefixes, and the cache stays under about 2 MB.
constexpr std::size_t WIDTHS_PER_GENERATION = 4096;

class PlatformMeasurer : public LineMeasurer {
 public:
  PlatformMeasurer(TextSystemMeasurement& measurement, ui::PlatformTextSystem& text_system, const ui::Font& font,
                   float font_size)
      : measurement_(measurement), text_system_(text_system), font_(font), font_size_(font_size) {
    fonts_.push_back({{}, text_system.font_id(font)});
  }

  float width(std::string_view text) override {
    const ui::FontRun run{text.size(), fonts_.front().second};
    return measurement_.width(text, std::span(&run, 1), font_size_);
  }

  float styled_width(std::string_view text, std::span<const FontPiece> pieces) override {
    runs_.clear();
    for (const FontPiece& piece : pieces) {
      const ui::FontId font = font_for(piece.font);
      if (!runs_.empty() && runs_.back().font == font) {
        runs_.back().len += piece.len;
      } else {
        runs_.push_back({piece.len, font});
      }
    }
    return measurement_.width(text, runs_, font_size_);
  }

  std::vector<WrapBoundary> wrap_line(std::span<const WrapFragment> fragments, float wrap_width) override {
    return wrap_fragments(fragments, wrap_width, *this);
  }

 private:
  // A measurer lives through one wrap, which meets a handful of overrides at most.
  ui::FontId font_for(const FontOverride& override) {
    for (const auto& [known, id] : fonts_) {
      if (known == override) return id;
    }
    const ui::FontId id = text_system_.font_id(override.applied_to(font_));
    fonts_.emplace_back(override, id);
    return id;
  }

  TextSystemMeasurement& measurement_;
  ui::PlatformTextSystem& text_system_;
  ui::Font font_;
  float font_size_;
  std::vector<std::pair<FontOverride, ui::FontId>> fonts_;  // the wrapper's own font first
  std::vector<ui::FontRun> runs_;
};

}  // namespace

std::unique_ptr<LineMeasurer> TextSystemMeasurement::line_measurer(const ui::Font& font, float font_size) {
  return std::make_unique<PlatformMeasurer>(*this, text_system_, font, font_size);
}

float TextSystemMeasurement::width(std::string_view text, std::span<const ui::FontRun> runs, float font_size) {
  // The key: the size, the runs and the text.
  key_.resize(sizeof font_size + runs.size() * (sizeof(std::size_t) + sizeof(ui::FontId::value)));
  char* at = key_.data();
  const auto put = [&at](const auto& value) {
    std::memcpy(at, &value, sizeof value);
    at += sizeof value;
  };
  put(font_size);
  for (const ui::FontRun& run : runs) {
    put(run.len);
    put(run.font.value);
  }
  key_.append(text);
  const auto [entry, measured] = widths_.try_emplace(key_);
  if (!measured) {
    // Used again: kept for the generation after this one too.
    if (entry->second.generation != generation_) {
      entry->second.generation = generation_;
      ++used_;
    }
  } else {
    // A line is as wide in either direction (its glyphs' advances, whatever their order), so a row's width is
    // measured without its paragraph's.
    entry->second = {text_system_.line_width(text, font_size, runs, ui::TextDirection::Auto), generation_};
    ++used_;
  }
  const float width = entry->second.width;
  if (used_ == WIDTHS_PER_GENERATION) {
    ++generation_;
    used_ = 0;
    std::erase_if(widths_, [&](const auto& known) { return known.second.generation + 1 < generation_; });
  }
  return width;
}

}  // namespace base::input::display_map::text_wrapper
