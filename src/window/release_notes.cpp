/*
 * Builds the element tree for one version's notes from plain data, keeping no state between calls.
 * The note's items are walked twice, first for the framed changes and then for the fixed ones, so
 * each group keeps the note's order. Both passes draw their text and images through the same small
 * helpers, and the header's date falls back to its raw text when it can't be read.
 */
#include "src/window/release_notes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>

#include "ui/element/img.h"
#include "ui/element/text.h"

namespace window {

namespace {

constexpr std::array<std::string_view, 12> MONTHS = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// An unsigned 32-bit decimal number: an optional leading "+", then digits only, no overflow.
std::optional<uint32_t> unsigned_number(std::string_view piece) {
  // `from_chars` takes no leading plus, so one is removed here; a second plus then fails the digit
  // test.
  if (piece.starts_with('+')) piece.remove_prefix(1);
  // The empty test is needed because `all_of` holds for an empty range.
  if (piece.empty() || !std::ranges::all_of(piece, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  // Digits alone can still overflow: 4294967296 is one past the largest value and gives none.
  if (error != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
  return value;
}

ui::Div styled_text(std::string content, float size, std::optional<float> line_height, ui::FontWeight weight,
                    std::optional<ui::Hsla> color) {
  // An absent line height or colour leaves that field of the refinement untouched. The lambda
  // copies only the values it uses, so `content` is still whole when it is moved into the child.
  return ui::div()
      .text([=](ui::TextStyleRefinement& t) {
        t.font_size = ui::px(size);
        t.font_weight = weight;
        if (line_height) t.line_height = ui::px(*line_height);
        if (color) t.color = *color;
      })
      .child(ui::text(std::move(content)));
}

// An image drawn at the full width of its box and never shrunk.
ui::AnyElement image(const update::notes::Media& media) {
  return ui::AnyElement(
      ui::img(media.source, ui::Size{static_cast<float>(media.width), static_cast<float>(media.height)})
          .w(ui::percent(100))
          .style([](ui::Style& s) { s.flex_shrink = 0; }));
}

ui::Div item_box(const update::notes::Item& item, const theme::Theme& theme) {
  auto body = ui::div().flex_col().gap(ui::px(5)).p(ui::px(14));
  if (!item.title.empty()) {
    // The result of `child` is dropped and `body` used again, so this relies on `child` adding to
    // the element in place.
    std::move(body).child(styled_text(item.title, 14, std::nullopt, ui::FONT_WEIGHT_SEMIBOLD, std::nullopt));
  }
  if (!item.text.empty()) {
    std::move(body).child(styled_text(item.text, 13, 20, ui::FONT_WEIGHT_NORMAL, theme.muted));
  }
  // The padding sits on `body`, not on the box, so images run to the frame while the text is
  // inset; the hidden overflow cuts their corners to the rounding.
  auto box =
      ui::div().w(ui::percent(100)).flex_col().rounded(ui::px(10)).border({1, 1, 1, 1}, theme.border).overflow_hidden();
  for (const auto& media : item.media) std::move(box).child(image(media));
  return std::move(box).child(std::move(body));
}

ui::Div fixed_line(const update::notes::Item& item, const theme::Theme& theme) {
  std::string line = "\u2022 " + item.title;
  // The space goes in only between two non-empty parts, so a fix with just a text reads as bullet,
  // space, text.
  if (!item.title.empty() && !item.text.empty()) line += " ";
  line += item.text;
  auto group = ui::div().flex_col().gap(ui::px(5)).child(
      styled_text(std::move(line), 12, 17, ui::FONT_WEIGHT_NORMAL, theme.muted));
  for (const auto& media : item.media) std::move(group).child(image(media));
  return group;
}

}  // namespace

// Splits at the first two dashes and reads up to a third, if there is one. "2025-03" leaves the
// day piece empty, which is no number, so the date comes back as written.
std::string date_text(std::string_view date) {
  std::array<std::string_view, 3> pieces{};
  std::string_view rest = date;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const size_t dash = rest.find('-');
    pieces[i] = rest.substr(0, dash);
    if (dash == std::string_view::npos) break;
    rest.remove_prefix(dash + 1);
  }
  const auto month = unsigned_number(pieces[1]);
  const auto day = unsigned_number(pieces[2]);
  if (pieces[0].empty() || !month || *month < 1 || *month > 12 || !day) return std::string(date);
  // Going through the number drops leading zeros: "05" prints as 5, and month 3 picks index 2,
  // "Mar".
  return std::string(MONTHS[*month - 1]) + " " + std::to_string(*day);
}

ui::Div release_notes(const update::notes::Note& note, const theme::Theme& theme) {
  auto header = ui::div()
                    .flex_row()
                    .items(ui::AlignItems::Center)
                    .gap(ui::px(10))
                    .child(styled_text(note.version, 13, std::nullopt, ui::FONT_WEIGHT_MEDIUM, theme.muted))
                    .child(styled_text(date_text(note.date), 12, std::nullopt, ui::FONT_WEIGHT_NORMAL, theme.faint));
  auto stack = ui::div().flex_col().gap(ui::px(16)).child(std::move(header));
  for (const auto& item : note.items) {
    if (!item.fixed) std::move(stack).child(item_box(item, theme));
  }
  // Checked before building, so that a note without fixes gets no lone heading.
  if (std::ranges::any_of(note.items, [](const update::notes::Item& item) { return item.fixed; })) {
    auto fixes = ui::div().flex_col().gap(ui::px(5)).child(
        styled_text("Also fixed", 11, std::nullopt, ui::FONT_WEIGHT_MEDIUM, theme.faint)
            .margin({ui::px(0), ui::px(0), ui::px(3), ui::px(0)}));
    for (const auto& item : note.items) {
      if (item.fixed) std::move(fixes).child(fixed_line(item, theme));
    }
    std::move(stack).child(std::move(fixes));
  }
  return stack;
}

}  // namespace window
