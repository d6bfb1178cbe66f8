#pragma once
// The writing review's reply: the small JSON object in which a model reports the problems it found in the
// document's context blocks, the JSON Schema that holds the local model to it, and the reader of a reply.

#include <cstdint>
#include <expected>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace review {

enum class Category : uint8_t { Grammar = 0, Mechanics = 1, Clarity = 2, WordChoice = 3 };

// "grammar", "mechanics", "clarity", "word-choice": the name in the reply and the schema.
std::string_view json_name(Category category);
// "Grammar", "Mechanics", "Clarity", "Word choice": the name the writer sees.
std::string_view label(Category category);
std::optional<Category> category_named(std::string_view json_name);

// One issue as the model reports it.
struct ReportedIssue {
  std::string block_id;     // "blockId": the id of the context block the quote comes from
  std::string quote;        // "quote": the affected text, copied from that block
  uint64_t occurrence = 0;  // "occurrence": which match of the quote in the block, from 1
  Category category = Category::Grammar;
  std::string reason;  // "reason": one explanation for the writer

  bool operator==(const ReportedIssue&) const = default;
};

struct Reply {
  std::vector<ReportedIssue> issues;

  // Reads a reply more leniently than the schema asks: unknown keys are ignored, keys come in any order, and
  // neither the number of issues nor an occurrence of 0 is refused. A missing or mistyped key, a negative or
  // fractional occurrence, or an unknown category makes the whole reply unreadable; the error says why.
  static std::expected<Reply, std::string> read(std::string_view text);
};

// The JSON Schema of a reply, keys in a fixed order, the same on every call.
nlohmann::ordered_json schema();

}  // namespace review
