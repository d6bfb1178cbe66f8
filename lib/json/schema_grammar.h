#pragma once
// Turns a JSON Schema into a GBNF grammar (the grammar language of llama.cpp's sampler) whose sentences are the
// compact JSON texts that satisfy the schema. Only the schema features below are understood; any other keyword
// that would change the accepted texts is refused rather than ignored:
//   "type": "object" with "properties" (every one listed in "required", written in the order given),
//   "type": "array" with "items", "minItems", "maxItems",
//   "type": "string", optionally with "enum" of strings,
//   "type": "integer", optionally with "minimum" 0 or 1,
//   "type": "boolean";
// "description" and "additionalProperties" are accepted (no further properties are ever produced).

#include <expected>
#include <string>
#include <string_view>

namespace json_schema {

// The grammar, its start rule named "root"; or the reason the schema cannot be converted.
std::expected<std::string, std::string> to_grammar(std::string_view schema);

}  // namespace json_schema
