#pragma once
// Writing JSON as model input: compact (no white space between tokens), object keys in the value's own order
// (an ordered_json keeps insertion order), and only what JSON requires escaped (quotation mark, backslash,
// control characters); every other character, non-ASCII included, is written as it is.

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace json_text {

// The compact text of `value`. A string holding bytes that are not UTF-8 is written with U+FFFD in their place,
// so the text is always valid JSON.
std::string compact(const nlohmann::ordered_json& value);

// The length of `compact(value)` in bytes, found without writing it.
std::size_t compact_size(const nlohmann::ordered_json& value);

}  // namespace json_text
