#include "lib/unicode/properties.h"

#include <gtest/gtest.h>

namespace unicode {
namespace {

struct Row {
  char32_t c;
  bool white_space, alphabetic, numeric, lowercase, uppercase;
};

TEST(Properties, ReadTheCharacterDatabase) {
  const std::vector<Row> rows = {
      // c        space  alpha  num    lower  upper
      {'a', false, true, false, true, false},
      {'Q', false, true, false, false, true},
      {'7', false, false, true, false, false},
      {'_', false, false, false, false, false},
      {' ', true, false, false, false, false},
      {'\v', true, false, false, false, false},
      {0x1C, false, false, false, false, false},  // an ASCII separator that is no white space
      {0x85, true, false, false, false, false},
      {0xA0, true, false, false, false, false},
      {0x200B, false, false, false, false, false},  // zero width space is not White_Space
      {0x3000, true, false, false, false, false},
      {0xAA, false, true, false, true, false},   // feminine ordinal: a lowercase letter
      {0xB2, false, false, true, false, false},  // superscript two: No
      {0xBD, false, false, true, false, false},  // one half: No
      {0x2167, false, true, true, false, true},  // Roman numeral eight: Nl, and Alphabetic
      {0x0663, false, false, true, false, false},
      {0xDF, false, true, false, true, false},
      {0x0394, false, true, false, false, true},
      {0x4E2D, false, true, false, false, false},
      {0x0301, false, false, false, false, false},
      {0x1F600, false, false, false, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(r.c));
    EXPECT_EQ(is_white_space(r.c), r.white_space);
    EXPECT_EQ(is_alphabetic(r.c), r.alphabetic);
    EXPECT_EQ(is_numeric(r.c), r.numeric);
    EXPECT_EQ(is_alphanumeric(r.c), r.alphabetic || r.numeric);
    EXPECT_EQ(is_lowercase(r.c), r.lowercase);
    EXPECT_EQ(is_uppercase(r.c), r.uppercase);
  }
}

}  // namespace
}  // namespace unicode
