#include "lib/json/compact.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "lib/json/ordered_value.h"

namespace {

using json = nlohmann::ordered_json;

TEST(CompactJson, KeepsInsertionOrderWithoutWhiteSpace) {
  json value = {{"zeta", 1}, {"alpha", json::array({true, nullptr, 2.5})}, {"mid", {{"b", "x"}, {"a", "y"}}}};
  value["added"] = "last";
  EXPECT_EQ(json_text::compact(value), R"({"zeta":1,"alpha":[true,null,2.5],"mid":{"b":"x","a":"y"},"added":"last"})");
}

TEST(CompactJson, EscapesOnlyWhatJsonRequires) {
  struct Case {
    std::string text;
    std::string written;
  };
  const Case cases[] = {
      {"“curly” 😀 é / <a>", "\"“curly” 😀 é / <a>\""},
      {"quote \" backslash \\", R"("quote \" backslash \\")"},
      {"tab\tline\ncr\r\x01\x1f\x7f", "\"tab\\tline\\ncr\\r\\u0001\\u001f\x7f\""},
      // Bytes that are not UTF-8 become U+FFFD, so the text stays valid JSON.
      {"a\xFF"
       "b\xE2\x82",
       "\"a\uFFFD"
       "b\uFFFD\""},
  };
  for (const auto& [text, written] : cases) EXPECT_EQ(json_text::compact(json(text)), written) << text;
}

TEST(OrderedValue, CopiesAreDeep) {
  json_text::OrderedValue original(json{{"a", 1}});
  json_text::OrderedValue copy = original;
  original = json{{"b", 2}};
  EXPECT_EQ(json_text::compact(copy.value()), R"({"a":1})");
  EXPECT_EQ(json_text::compact(original.value()), R"({"b":2})");
}

}  // namespace
