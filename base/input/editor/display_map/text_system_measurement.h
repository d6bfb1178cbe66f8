#pragma once

// The line measurer over the window's real text system, used by the display map between frames.

#include <memory>

#include "base/input/editor/display_map/line_measurer.h"
#include "ui/text/platform_text_system.h"

namespace base::input::display_map::text_wrapper {

// Measures with the platform's text system: text shaped as one run in the wrapper's font and size, and lines with
// fixed-width elements wrapped by the same greedy fill as plain lines. It shapes through the platform directly,
// not through the window's cache of shaped lines: filling a row measures many prefixes that no frame paints, and
// a full wrap of a long text would fill that cache with all of them.
class TextSystemMeasurement : public TextMeasurement {
 public:
  explicit TextSystemMeasurement(ui::PlatformTextSystem& text_system) : text_system_(text_system) {}
  // Shares ownership of the text system: a display map keeps its measurement between frames, and a window's
  // text system can be replaced while an editor lives on.
  explicit TextSystemMeasurement(std::shared_ptr<ui::PlatformTextSystem> text_system)
      : owner_(std::move(text_system)), text_system_(*owner_) {}
  std::unique_ptr<LineMeasurer> line_measurer(const ui::Font& font, float font_size) override;
  bool measures_with(const ui::PlatformTextSystem& text_system) const { return &text_system_ == &text_system; }

 private:
  std::shared_ptr<ui::PlatformTextSystem> owner_;
  ui::PlatformTextSystem& text_system_;
};

}  // namespace base::input::display_map::text_wrapper
