/*
 * Walks the schema depth first. `expression` picks a handler by type, the object and array
 * handlers call `rule` for their parts, and each finished body becomes one line of `rules_`, so
 * inner rules precede outer ones and "root" comes last. An error at any depth is passed up
 * unchanged and no partial grammar is returned. Messages carry the name of the rule being built,
 * which doubles as the path into the schema, such as "root-tags-item".
 */
#include "lib/json/schema_grammar.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <set>
#include <vector>

namespace json_schema {
namespace {

using json = nlohmann::ordered_json;

// Appended once, however many strings the schema has. A `char` is one character other than a
// quotation mark, backslash, DEL or control character, or else one complete JSON escape.
constexpr std::string_view STRING_RULES =
    "string ::= \"\\\"\" char* \"\\\"\"\n"
    "char ::= [^\"\\\\\\x7F\\x00-\\x1F] | \"\\\\\" ([\"\\\\/bfnrt] | \"u\" [0-9a-fA-F]{4})\n";

// A GBNF literal that matches exactly `text`.
std::string literal(std::string_view text) {
  std::string out = "\"";
  // Bytes are read as unsigned: in a signed char a non-ASCII byte would be negative and would take
  // the control character branch.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      // An escape takes four characters and a terminator, as in \x0A for a line feed, so eight
      // bytes are enough.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// A rule-name fragment made of the characters GBNF allows.
std::string name_part(std::string_view text) {
  std::string out;
  // Works byte by byte, so a two-byte UTF-8 character becomes two hyphens.
  for (unsigned char c : text) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    out += allowed ? static_cast<char>(c) : '-';
  }
  return out;
}

// Holds the state of one conversion. The rules and the string flag are never reset, so each schema
// needs a new instance.
class Converter {
 public:
  std::expected<std::string, std::string> convert(const json& schema) {
    // This must run first, since it fills `rules_` and sets `needs_string_`, which are read below.
    auto root = rule("root", schema);
    if (!root) return std::unexpected(root.error());
    std::string grammar;
    for (const auto& line : rules_) grammar += line + "\n";
    if (needs_string_) grammar += STRING_RULES;
    return grammar;
  }

 private:
  using Expression = std::expected<std::string, std::string>;

  // Defines rule `name` for `schema` and returns the name, so that the grammar stays readable.
  Expression rule(const std::string& name, const json& schema) {
    auto body = expression(name, schema);
    if (!body) return body;
    rules_.push_back(name + " ::= " + *body);
    return name;
  }

  Expression expression(const std::string& name, const json& schema) {
    if (!schema.is_object()) return std::unexpected("a schema must be an object (at " + name + ")");
    static const std::set<std::string> known{"type",    "properties", "required", "additionalProperties",
                                             "items",   "minItems",   "maxItems", "enum",
                                             "minimum", "description"};
    for (const auto& [key, value] : schema.items()) {
      if (!known.contains(key)) return std::unexpected("unsupported keyword \"" + key + "\" (at " + name + ")");
    }
    const auto type_value = schema.find("type");
    if (type_value != schema.end() && !type_value->is_string()) {
      return std::unexpected("\"type\" is not a string (at " + name + ")");
    }
    // A missing type becomes "", which is fine for an enum, handled next, and otherwise ends in
    // the unsupported type error.
    const std::string type = type_value == schema.end() ? "" : type_value->get<std::string>();
    if (schema.contains("enum")) return enumeration(name, schema);
    if (type == "object") return object(name, schema);
    if (type == "array") return array(name, schema);
    if (type == "string") {
      // The returned name refers to a rule in STRING_RULES, so the flag must be set or the grammar
      // would lack it.
      needs_string_ = true;
      return std::string("string");
    }
    if (type == "integer") return integer(name, schema);
    if (type == "boolean") return std::string("(\"true\" | \"false\")");
    return std::unexpected("unsupported type \"" + type + "\" (at " + name + ")");
  }

  Expression enumeration(const std::string& name, const json& schema) {
    const json& values = schema["enum"];
    if (!values.is_array() || values.empty()) return std::unexpected("an empty enum (at " + name + ")");
    std::string out = "(";
    for (size_t i = 0; i < values.size(); ++i) {
      if (!values[i].is_string()) return std::unexpected("an enum of non-strings (at " + name + ")");
      // Quoted twice: `dump` gives the JSON text with its own quotation marks, then `literal`
      // escapes that for GBNF. The value red becomes "\"red\"".
      out += (i ? " | " : "") + literal(values[i].dump());
    }
    return out + ")";
  }

  Expression object(const std::string& name, const json& schema) {
    const json properties = schema.value("properties", json::object());
    const json required = schema.value("required", json::array());
    if (!properties.is_object()) return std::unexpected("\"properties\" is not an object (at " + name + ")");
    if (!required.is_array()) return std::unexpected("\"required\" is not a list (at " + name + ")");
    std::set<std::string> needed;
    for (const auto& r : required) {
      if (!r.is_string()) return std::unexpected("\"required\" holds a non-string (at " + name + ")");
      needed.insert(r.get<std::string>());
    }
    // Equal sizes here and the lookup of each property below together prove that both sets match.
    // Properties a and b with required a and c pass this test and fail at b. A name repeated in
    // "required" counts once.
    if (needed.size() != properties.size()) {
      return std::unexpected("optional or unknown properties are unsupported (at " + name + ")");
    }
    std::string out = "\"{\"";
    bool first = true;
    for (const auto& [key, value] : properties.items()) {
      if (!needed.contains(key)) return std::unexpected("optional property \"" + key + "\" (at " + name + ")");
      auto inner = rule(name + "-" + name_part(key), value);
      if (!inner) return inner;
      // For properties a and b of "root" the result is "{" "\"a\"" ":" root-a "," "\"b\"" ":"
      // root-b "}"; with no properties it is "{" "}".
      out += (first ? " " : " \",\" ") + literal(json(key).dump()) + " \":\" " + *inner;
      first = false;
    }
    return out + " \"}\"";
  }

  Expression array(const std::string& name, const json& schema) {
    if (!schema.contains("items")) return std::unexpected("an array without \"items\" (at " + name + ")");
    const auto count = [&](const char* key, long long fallback) -> std::expected<long long, std::string> {
      // The fallback applies only to an absent key; a negative or fractional count is refused
      // below.
      if (!schema.contains(key)) return fallback;
      // A count beyond the signed range would wrap to a negative one, which reads as no bound.
      if (!schema[key].is_number_unsigned() || schema[key].get<uint64_t>() > INT64_MAX)
        return std::unexpected(std::string("a bad \"") + key + "\" (at " + name + ")");
      return static_cast<long long>(schema[key].get<uint64_t>());
    };
    const auto min = count("minItems", 0);
    // -1 stands for no upper bound, so the tests below check the sign before using the value.
    const auto max = count("maxItems", -1);
    if (!min) return std::unexpected(min.error());
    if (!max) return std::unexpected(max.error());
    if (*max >= 0 && *max < *min) return std::unexpected("\"maxItems\" below \"minItems\" (at " + name + ")");
    // Converted even when "maxItems" is 0, so that an unsupported item schema is still refused.
    auto item = rule(name + "-item", schema["items"]);
    if (!item) return item;
    // Must return before the subtraction below, which would turn 0 into a bound of -1.
    if (*max == 0) return std::string("\"[\" \"]\"");
    // The first item is written out and the repetition covers the rest, so both bounds drop by
    // one: 2 to 5 items give item ("," item){1,4}, and no maximum gives {1,}. With a minimum of 0
    // the whole list becomes optional, which admits the empty array.
    const std::string more_max = *max < 0 ? "" : std::to_string(*max - 1);
    const std::string more_min = std::to_string(*min > 0 ? *min - 1 : 0);
    const std::string list = *item + " (\",\" " + *item + "){" + more_min + "," + more_max + "}";
    return *min == 0 ? "\"[\" (" + list + ")? \"]\"" : "\"[\" " + list + " \"]\"";
  }

  Expression integer(const std::string& name, const json& schema) {
    // No leading zeros and at most 16 digits, so a value always fits in a signed 64-bit integer.
    const std::string digits = "[1-9] [0-9]{0,15}";
    if (!schema.contains("minimum")) return "(\"-\"? (\"0\" | " + digits + "))";
    const json& minimum = schema["minimum"];
    // JSON numbers compare by value, so 0.0 is accepted as 0.
    if (minimum == 0) return "(\"0\" | " + digits + ")";
    if (minimum == 1) return "(" + digits + ")";
    return std::unexpected("only a minimum of 0 or 1 is supported (at " + name + ")");
  }

  std::vector<std::string> rules_;
  bool needs_string_ = false;
};

}  // namespace

std::expected<std::string, std::string> to_grammar(std::string_view schema) {
  // With exceptions off, malformed text yields a discarded value, tested next, instead of a throw.
  json parsed = json::parse(schema, nullptr, false);
  if (parsed.is_discarded()) return std::unexpected("the schema is not valid JSON");
  return Converter().convert(parsed);
}

}  // namespace json_schema
