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

TEST(Properties, IdeographsAndCombiningMarks) {
  struct Mark {
    char32_t c;
    bool ideographic, combining_mark;
  };
  const std::vector<Mark> rows = {
      {'a', false, false},     // a Latin letter
      {0x4E2D, true, false},   // a CJK ideograph
      {0x3007, true, false},   // ideographic number zero (Nl)
      {0x30AB, false, false},  // katakana ka
      {0x0301, false, true},   // combining acute accent (Mn)
      {0x0651, false, true},   // Arabic shadda (Mn)
      {0x093E, false, true},   // Devanagari vowel sign aa (Mc)
      {0x20DD, false, false},  // combining enclosing circle (Me)
      {0x05BE, false, false},  // Hebrew maqaf (Pd)
  };
  for (const Mark& r : rows) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(r.c));
    EXPECT_EQ(is_ideographic(r.c), r.ideographic);
    EXPECT_EQ(is_combining_mark(r.c), r.combining_mark);
  }
}

}  // namespace
}  // namespace unicode
