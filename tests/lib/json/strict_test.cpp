/*
 * Checks that parse_document returns a JSON value for one complete document, and an error text for
 * repeated top-level keys, truncated input or leftovers.
 */
#include "lib/json/strict.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

TEST(StrictJson, RefusesARepeatedTopLevelKeyAndTrailingText) {
  // The nested "c" is repeated too, yet this parses: only the top level is held to unique keys.
  EXPECT_EQ(json_strict::parse_document(R"({"a": 1, "b": {"c": 1, "c": 2}})")->at("a"), 1);
  EXPECT_EQ(json_strict::parse_document(" [1] \r\n\t").value(), nlohmann::json::array({1}));
  EXPECT_EQ(json_strict::parse_document(R"({"a": 1, "a": 2})").error(), "the key \"a\" is given twice");
  for (const char* text : {"", "{", "[1] x", "{\"a\": 1}}"}) {
    const auto parsed = json_strict::parse_document(text);
    ASSERT_FALSE(parsed.has_value()) << text;
    EXPECT_TRUE(parsed.error().starts_with("not valid JSON: ")) << parsed.error();
  }
}

}  // namespace
