#pragma once

// The line measurer over the window's real text system, used by the display map between frames.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/input/editor/display_map/line_measurer.h"
#include "ui/text/platform_text_system.h"
#include "ui/text/text_run.h"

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
  // The width of `text` shaped in `runs` at `font_size`; shaped again only when not measured lately.
  float width(std::string_view text, std::span<const ui::FontRun> runs, float font_size);

 private:
  std::shared_ptr<ui::PlatformTextSystem> owner_;
  ui::PlatformTextSystem& text_system_;
  // Widths measured lately, by runs, size and text. Re-wrapping a line after an edit measures mostly what the last
  // wrap of it measured: the rows before the edit, and the rows after it once a row ends where it used to. Each
  // width keeps the generation that last used it, and two generations keep what the latest wraps used: once the
  // current one has used its share, those the one before it did not use are forgotten. One look-up finds a width
  // of either generation.
  struct Width {
    float width = 0;
    std::uint64_t generation = 0;
  };
  std::unordered_map<std::string, Width> widths_;
  std::uint64_t generation_ = 0;
  std::size_t used_ = 0;  // widths the current generation measured or used again
  std::string key_;       // the key being looked up, kept to spare an allocation per look-up
};

}  // namespace base::input::display_map::text_wrapper
