/*
 * Pins down the exact text the compact JSON writer gives, first against hand-written strings, then
 * against nlohmann's own dump(). The size function is held to the byte length of that same text,
 * so the two must change together. The last test checks that a copied value wrapper does not
 * follow its original.
 */
#include "lib/json/compact.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "lib/json/ordered_value.h"

namespace {

using json = nlohmann::ordered_json;

TEST(CompactJson, KeepsInsertionOrderWithoutWhiteSpace) {
  // A braced list made up of pairs that each start with a string becomes an object, so "mid" is an
  // object whose "b" must stay ahead of "a".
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
      // Each byte that does not belong to a well-formed UTF-8 sequence becomes U+FFFD, so the text stays valid.
      {"a\xFF"
       "b\xE2\x82",
       "\"a\uFFFD"
       "b\uFFFD\uFFFD\""},
      {"\xED\xA0\x80\xC3\xA9", "\"\uFFFD\uFFFD\uFFFD\u00E9\""},  // an encoded surrogate, then "é"
  };
  for (const auto& [text, written] : cases) {
    EXPECT_EQ(json_text::compact(json(text)), written) << text;
    // The size counts bytes after escaping and replacement: the surrogate case takes 5 bytes in
    // and gives 13, two quotes, three U+FFFD of 3 bytes and a 2-byte é.
    EXPECT_EQ(json_text::compact_size(json(text)), written.size()) << text;
  }
}

// On valid UTF-8 the writer agrees with the library's own compact serializer, escapes and numbers included.
TEST(CompactJson, AgreesWithTheLibraryOnValidText) {
  std::string controls;
  // Appending one character at a time keeps the NUL, which would end a plain string literal.
  for (char c = 0; c < 0x20; ++c) controls += c;
  const json value = {{"controls", controls},
                      {"key \"with\" \\ and \n", "value"},
                      {"numbers", json::array({0, -7, 18446744073709551615u, 2.5, -0.125, 1e300})},
                      {"nested", {{"empty object", json::object()}, {"empty array", json::array()}, {"null", nullptr}}},
                      {"text", "caf\u00E9 \u2014 \U0001F600 \u201Cq\u201D \x7F"},
                      {"flags", {true, false}}};
  // By default dump() throws on invalid UTF-8, so malformed text can only be tested against
  // written-out results.
  EXPECT_EQ(json_text::compact(value), value.dump());
  EXPECT_EQ(json_text::compact_size(value), value.dump().size());
}

TEST(OrderedValue, CopiesAreDeep) {
  json_text::OrderedValue original(json{{"a", 1}});
  json_text::OrderedValue copy = original;
  // Assigning after the copy is what would expose shared storage: the copy would then read
  // {"b":2}.
  original = json{{"b", 2}};
  EXPECT_EQ(json_text::compact(copy.value()), R"({"a":1})");
  EXPECT_EQ(json_text::compact(original.value()), R"({"b":2})");
}

}  // namespace
