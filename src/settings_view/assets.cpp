/*
 * Answers the UI layer's requests for embedded files from one compiled-in table that pairs each
 * path with its SVG text, so loading and listing can't disagree about which icons exist.
 */
#include "src/settings_view/assets.h"

#include <array>
#include <utility>

#include "settings_view_icons.h"

namespace settings_view {
namespace {

using namespace icons;

constexpr std::array<std::pair<std::string_view, std::string_view>, 6> FILES{{
    {"icons/palette.svg", ICON_PALETTE},
    {"icons/sparkles.svg", ICON_SPARKLES},
    {"icons/spell-check.svg", ICON_SPELL_CHECK},
    {"icons/refresh.svg", ICON_REFRESH},
    {"icons/spinner.svg", ICON_SPINNER},
    {"icons/play.svg", ICON_PLAY},
}};

}  // namespace

// A linear search with exact comparison: "icons/play.svg" matches, "play.svg" gives nothing. The
// returned vector is the caller's own copy of the bytes.
std::optional<std::vector<std::uint8_t>> Assets::load(std::string_view path) const {
  for (const auto& [name, svg] : FILES) {
    if (name == path) return std::vector<std::uint8_t>(svg.begin(), svg.end());
  }
  return std::nullopt;
}

std::vector<std::string> Assets::list(std::string_view) const {
  std::vector<std::string> paths;
  for (const auto& [name, svg] : FILES) paths.emplace_back(name);
  return paths;
}

}  // namespace settings_view
