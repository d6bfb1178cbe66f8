#pragma once
// Whether an installed font family draws a text in letters: a family of symbols maps letters to pictures, or
// has no glyphs for them at all.

#include <string_view>

namespace ui {

// True when `family` has a glyph for every character of `text` (spaces aside) and is not a family of symbols (a
// symbol-encoded face); an unknown family answers for the face the platform puts in its place.
bool family_draws_letters(std::string_view family, std::string_view text);

}  // namespace ui
