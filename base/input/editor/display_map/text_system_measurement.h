#pragma once

#include <memory>

#include "base/input/editor/display_map/line_measurer.h"
#include "ui/text/text_system.h"

namespace base::input::display_map::text_wrapper {

// Measures with a window's text system: text shaped as one run in the wrapper's font and size, and lines with
// fixed-width elements wrapped by the same greedy fill as plain lines.
class TextSystemMeasurement : public TextMeasurement {
 public:
  explicit TextSystemMeasurement(ui::TextSystem& text_system) : text_system_(text_system) {}
  std::unique_ptr<LineMeasurer> line_measurer(const ui::Font& font, float font_size) override;

 private:
  ui::TextSystem& text_system_;
};

}  // namespace base::input::display_map::text_wrapper
