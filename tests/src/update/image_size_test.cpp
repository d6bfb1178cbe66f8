/*
 * Checks that an image's size is read from the header of its file, for PNG, GIF, JPEG and three
 * kinds of WebP, and that other content gives no size. Each case writes a few hand-made bytes to a
 * temporary file and reads them back by path.
 */
#include "src/update/image_size.h"

#include <gtest/gtest.h>

#include "tests/src/update/update_harness.h"

namespace {

using update::notes::image_size;
using update::notes::ImageSize;

// Takes ints because a value such as 0xff would be a narrowing error in a list of signed chars. It
// also keeps zero bytes, at which a plain literal would be cut off.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

// "RIFF", a size, "WEBP", then the first chunk's name and size, padded to the 30 bytes the reader needs.
std::string webp(const std::string& chunk, const std::string& payload) {
  std::string out = "RIFF" + bytes({0x40, 0, 0, 0}) + "WEBP" + chunk + bytes({0x20, 0, 0, 0}) + payload;
  out.resize(30, '\0');
  return out;
}

TEST(ImageSize, ReadsTheHeaderOfEachFormat) {
  update_test::TemporaryHome temporary;
  struct Case {
    const char* name;
    std::string content;
    std::optional<ImageSize> size;
  };
  const std::string png_head = "\x89PNG\r\n\x1a\n" + bytes({0, 0, 0, 13}) + "IHDR";
  // PNG stores the high byte first: 0x01 0x2c is 300. GIF stores the low byte first: 0x40 0x01 is
  // 320. JPEG gives the height, 2, before the width, 3. Extended WebP stores each side less one:
  // 0x3ff is 1024. Lossless WebP does too, in 14 bits each: 63 and 119 stand for 64 and 120.
  const Case cases[] = {
      {"png", png_head + bytes({0, 0, 1, 0x2c, 0, 0, 0, 200, 8, 6, 0, 0, 0, 1, 2, 3, 4}), ImageSize{300, 200}},
      {"png of no width", png_head + bytes({0, 0, 0, 0, 0, 0, 0, 200, 8, 6, 0, 0, 0, 1, 2, 3, 4}), std::nullopt},
      {"gif", "GIF89a" + bytes({0x40, 0x01, 0xf0, 0x00, 0, 0, 0}), ImageSize{320, 240}},
      {"jpeg", bytes({0xff, 0xd8, 0xff, 0xc0, 0, 17, 8, 0, 2, 0, 3, 3, 1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0}),
       ImageSize{3, 2}},
      {"lossy webp", webp("VP8 ", bytes({0, 0, 0, 0x9d, 0x01, 0x2a, 0x80, 0x02, 0xe0, 0x01})), ImageSize{640, 480}},
      {"lossless webp", webp("VP8L", bytes({0x2f, 0x3f, 0xc0, 0x1d, 0})), ImageSize{64, 120}},
      {"extended webp", webp("VP8X", bytes({0, 0, 0, 0, 0xff, 0x03, 0, 0x57, 0x02, 0})), ImageSize{1024, 600}},
      {"webp of another chunk", webp("ALPH", bytes({1, 2, 3, 4})), std::nullopt},
      {"text", "<html>not an image</html>", std::nullopt},
      {"empty", "", std::nullopt},
      {"bitmap", "BM" + std::string(60, '\1'), std::nullopt},
  };
  for (const Case& c : cases) {
    const auto file = temporary.dir / c.name;
    update_test::write_file(file, c.content);
    EXPECT_EQ(image_size(file), c.size) << c.name;
  }
  EXPECT_EQ(image_size(temporary.dir / "missing"), std::nullopt);
}

}  // namespace
