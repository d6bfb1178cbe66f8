#pragma once
// The pixel size of a cached release-note image, read from the file's header: PNG, JPEG, GIF and WebP, each
// recognised by its content, not by a name.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace update::notes {

struct ImageSize {
  uint32_t width = 0;
  uint32_t height = 0;
  bool operator==(const ImageSize&) const = default;
};

// The size of the image in `file`; none when it cannot be read, its format is not one of the four, or a side
// is 0.
std::optional<ImageSize> image_size(const std::filesystem::path& file);

}  // namespace update::notes
