/*
 * Works out an image's size from its header. The first 30 bytes choose the way: a WebP header is
 * decoded here from those bytes alone, while a PNG, JPEG or GIF signature sends the open file to
 * stb. Both ways end at one check that turns a zero side into no size.
 */
#include "src/update/image_size.h"

#include <stb_image.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string_view>

namespace update::notes {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Room for the RIFF header and the first chunk's header fields of a WebP file.
constexpr size_t HEAD = 30;

// The loop runs backwards because the last byte is the highest: 20 03 (hex) gives 0x0320, which is
// 800. More than 4 bytes would overflow the result.
uint32_t little_endian(const unsigned char* bytes, size_t count) {
  uint32_t value = 0;
  for (size_t i = count; i-- > 0;) value = (value << 8) | bytes[i];
  return value;
}

// WebP, which stb does not read: the canvas of an extended file, or the frame of a lossy or lossless one.
std::optional<ImageSize> webp_size(const std::array<unsigned char, HEAD>& h) {
  const std::string_view chunk(reinterpret_cast<const char*>(h.data()) + 12, 4);
  // Sides are stored less one: 1f 03 00 (hex) reads as 799, so 800 pixels.
  if (chunk == "VP8X") return ImageSize{little_endian(&h[24], 3) + 1, little_endian(&h[27], 3) + 1};
  if (chunk == "VP8L" && h[20] == 0x2f) {
    const uint32_t bits = little_endian(&h[21], 4);
    return ImageSize{(bits & 0x3fff) + 1, ((bits >> 14) & 0x3fff) + 1};
  }
  if (chunk == "VP8 " && h[23] == 0x9d && h[24] == 0x01 && h[25] == 0x2a) {
    // The top two bits of each field hold a scale and are masked off. These sides are not stored
    // less one, so 0 can come out.
    return ImageSize{little_endian(&h[26], 2) & 0x3fff, little_endian(&h[28], 2) & 0x3fff};
  }
  return std::nullopt;
}

// stb reads further formats, which this list keeps out.
bool stb_format(std::string_view head) {
  return head.starts_with("\x89PNG\r\n\x1a\n") || head.starts_with("\xff\xd8\xff") || head.starts_with("GIF87a") ||
         head.starts_with("GIF89a");
}

}  // namespace

std::optional<ImageSize> image_size(const std::filesystem::path& file) {
  const File in(std::fopen(file.c_str(), "rb"));
  if (!in) return std::nullopt;
  std::array<unsigned char, HEAD> head{};
  const size_t read = std::fread(head.data(), 1, head.size(), in.get());
  std::optional<ImageSize> size;
  const std::string_view start(reinterpret_cast<const char*>(head.data()), read);
  // `webp_size` reads up to byte 29, so a shorter file must not reach it.
  if (read == HEAD && start.starts_with("RIFF") && start.substr(8, 4) == "WEBP") {
    size = webp_size(head);
  } else if (stb_format(start)) {
    // stb reads from the current position, which `fread` has moved.
    std::rewind(in.get());
    int width = 0;
    int height = 0;
    int components = 0;
    if (stbi_info_from_file(in.get(), &width, &height, &components) != 0 && width > 0 && height > 0) {
      size = ImageSize{static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
    }
  }
  if (size && (size->width == 0 || size->height == 0)) return std::nullopt;
  return size;
}

}  // namespace update::notes
