/*
 * Keeps the installed family names and answers lookups from them, choosing the fallback family
 * once at construction through that same lookup.
 */
#include "src/window/installed_fonts.h"

#include <algorithm>
#include <array>
#include <utility>

namespace window {

namespace {

// The document font's preferred families, first choice first.
constexpr std::array<std::string_view, 3> PREFERRED_FONTS = {"Charter", "Iowan Old Style", "Georgia"};

}  // namespace

InstalledFonts::InstalledFonts(std::vector<std::string> installed) : families(std::move(installed)) {
  for (std::string_view family : PREFERRED_FONTS) {
    // Stops at the first hit: with Georgia and Charter installed, Charter wins.
    if ((preferred = find(family))) break;
  }
}

std::optional<base::SharedString> InstalledFonts::find(std::string_view family) const {
  if (std::ranges::find(families, family) == families.end()) return std::nullopt;
  return base::SharedString(family);
}

}  // namespace window
