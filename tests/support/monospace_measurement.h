#pragma once

// A line measurer for the wrapping tests: every character 10 px wide (12 px in bold), with a record of what it
// measured and scripted answers for lines that hold elements.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/input/editor/display_map/line_measurer.h"
#include "lib/unicode/utf8.h"

namespace base::input::display_map::testing {

using text_wrapper::WrapBoundary;
using text_wrapper::WrapFragment;

// Every character is 10 px wide, 12 px in a bold weight, but combining diacritical marks, which take no room.
// Counts the texts it shapes and keeps the fragments of the lines with elements, answering them with scripted
// boundaries.
class MonospaceMeasurement : public text_wrapper::TextMeasurement {
 public:
  static constexpr float ADVANCE = 10;
  static constexpr float BOLD_ADVANCE = 12;

  static float width_of(std::string_view text, float advance = ADVANCE) {
    float width = 0;
    for (std::size_t i = 0; i < text.size();) {
      const unicode::Decoded c = unicode::decode(text, i);
      if (c.code_point < 0x300 || c.code_point > 0x36F) width += advance;
      i += c.length;
    }
    return width;
  }
  static float width_of(std::string_view text, std::span<const text_wrapper::FontPiece> pieces) {
    float width = 0;
    std::size_t at = 0;
    for (const text_wrapper::FontPiece& piece : pieces) {
      const bool bold = piece.font.weight && piece.font.weight->value >= 600;
      width += width_of(text.substr(at, piece.len), bold ? BOLD_ADVANCE : ADVANCE);
      at += piece.len;
    }
    return width;
  }

  std::unique_ptr<text_wrapper::LineMeasurer> line_measurer(const ui::Font&, float) override {
    return std::make_unique<Measurer>(*this);
  }

  int shaped = 0;
  // One entry per line handed to the platform wrapper: its fragments as "text" or "[width/len]".
  std::vector<std::vector<std::string>> wrapped_lines;
  std::vector<WrapBoundary> boundaries;  // the answer to every line with elements

 private:
  class Measurer : public text_wrapper::LineMeasurer {
   public:
    explicit Measurer(MonospaceMeasurement& owner) : owner_(owner) {}
    float width(std::string_view text) override {
      ++owner_.shaped;
      return width_of(text);
    }
    float styled_width(std::string_view text, std::span<const text_wrapper::FontPiece> pieces) override {
      ++owner_.shaped;
      return width_of(text, pieces);
    }
    std::vector<WrapBoundary> wrap_line(std::span<const WrapFragment> fragments, float) override {
      std::vector<std::string> described;
      for (const WrapFragment& fragment : fragments) {
        if (const auto* text = std::get_if<text_wrapper::TextFragment>(&fragment)) {
          described.emplace_back(text->text);
        } else {
          const auto& element = std::get<text_wrapper::ElementFragment>(fragment);
          described.push_back("[" + std::to_string(static_cast<int>(element.width)) + "/" +
                              std::to_string(element.len) + "]");
        }
      }
      owner_.wrapped_lines.push_back(std::move(described));
      return owner_.boundaries;
    }

   private:
    MonospaceMeasurement& owner_;
  };
};

}  // namespace base::input::display_map::testing
