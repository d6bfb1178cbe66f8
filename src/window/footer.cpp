/*
 * Turns the counts of an analysis into the footer's wording and its element tree. `count_items`
 * produces the parts and the separators between them; `count_line` joins these into one string and
 * `footer` draws them through `separated_line`, so both share one wording. `footer_chips` pairs
 * each finding counter with its entry in `CATEGORIES`, and `footer` lays the chips below the
 * counts. Nothing is kept between calls: everything is derived anew from the inputs.
 */
#include "src/window/footer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "src/view_parts/model_name.h"
#include "src/view_parts/spinner.h"
#include "ui/element/text.h"

namespace window {
namespace {

// The colour is a pointer to a member of the theme, so the table can be a compile-time constant
// and each call reads the colour from the theme it is given.
struct ChipCategory {
  std::string_view one;
  std::string_view several;
  ui::Hsla theme::Theme::*color;
};

// The order is a contract: `footer_chips` uses a counter's position in `finding_counters()` as the
// index here. A new counter needs an entry at the same position, or the lookup gives the wrong
// label or runs past the end.
constexpr std::array<ChipCategory, 8> CATEGORIES{{
    {"long sentence", "long sentences", &theme::Theme::mark_hard},
    {"very long sentence", "very long sentences", &theme::Theme::mark_very_hard},
    {"adverb / hedge", "adverbs / hedges", &theme::Theme::accent},
    {"passive", "passives", &theme::Theme::mark_passive},
    {"simpler alternative", "simpler alternatives", &theme::Theme::mark_weakener},
    {"weakener", "weakeners", &theme::Theme::mark_weakener},
    {"style issue", "style issues", &theme::Theme::mark_style},
    {"term to fix", "terms to fix", &theme::Theme::mark_term},
}};

// Rounded half away from zero.
std::uint64_t aim(std::uint64_t count, double per) { return static_cast<std::uint64_t>(std::round(count / per)); }

ui::TextStyleRefinement text_size(float px) {
  ui::TextStyleRefinement t;
  t.font_size = ui::px(px);
  return t;
}

}  // namespace

// Forms the plural by adding an "s", so it suits only regular nouns: 0 gives "0 words", 1 gives "1
// word".
std::string counted(std::uint64_t count, std::string_view noun) {
  std::string out = std::to_string(count) + " " + std::string(noun);
  if (count != 1) out += "s";
  return out;
}

std::string reading_time(std::uint64_t words) {
  // Assumes 250 words a minute and drops the fraction of a second: 437 words give 104 seconds,
  // shown as "1:44 reading". Minutes are not carried into hours, so 20000 words read "80:00
  // reading".
  std::uint64_t seconds = words * 60 / 250;
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%llu:%02llu reading", static_cast<unsigned long long>(seconds / 60),
                static_cast<unsigned long long>(seconds % 60));
  return buffer;
}

Separated count_items(const Counts& c) {
  // A text without words shows "0 words" alone, whatever the other counts are.
  if (c.words == 0) return {{counted(c.words, "word")}, {}};
  const std::string part = "   ·   ", count = " · ";
  // There is one separator fewer than items, and separator `i` stands after item `i`. The wide
  // ones set the word count and the reading time apart from the three counts between them.
  return {{counted(c.words, "word"), counted(c.sentences, "sentence"), counted(c.lines, "paragraph"),
           counted(c.characters, "character"), reading_time(c.words)},
          {part, count, count, part}};
}

std::string count_line(const Counts& c) {
  const Separated items = count_items(c);
  // `count_items` gives at least the word count, so there is a first item to start from.
  std::string line = items.items.front();
  for (std::size_t i = 1; i < items.items.size(); ++i) line += items.separators[i - 1] + items.items[i];
  return line;
}

std::string model_line(const settings::Model& model) {
  return "Editing model: " + std::string(view_parts::model_name(model.local_model()));
}

std::vector<Chip> footer_chips(const Counts& counts, const theme::Theme& theme) {
  std::vector<Chip> chips;
  auto counters = counts.finding_counters();
  for (std::uint8_t i = 0; i < counters.size(); ++i) {
    std::uint64_t n = counters[i];
    // Kinds without findings get no chip, so the list may be empty; the index stored in a chip is
    // the counter's, not its place in the list.
    if (n == 0) continue;
    const auto& cat = CATEGORIES[i];
    std::string label = std::to_string(n) + " " + std::string(n == 1 ? cat.one : cat.several);
    // These two indices are the adverb and passive entries of `CATEGORIES`. The aim is one per
    // three lines or one per five sentences, rounded: 10 lines give 3, 13 sentences give 3, and a
    // single line gives 0.
    if (i == 2) label += " · aim ≤" + std::to_string(aim(counts.lines, 3));
    if (i == 3) label += " · aim ≤" + std::to_string(aim(counts.sentences, 5));
    chips.push_back({i, std::move(label), theme.*cat.color});
  }
  return chips;
}

ui::Div footer(const FooterInputs& in, const theme::Theme& theme, float zoom) {
  using namespace ui;
  auto chips_row =
      div().flex_row().flex_wrap().items(AlignItems::Center).justify(JustifyContent::Center).gap(rems(0.75f));
  // The returned vector lives until the loop ends and is then discarded, so the labels can be
  // moved out of it.
  for (auto& chip : footer_chips(in.counts, theme)) {
    // Builder calls change the element in place; the one they return is the same.
    std::move(chips_row).child(div()
                                   .flex_row()
                                   .items(AlignItems::Center)
                                   .gap(rems(0.375f))
                                   .child(div().size(px(6 * zoom)).rounded(px(9999)).bg(chip.color.with_alpha(0.85f)))
                                   .child(text(std::move(chip.label))));
  }
  // The column shrinks to the band and clips: the lines that do not fit end at its foot, never over the text.
  auto column = div()
                    .padding({rems(0.5f), px(0), rems(0.5f), px(0)})
                    .flex_col()
                    .items(AlignItems::Center)
                    .gap(rems(0.375f))
                    .overflow_hidden()
                    .opacity(0)
                    .group_hover("footer", [](StyleRefinement& s) { s.opacity = 1; })
                    .child(separated_line(count_items(in.counts)))
                    .child(div().text_style(text_size(11 * zoom)).child(text(in.model_line)))
                    .child(std::move(chips_row));
  if (in.review_label) {
    std::move(column).child(div()
                                .max_w(px(860 * zoom))
                                .padding({px(0), px(32 * zoom), px(0), px(32 * zoom)})
                                .text_style(text_size(11 * zoom))
                                .child(text(*in.review_label)));
  }
  auto muted = theme.muted;
  // The group name must match the one in the column's `group_hover`, which makes the text visible
  // while the pointer is over the footer. The minimum height is capped by `max_height` so that the
  // two limits cannot conflict: at zoom 1.5 it would be 84 px, but a limit of 60 lowers it to 60.
  auto out = div()
                 .id("footer")
                 .group("footer")
                 .relative()
                 .w(percent(100))
                 .min_h(px(std::min(56 * zoom, in.max_height)))
                 .max_h(px(in.max_height))
                 .flex_col()
                 .flex_none()
                 .items(AlignItems::Center)
                 .justify(JustifyContent::Center)
                 .overflow_hidden()
                 .text_style(text_size(12 * zoom))
                 .text([muted](TextStyleRefinement& t) { t.color = muted, t.text_align = TextAlign::Center; })
                 .child(std::move(column));
  // The spinner is a child of the footer and not of the column, so it shows even while the column
  // is transparent. Being absolute, it takes no room from the text.
  if (in.review_checking) {
    std::move(out).child(div()
                             .absolute()
                             .inset({Length::automatic(), px(16 * zoom), px(10 * zoom), Length::automatic()})
                             .child(view_parts::spinner("review-status", 12, theme, zoom)));
  }
  return out;
}

}  // namespace window
