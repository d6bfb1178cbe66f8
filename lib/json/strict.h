#pragma once
// Reading a JSON document strictly: besides the reader's own checks, a key that the top-level object gives twice
// is refused rather than one of its values silently winning.

#include <expected>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace json_strict {

// The document, or why it cannot be read: "the key "<key>" is given twice", or "not valid JSON: <the reader's
// error>". Only blanks, tabs, line feeds and carriage returns may follow the value.
std::expected<nlohmann::json, std::string> parse_document(std::string_view text);

}  // namespace json_strict
