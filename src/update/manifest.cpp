/*
 * Converts between the updater's JSON documents and its own values. Reading parses the text, then
 * looks members up through helpers that treat a wrong type like a missing member, so odd content
 * cannot throw after the parse.
 */
#include "src/update/manifest.h"

#include <nlohmann/json.hpp>

namespace update {

namespace {

using nlohmann::json;

// A member of an object as a string; none when the value is no object, or the member is missing or no string.
std::optional<std::string> string_member(const json& value, std::string_view key) {
  if (!value.is_object()) return std::nullopt;
  const auto found = value.find(key);
  if (found == value.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

// Lookups can be chained, since a miss gives a shared null whose own members are null again. The
// reference may point into `value`, which must outlive it.
const json& member(const json& value, std::string_view key) {
  static const json NONE;
  if (!value.is_object()) return NONE;
  const auto found = value.find(key);
  return found == value.end() ? NONE : *found;
}

}  // namespace

std::expected<Release, std::string> read_manifest(std::string_view text) {
  json document;
  try {
    document = json::parse(text);
  } catch (const json::exception& error) {
    return std::unexpected(std::string(MANIFEST) + ": " + error.what());
  }
  Release release;
  auto version = string_member(document, "version");
  if (!version) return std::unexpected(std::string(MANIFEST) + ": no version");
  release.version = std::move(*version);
  const json& target = member(member(document, "targets"), PLATFORM);
  auto url = string_member(target, "url");
  auto sha256 = string_member(target, "sha256");
  // An address without a digest leaves `target` empty, yet the version is still returned.
  if (url && sha256) release.target = Target{std::move(*url), std::move(*sha256)};
  return release;
}

std::string staged_manifest(std::string_view version) {
  // With `replace`, invalid UTF-8 in the version becomes U+FFFD where the default handler would
  // throw.
  return json{{"version", version}}.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<std::string> staged_manifest_version(std::string_view text) {
  // The `false` makes bad syntax give a discarded value instead of an exception.
  const json document = json::parse(text, nullptr, false);
  if (document.is_discarded()) return std::nullopt;
  return string_member(document, "version");
}

}  // namespace update
