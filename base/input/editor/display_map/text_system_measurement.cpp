#include "base/input/editor/display_map/text_system_measurement.h"

#include "base/input/editor/display_map/line_wrap.h"

namespace base::input::display_map::text_wrapper {
namespace {

class PlatformMeasurer : public LineMeasurer {
 public:
  PlatformMeasurer(ui::PlatformTextSystem& text_system, const ui::Font& font, float font_size)
      : text_system_(text_system), font_(text_system.font_id(font)), font_size_(font_size) {}

  float width(std::string_view text) override {
    const ui::FontRun run{text.size(), font_};
    return text_system_.layout_line(text, font_size_, std::span(&run, 1)).width;
  }

  std::vector<WrapBoundary> wrap_line(std::span<const WrapFragment> fragments, float wrap_width) override {
    return wrap_fragments(fragments, wrap_width, *this);
  }

 private:
  ui::PlatformTextSystem& text_system_;
  ui::FontId font_;
  float font_size_;
};

}  // namespace

std::unique_ptr<LineMeasurer> TextSystemMeasurement::line_measurer(const ui::Font& font, float font_size) {
  return std::make_unique<PlatformMeasurer>(text_system_, font, font_size);
}

}  // namespace base::input::display_map::text_wrapper
