#include "base/input/base/mask_pattern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace base::input::mask_pattern {
namespace {

const MaskPattern kNumber{MaskPattern::Number{U',', 2}};
const MaskPattern kDate{MaskPattern::Pattern{"99/99", {Digit{}, Digit{}, Literal{U'/'}, Digit{}, Digit{}}}};
const MaskPattern kCode{MaskPattern::Pattern{"99-99", {Digit{}, Digit{}, Literal{U'-'}, Digit{}, Digit{}}}};

struct Row {
  const MaskPattern* mask;
  std::string in;
  std::string out;
};

TEST(MaskPattern, Mask) {
  const MaskPattern whole{MaskPattern::Number{U',', 0}};
  const MaskPattern plain_number{MaskPattern::Number{std::nullopt, 2}};
  const MaskPattern none;
  const std::vector<Row> rows = {
      {&kNumber, "1234567.891", "1,234,567.89"}, {&kNumber, "-1234", "-1,234"}, {&kNumber, "1,2,3,4", "1,234"},
      {&kNumber, "12.3.4", "12.3"},              {&kNumber, "123", "123"},       {&kNumber, "", ""},
      {&kNumber, "12.", "12."},                  {&whole, "12.5", "12"},         {&plain_number, "1234.567", "1234.567"},
      {&kDate, "1231", "12/31"},                 {&kDate, "12x", "12/"},         {&kCode, "12", "12"},
      {&kCode, "123", "12-3"},                   {&kCode, "1234", "12-34"},      {&kCode, "12-34", "12-34"},
      {&none, "anything", "anything"},
  };
  for (const Row& row : rows) EXPECT_EQ(row.mask->mask(row.in).view(), row.out) << row.in;
}

TEST(MaskPattern, Unmask) {
  const MaskPattern plain_number{MaskPattern::Number{std::nullopt, 2}};
  const std::vector<Row> rows = {
      {&kNumber, "1,234,567.89", "1234567.89"}, {&kNumber, "1,000", "1000"}, {&kNumber, "1.10", "1.1"},
      {&kNumber, "12.00", "12."},               {&kNumber, "1,200", "1200"}, {&plain_number, "1,000.50", "1,000.50"},
      {&kDate, "12/31", "1231"},                {&kDate, "12/31/99", "1231"},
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
  const std::vector<Case> cases = {
      {&kNumber, "-1,234.5", true}, {&kNumber, "-", true},     {&kNumber, "", true},     {&kNumber, "1-2", false},
      {&kNumber, "1.2.3", false},   {&kNumber, "12a", false},  {&kNumber, "--1", false}, {&kNumber, "1.2,5", true},
      {&kDate, "12/31", true},      {&kDate, "1231", true},    {&kDate, "12", true},     {&kDate, "12//", false},
      {&kCode, "1a", false},        {&kCode, "12-345", false}, {&none, "x", true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.mask->is_valid(c.text), c.valid) << c.text;
}

TEST(Normalize, NumberForms) {
  // Fullwidth one, two, three, fullwidth full stop, fullwidth five; then minus sign, ideographic full stop.
  EXPECT_EQ(normalize_number_input("\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x93\xEF\xBC\x8E\xEF\xBC\x95"), "123.5");
  EXPECT_EQ(normalize_number_input("a\xE2\x88\x92" "1\xE3\x80\x82" "5\xEF\xBC\x8B\xEF\xBC\x8C"), "a-1.5+,");
  EXPECT_FALSE(normalize_number_input("12"));
}

TEST(Normalize, TypedTextOfAOneLineInput) {
  EXPECT_EQ(normalize_input(MaskPattern{}, "a\r\nb"), "ab");
  EXPECT_FALSE(normalize_input(MaskPattern{}, "ab"));
  EXPECT_FALSE(normalize_input(kDate, "\xEF\xBC\x91"));  // number forms only under a number mask
  EXPECT_EQ(normalize_input(kNumber, "\xEF\xBC\x91\n2"), "12");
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
      {"", &kNumber, true},   {"a1", &none, true},    {"abc", &none, false},  // the pattern needs a digit
      {"no", &none, false},   {"1a", &kCode, false},  {"12-3", &kCode, true},
  };
  for (const Case& c : cases) EXPECT_EQ(is_valid_input(c.text, validator, *c.mask, needs_digit), c.valid) << c.text;
  EXPECT_EQ(asked, 5);  // never for the empty text
  EXPECT_TRUE(is_valid_input("x", nullptr, none, std::nullopt));
}

}  // namespace
}  // namespace base::input::mask_pattern
