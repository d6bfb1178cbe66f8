/*
 * Tests how input masks format text, strip the formatting again and decide what may be entered.
 * Tables of inputs run against number masks, which group digits, fixed patterns of digits and
 * literals, and an empty mask that lets text through. The later tests cover cleaning up typed text
 * and combining a mask with a validator and a regular expression.
 */
#include "base/input/mask/mask_pattern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace base::input::mask_pattern {
namespace {

const MaskPattern NUMBER{MaskPattern::Number{U',', 2}};
const MaskPattern DATE{MaskPattern::Pattern{"99/99", {Digit{}, Digit{}, Literal{U'/'}, Digit{}, Digit{}}}};
const MaskPattern CODE{MaskPattern::Pattern{"99-99", {Digit{}, Digit{}, Literal{U'-'}, Digit{}, Digit{}}}};

struct Row {
  const MaskPattern* mask;
  std::string in;
  std::string out;
};

TEST(MaskPattern, Mask) {
  const MaskPattern whole{MaskPattern::Number{U',', 0}};
  const MaskPattern plain_number{MaskPattern::Number{std::nullopt, 2}};
  const MaskPattern none;
  // A literal is written only once another character follows: "12" stays "12" while "123" gives
  // "12-3". In "12x" the slash is written before the x fails the digit slot, leaving "12/".
  // Without a separator the number keeps its third decimal.
  const std::vector<Row> rows = {
      {&NUMBER, "1234567.891", "1,234,567.89"},
      {&NUMBER, "-1234", "-1,234"},
      {&NUMBER, "1,2,3,4", "1,234"},
      {&NUMBER, "12.3.4", "12.3"},
      {&NUMBER, "123", "123"},
      {&NUMBER, "", ""},
      {&NUMBER, "12.", "12."},
      {&whole, "12.5", "12"},
      {&plain_number, "1234.567", "1234.567"},
      {&DATE, "1231", "12/31"},
      {&DATE, "12x", "12/"},
      {&CODE, "12", "12"},
      {&CODE, "123", "12-3"},
      {&CODE, "1234", "12-34"},
      {&CODE, "12-34", "12-34"},
      {&none, "anything", "anything"},
  };
  for (const Row& row : rows) EXPECT_EQ(row.mask->mask(row.in).view(), row.out) << row.in;
}

TEST(MaskPattern, Unmask) {
  const MaskPattern plain_number{MaskPattern::Number{std::nullopt, 2}};
  // Trailing zeros after the point go but the point stays, so "12.00" gives "12."; without a
  // separator the text is left alone. A pattern stops once its four digits are filled, which drops
  // the "/99".
  const std::vector<Row> rows = {
      {&NUMBER, "1,234,567.89", "1234567.89"},
      {&NUMBER, "1,000", "1000"},
      {&NUMBER, "1.10", "1.1"},
      {&NUMBER, "12.00", "12."},
      {&NUMBER, "1,200", "1200"},
      {&plain_number, "1,000.50", "1,000.50"},
      {&DATE, "12/31", "1231"},
      {&DATE, "12/31/99", "1231"},
  };
  for (const Row& row : rows) EXPECT_EQ(row.mask->unmask(row.in), row.out) << row.in;
}

TEST(MaskPattern, IsValid) {
  struct Case {
    const MaskPattern* mask;
    std::string text;
    bool valid;
  };
  const MaskPattern none;
  // Unfinished input such as "-" or "12" counts as valid, and "1231" may leave out the slash. In
  // "12//" the second slash meets a digit slot. "1.2,5" passes although its separator groups
  // nothing.
  const std::vector<Case> cases = {
      {&NUMBER, "-1,234.5", true}, {&NUMBER, "-", true},     {&NUMBER, "", true},     {&NUMBER, "1-2", false},
      {&NUMBER, "1.2.3", false},   {&NUMBER, "12a", false},  {&NUMBER, "--1", false}, {&NUMBER, "1.2,5", true},
      {&DATE, "12/31", true},      {&DATE, "1231", true},    {&DATE, "12", true},     {&DATE, "12//", false},
      {&CODE, "1a", false},        {&CODE, "12-345", false}, {&none, "x", true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.mask->is_valid(c.text), c.valid) << c.text;
}

TEST(Normalize, NumberForms) {
  // Fullwidth one, two, three, fullwidth full stop, fullwidth five; then minus sign, ideographic full stop.
  EXPECT_EQ(normalize_number_input("\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x93\xEF\xBC\x8E\xEF\xBC\x95"), "123.5");
  // The literal is split because a hex escape takes in every hex digit after it: "\x92" followed
  // directly by 1 would be read as one longer escape.
  EXPECT_EQ(normalize_number_input("a\xE2\x88\x92"
                                   "1\xE3\x80\x82"
                                   "5\xEF\xBC\x8B\xEF\xBC\x8C"),
            "a-1.5+,");
  // An empty optional means that nothing had to change.
  EXPECT_FALSE(normalize_number_input("12"));
}

TEST(Normalize, TypedTextOfAOneLineInput) {
  EXPECT_EQ(normalize_input(MaskPattern{}, "a\r\nb"), "ab");
  EXPECT_FALSE(normalize_input(MaskPattern{}, "ab"));
  EXPECT_FALSE(normalize_input(DATE, "\xEF\xBC\x91"));  // number forms only under a number mask
  EXPECT_EQ(normalize_input(NUMBER, "\xEF\xBC\x91\n2"), "12");
}

TEST(IsValidInput, EmptyTextIsValidAndTheValidatorRunsFirst) {
  const std::optional<Regex> needs_digit = *Regex::compile("[0-9]");
  int asked = 0;
  const auto validator = [&](std::string_view text) {
    ++asked;
    return text != "no";
  };
  struct Case {
    const char* text;
    const MaskPattern* mask;
    bool valid;
  };
  const MaskPattern none;
  const std::vector<Case> cases = {
      {"", &NUMBER, true},  {"a1", &none, true},  {"abc", &none, false},  // the pattern needs a digit
      {"no", &none, false}, {"1a", &CODE, false}, {"12-3", &CODE, true},
  };
  for (const Case& c : cases) EXPECT_EQ(is_valid_input(c.text, validator, *c.mask, needs_digit), c.valid) << c.text;
  // Five of the six texts reach the validator. "abc" and "no" lack a digit and "1a" breaks the
  // mask, so a lower count would show that another check ran ahead of it.
  EXPECT_EQ(asked, 5);  // never for the empty text
  EXPECT_TRUE(is_valid_input("x", nullptr, none, std::nullopt));
}

}  // namespace
}  // namespace base::input::mask_pattern
