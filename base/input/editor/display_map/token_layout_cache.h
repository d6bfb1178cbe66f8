#pragma once

// The measured widths of inline token chips, kept between frames so that the wrapper gets new metrics only when a
// width, the style or the tokens change.

#include <cstddef>
#include <optional>
#include <span>
#include <unordered_map>

#include "base/input/editor/display_map/inline_metric.h"
#include "base/input/editor/display_map/line_measurer.h"
#include "base/input/model/inline_tokens.h"
#include "lib/rope/rope.h"
#include "ui/text/font.h"

namespace base::input::token_presentation {

// The style token chips were measured in; a change makes every cached width stale.
struct TokenStyleKey {
  ui::Font font;
  float font_size = 0;
  float text_width = 0;
  float line_height = 0;
  bool soft_wrap_off = false;
  friend bool operator==(const TokenStyleKey&, const TokenStyleKey&) = default;
};

// A token's three texts identify its chip's look: tokens with equal texts share a measured width.
struct TokenKeyHash {
  std::size_t operator()(const inline_tokens::InlineToken& token) const;
};

// One chip as the text element measured it this frame.
struct MeasuredChip {
  inline_tokens::InlineToken token;
  float width = 0;
};

// What measuring the chips needs besides the widths: the tokens of the input in store order, and, to find the
// widest line while soft wrap is off, the text, the index of its longest line and a measurer in the text's style.
struct TokenLayoutInput {
  std::span<const inline_tokens::InlineTokenSpan> tokens;
  std::size_t revision = 0;
  const rope::Rope* text = nullptr;
  std::size_t longest_line = 0;
  display_map::text_wrapper::LineMeasurer* measurer = nullptr;  // null while soft wrap is on
};

// The memory of the chip-measuring step: measured widths per token key and the metrics last given to the
// wrapper, so that only a change of widths, style or tokens builds new metrics.
class TokenLayoutCache {
 public:
  // Takes this frame's measured chips. The metrics (token start, end, width, for every token with a width) are
  // rebuilt when the style or the token revision changed or a width is new or different; the list to give the
  // wrapper is returned either way.
  display_map::text_wrapper::InlineMetrics update(std::span<const MeasuredChip> measured, const TokenStyleKey& style,
                                                  const TokenLayoutInput& input);

  const display_map::text_wrapper::InlineMetrics& metrics() const { return metrics_; }
  std::size_t version() const { return version_; }
  const std::optional<TokenStyleKey>& style_key() const { return style_key_; }
  // The widest line, chips included; computed only while soft wrap is off.
  float widest_line_width() const { return widest_line_width_; }
  std::optional<float> width_of(const inline_tokens::InlineToken& token) const;

 private:
  float widest_line(const TokenLayoutInput& input) const;

  std::unordered_map<inline_tokens::InlineToken, float, TokenKeyHash> widths_;
  display_map::text_wrapper::InlineMetrics metrics_ =
      std::make_shared<const std::vector<display_map::text_wrapper::InlineMetric>>();
  std::size_t version_ = 0;
  std::optional<TokenStyleKey> style_key_;
  float widest_line_width_ = 0;
};

}  // namespace base::input::token_presentation
