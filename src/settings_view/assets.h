#pragma once
// The application's embedded files: the six SVG icons of the settings panel, the titlebar and the spinner, handed
// to the UI layer as its asset source at start-up.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/asset_source.h"

namespace settings_view {

class Assets : public ui::AssetSource {
 public:
  // The bytes of the file at exactly one of the six paths ("icons/palette.svg"); nothing for any other path.
  std::optional<std::vector<std::uint8_t>> load(std::string_view path) const override;
  // The six paths, always all of them, whatever the prefix.
  std::vector<std::string> list(std::string_view prefix) const override;
};

}  // namespace settings_view
