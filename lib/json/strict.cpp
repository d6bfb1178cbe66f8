/*
 * Parses once with a callback that notes top-level keys, then returns a repeat or the library's
 * exception as an error string.
 */
#include "lib/json/strict.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <set>

namespace json_strict {

std::expected<nlohmann::json, std::string> parse_document(std::string_view text) {
  using nlohmann::json;
  std::set<std::string> keys;
  std::optional<std::string> repeated;
  auto note_keys = [&](int depth, json::parse_event_t event, json& parsed) {
    // Keys of the outermost object arrive at depth 1; deeper ones are not checked.
    if (event == json::parse_event_t::key && depth == 1 && !keys.insert(parsed.get<std::string>()).second) {
      repeated = parsed.get<std::string>();
    }
    // Returning false would drop the element from the document.
    return true;
  };
  try {
    json document = json::parse(text, note_keys);
    if (repeated) return std::unexpected("the key \"" + *repeated + "\" is given twice");
    return document;
  } catch (const json::exception& error) {
    return std::unexpected(std::string("not valid JSON: ") + error.what());
  }
}

}  // namespace json_strict
