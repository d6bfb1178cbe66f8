#include "base/input/editor/display_map/text_system_measurement.h"

#include <cstring>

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
      : measurement_(measurement), font_(text_system.font_id(font)), font_size_(font_size) {}

  float width(std::string_view text) override { return measurement_.width(text, font_, font_size_); }

  std::vector<WrapBoundary> wrap_line(std::span<const WrapFragment> fragments, float wrap_width) override {
    return wrap_fragments(fragments, wrap_width, *this);
  }

 private:
  TextSystemMeasurement& measurement_;
  ui::FontId font_;
  float font_size_;
};

}  // namespace

std::unique_ptr<LineMeasurer> TextSystemMeasurement::line_measurer(const ui::Font& font, float font_size) {
  return std::make_unique<PlatformMeasurer>(*this, text_system_, font, font_size);
}

float TextSystemMeasurement::width(std::string_view text, ui::FontId font, float font_size) {
  key_.resize(sizeof font.value + sizeof font_size);
  std::memcpy(key_.data(), &font.value, sizeof font.value);
  std::memcpy(key_.data() + sizeof font.value, &font_size, sizeof font_size);
  key_.append(text);
  if (const auto recent = recent_widths_.find(key_); recent != recent_widths_.end()) return recent->second;
  float width = 0;
  if (const auto older = older_widths_.find(key_); older != older_widths_.end()) {
    width = older->second;
  } else {
    const ui::FontRun run{text.size(), font};
    width = text_system_.layout_line(text, font_size, std::span(&run, 1)).width;
  }
  if (recent_widths_.size() == WIDTHS_PER_GENERATION) {
    older_widths_ = std::move(recent_widths_);
    recent_widths_.clear();
  }
  recent_widths_.emplace(key_, width);
  return width;
}

}  // namespace base::input::display_map::text_wrapper
