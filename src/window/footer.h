#pragma once
// The footer under the document: the counts line, the editing model, one chip per kind of finding present and
// the writing review's status, all shown only while the pointer rests on it; a spinner while a review runs.

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/analysis/result.h"
#include "src/settings/settings.h"
#include "src/theme/theme.h"
#include "src/window/separated_rows.h"
#include "ui/element/div.h"

namespace window {

// The counters of the last analysis. Their eight finding counters are categories 0 to 7 of the chips.
using Counts = analysis::Counters;

// "1 word", "3 words": the count, a space, the noun, and "s" unless the count is exactly 1.
std::string counted(std::uint64_t count, std::string_view noun);
// At 250 words a minute: "m:ss reading".
std::string reading_time(std::uint64_t words);
// Words; and when there are any, sentences · paragraphs · characters, and the reading time.
std::string count_line(const Counts& counts);
// The same line's counts and the separators between them, where it may break.
Separated count_items(const Counts& counts);
// "Editing model: " and the chosen model's name.
std::string model_line(const settings::Model& model);

struct Chip {
  std::uint8_t category = 0;
  std::string label;  // "2 adverbs / hedges · aim ≤1"
  ui::Hsla color;     // the dot, before its alpha of 0.85
  bool operator==(const Chip&) const = default;
};
// One chip per finding category whose counter is not 0, in category order.
std::vector<Chip> footer_chips(const Counts& counts, const theme::Theme& theme);

struct FooterInputs {
  Counts counts;
  std::string model_line;
  std::optional<std::string> review_label;  // the review's status line, when it has one
  bool review_checking = false;             // a spinner shows while the review's check runs
  // The band's greatest height: it is never taller, and the lines that do not fit are cut inside it.
  float max_height = std::numeric_limits<float>::infinity();
};

// The element "footer".
ui::Div footer(const FooterInputs& in, const theme::Theme& theme, float zoom);

}  // namespace window
