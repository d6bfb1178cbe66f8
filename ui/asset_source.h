#pragma once
// Files the application embeds (icons and the like), addressed by relative paths such as "icons/play.svg".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class AssetSource {
 public:
  virtual ~AssetSource() = default;
  // The file's bytes, or absent when there is no such file.
  virtual std::optional<std::vector<std::uint8_t>> load(std::string_view path) const = 0;
  // The paths that start with `prefix`.
  virtual std::vector<std::string> list(std::string_view prefix) const = 0;
};

}  // namespace ui
