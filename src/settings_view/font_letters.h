#pragma once
// What the font lists ask the text system before they draw a family's name in that family: whether it draws the
// name's letters. A family of symbols would draw its own name as symbols; the shell answers from the platform,
// and by default every family draws its letters.

#include <functional>
#include <string_view>

namespace settings_view {

struct FontLetters {
  std::function<bool(std::string_view family, std::string_view text)> draws;

  bool operator()(std::string_view family, std::string_view text) const { return !draws || draws(family, text); }
};

}  // namespace settings_view
