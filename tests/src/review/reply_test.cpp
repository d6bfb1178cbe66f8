/*
 * Pins down the JSON contract with the model: the schema it is given, the names and labels of the
 * categories, and how Reply::read parses what comes back. Reading is deliberately looser than the
 * schema in some respects, yet one malformed issue refuses the whole reply. What a quote or an
 * occurrence means in the document is not judged at this stage.
 */
#include "src/review/reply.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "lib/json/compact.h"

namespace {

using review::Category;
using review::Reply;

// Compared as text, so the order of the keys counts along with their values. A change to the
// schema has to be repeated here by hand.
TEST(ReviewReply, SchemaIsExactAndStable) {
  const std::string expected =
      R"({"type":"object","additionalProperties":false,"required":["issues"],"properties":{"issues":{)"
      R"("type":"array","maxItems":6,"items":{"type":"object","additionalProperties":false,)"
      R"("required":["blockId","quote","occurrence","category","reason"],"properties":{)"
      R"("blockId":{"type":"string"},"quote":{"type":"string"},"occurrence":{"type":"integer","minimum":1},)"
      R"("category":{"type":"string","enum":["grammar","mechanics","clarity","word-choice"]},)"
      R"("reason":{"type":"string"}}}}}})";
  EXPECT_EQ(review::schema().dump(), expected);
  EXPECT_EQ(json_text::compact(review::schema()), expected);  // as the local model receives it
  EXPECT_EQ(review::schema(), review::schema());
}

// The name is what stands in JSON; the label is the display text, which also goes into an issue's
// fingerprint. They differ by more than case: "word-choice" against "Word choice".
TEST(ReviewReply, CategoriesHaveTheirNamesAndLabels) {
  const std::vector<std::tuple<Category, std::string_view, std::string_view>> rows{
      {Category::Grammar, "grammar", "Grammar"},
      {Category::Mechanics, "mechanics", "Mechanics"},
      {Category::Clarity, "clarity", "Clarity"},
      {Category::WordChoice, "word-choice", "Word choice"},
  };
  for (const auto& [category, name, label] : rows) {
    EXPECT_EQ(review::json_name(category), name);
    EXPECT_EQ(review::label(category), label);
    EXPECT_EQ(review::category_named(name), category);
  }
  // The lookup is case-sensitive and does not accept labels.
  EXPECT_EQ(review::category_named("Grammar"), std::nullopt);
}

// Fields are found by key, not by position, and unknown keys are skipped both beside "issues" and
// inside an issue.
TEST(ReviewReply, ReadsIssuesWithTheirKeysInAnyOrderAndExtraKeys) {
  auto reply = Reply::read(R"({"note":1,"issues":[
      {"reason":"Missing verb.","category":"grammar","occurrence":2,"quote":"It good","blockId":"14","x":[1]},
      {"blockId":"0","quote":"alot","occurrence":1,"category":"word-choice","reason":"Two words."}]})");
  ASSERT_TRUE(reply) << reply.error();
  ASSERT_EQ(reply->issues.size(), 2u);
  EXPECT_EQ(reply->issues[0], (review::ReportedIssue{"14", "It good", 2, Category::Grammar, "Missing verb."}));
  EXPECT_EQ(reply->issues[1].category, Category::WordChoice);
}

TEST(ReviewReply, IsMoreLenientThanTheSchemaButRefusesMalformedIssues) {
  // Both arguments are raw JSON, pasted in as they are. A string value must bring its own quotes,
  // and leaving them out, as with the category 3, tests the wrong type.
  const auto issue = [](std::string_view occurrence, std::string_view category = "\"clarity\"") {
    return std::string(R"({"blockId":"3","quote":"q","occurrence":)") + std::string(occurrence) + R"(,"category":)" +
           std::string(category) + R"(,"reason":"r"})";
  };
  std::string seven = R"({"issues":[)";
  for (int i = 0; i < 7; ++i) seven += (i ? "," : "") + issue("1");
  seven += "]}";

  // Seven issues exceed the schema's maxItems of 6, and occurrence 0 is below its minimum of 1,
  // yet both are read. An occurrence of 0 is dropped later, when the check tries to place the
  // quote.
  const std::vector<std::pair<std::string, size_t>> readable{
      {R"({"issues": []})", 0},
      {seven, 7},
      {R"({"issues":[)" + issue("0") + "]}", 1},
  };
  for (const auto& [text, count] : readable) {
    auto reply = Reply::read(text);
    ASSERT_TRUE(reply) << text << ": " << reply.error();
    EXPECT_EQ(reply->issues.size(), count);
  }

  // Wrong types, a negative or fractional occurrence, a missing key and text after the JSON are
  // all refused. In the "style" case the first issue is fine, which shows that the good issues in
  // such a reply are not kept.
  const std::vector<std::string> unreadable{
      "",
      "{}",
      R"({"issues":{}})",
      R"([])",
      R"({"issues":[)" + issue("1") + "," + issue("1", "\"style\"") + "]}",
      R"({"issues":[)" + issue("-1") + "]}",
      R"({"issues":[)" + issue("1.5") + "]}",
      R"({"issues":[)" + issue("\"1\"") + "]}",
      R"({"issues":[)" + issue("1", "3") + "]}",
      R"({"issues":[{"blockId":"3","quote":"q","occurrence":1,"category":"clarity"}]})",
      R"({"issues":[{"blockId":3,"quote":"q","occurrence":1,"category":"clarity","reason":"r"}]})",
      R"({"issues":[]} trailing)",
  };
  for (const auto& text : unreadable) EXPECT_FALSE(Reply::read(text)) << text;
}

}  // namespace
