/*
 * Turns a model's text into typed issues and builds the schema that asks for the same shape.
 * Reply::read parses and checks the outer object, then hands each list element to read_issue,
 * which fetches its string fields through string_at. The first error travels up unchanged and
 * discards the issues read before it. One table of category names serves the reader, the printer
 * and the schema, so the three agree.
 */
#include "src/review/reply.h"

#include <array>
#include <nlohmann/json.hpp>

namespace review {
namespace {

// Indexed by the numeric value of Category, as LABELS is. A new or reordered enumerator needs the
// same position in both arrays, because category_named also turns an index back into a Category.
constexpr std::array<std::string_view, 4> JSON_NAMES{"grammar", "mechanics", "clarity", "word-choice"};
constexpr std::array<std::string_view, 4> LABELS{"Grammar", "Mechanics", "Clarity", "Word choice"};

using Json = nlohmann::json;

std::expected<std::string, std::string> string_at(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end()) return std::unexpected(std::string("an issue has no \"") + key + "\"");
  if (!found->is_string()) return std::unexpected(std::string("an issue's \"") + key + "\" is not a string");
  return found->get<std::string>();
}

std::expected<ReportedIssue, std::string> read_issue(const Json& issue) {
  if (!issue.is_object()) return std::unexpected("an issue is not an object");
  ReportedIssue read;
  for (auto [key, field] : {std::pair{"blockId", &read.block_id}, {"quote", &read.quote}, {"reason", &read.reason}}) {
    auto value = string_at(issue, key);
    if (!value) return std::unexpected(value.error());
    *field = std::move(*value);
  }
  const auto occurrence = issue.find("occurrence");
  if (occurrence == issue.end()) return std::unexpected("an issue has no \"occurrence\"");
  // The parser stores a literal such as 3 as unsigned, so it enters here. It stores -1 as a signed
  // integer and 2.0 as a floating-point number, and both end in the error below.
  if (occurrence->is_number_unsigned()) {
    read.occurrence = occurrence->get<uint64_t>();
  } else if (occurrence->is_number_integer() && occurrence->get<int64_t>() == 0) {
    read.occurrence = 0;  // "-0"
  } else {
    return std::unexpected("an issue's \"occurrence\" is not a whole number of at least 0");
  }
  auto category = string_at(issue, "category");
  if (!category) return std::unexpected(category.error());
  const auto named = category_named(*category);
  if (!named) return std::unexpected("an issue has the unknown category \"" + *category + "\"");
  read.category = *named;
  return read;
}

}  // namespace

std::string_view json_name(Category category) { return JSON_NAMES.at(static_cast<std::size_t>(category)); }

std::string_view label(Category category) { return LABELS.at(static_cast<std::size_t>(category)); }

// The comparison is exact, case included: "Grammar" and "word choice" both give nothing, and
// read_issue then fails.
std::optional<Category> category_named(std::string_view json_name) {
  for (std::size_t i = 0; i < JSON_NAMES.size(); ++i) {
    if (JSON_NAMES[i] == json_name) return static_cast<Category>(i);
  }
  return std::nullopt;
}

std::expected<Reply, std::string> Reply::read(std::string_view text) {
  // The false argument turns exceptions off: malformed text gives a discarded value, which the
  // next test catches, instead of a throw.
  const Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded()) return std::unexpected("the reply is not JSON");
  if (!json.is_object()) return std::unexpected("the reply is not an object");
  const auto issues = json.find("issues");
  if (issues == json.end()) return std::unexpected("the reply has no \"issues\"");
  if (!issues->is_array()) return std::unexpected("the reply's \"issues\" is not a list");
  Reply reply;
  for (const Json& issue : *issues) {
    auto read = read_issue(issue);
    if (!read) return std::unexpected(read.error());
    reply.issues.push_back(std::move(*read));
  }
  return reply;
}

nlohmann::ordered_json schema() {
  using Ordered = nlohmann::ordered_json;
  const Ordered string{{"type", "string"}};
  Ordered categories = Ordered::array();
  for (std::string_view name : JSON_NAMES) categories.push_back(name);
  // A braced list becomes an object when every element is a pair that starts with a string, and an
  // array otherwise, so the five names under "required" form an array.
  Ordered issue = {
      {"type", "object"},
      {"additionalProperties", false},
      {"required", {"blockId", "quote", "occurrence", "category", "reason"}},
      {"properties",
       {
           {"blockId", string},
           {"quote", string},
           {"occurrence", {{"type", "integer"}, {"minimum", 1}}},
           {"category", {{"type", "string"}, {"enum", categories}}},
           {"reason", string},
       }},
  };
  return {
      {"type", "object"},
      {"additionalProperties", false},
      {"required", {"issues"}},
      {"properties", {{"issues", {{"type", "array"}, {"maxItems", 6}, {"items", std::move(issue)}}}}},
  };
}

}  // namespace review
