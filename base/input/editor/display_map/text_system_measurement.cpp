#include "base/input/editor/display_map/text_system_measurement.h"

#include "base/input/editor/display_map/line_wrap.h"

namespace base::input::display_map::text_wrapper {
namespace {

class TextSystemMeasurer : public LineMeasurer {
 public:
  TextSystemMeasurer(ui::TextSystem& text_system, const ui::Font& font, float font_size)
      : text_system_(text_system), font_(font), font_size_(font_size) {}

  float width(std::string_view text) override {
    const ui::TextRun run{text.size(), font_, ui::black(), std::nullopt, std::nullopt, std::nullopt};
    return text_system_.shape_line(text, font_size_, std::span(&run, 1)).width();
  }

  std::vector<WrapBoundary> wrap_line(std::span<const WrapFragment> fragments, float wrap_width) override {
    return wrap_fragments(fragments, wrap_width, *this);
  }

 private:
  ui::TextSystem& text_system_;
  ui::Font font_;
  float font_size_;
};

}  // namespace

std::unique_ptr<LineMeasurer> TextSystemMeasurement::line_measurer(const ui::Font& font, float font_size) {
  return std::make_unique<TextSystemMeasurer>(text_system_, font, font_size);
}

}  // namespace base::input::display_map::text_wrapper
