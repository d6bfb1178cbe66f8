/*
 * Orders version texts by splitting them into numbers and a pre-release text, which `newer`
 * compares in turn. Parsing never fails: a piece that is no number counts as 0.
 */
#include "src/update/version.h"

#include <algorithm>
#include <charconv>

#include "src/models/local_models_download.h"

namespace update {

namespace {

uint64_t number(std::string_view piece) {
  if (piece.starts_with('+')) piece.remove_prefix(1);
  // Checked beforehand because `from_chars` would stop quietly at the first other character and
  // read "5b" as 5.
  if (piece.empty() || !std::ranges::all_of(piece, [](char c) { return c >= '0' && c <= '9'; })) return 0;
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  // A number beyond 64 bits gives an error and counts as 0.
  return error == std::errc() && end == piece.data() + piece.size() ? value : 0;
}

}  // namespace

VersionParts newer_parts(std::string_view version) {
  while (version.starts_with('v')) version.remove_prefix(1);
  VersionParts parts;
  std::string_view numeric = version;
  if (const size_t dash = version.find('-'); dash != std::string_view::npos) {
    numeric = version.substr(0, dash);
    parts.pre_release = std::string(version.substr(dash + 1));
  }
  // "v1.0-rc2" gives the numbers 1 and 0 and the text "rc2". The loop runs at least once, so an
  // empty text still gives a single 0.
  for (;;) {
    const size_t dot = numeric.find('.');
    parts.numbers.push_back(number(numeric.substr(0, dot)));
    if (dot == std::string_view::npos) break;
    numeric.remove_prefix(dot + 1);
  }
  return parts;
}

bool newer(std::string_view a, std::string_view b) {
  const VersionParts left = newer_parts(a);
  const VersionParts right = newer_parts(b);
  const size_t shared = std::min(left.numbers.size(), right.numbers.size());
  for (size_t i = 0; i < shared; ++i) {
    if (left.numbers[i] != right.numbers[i]) return left.numbers[i] > right.numbers[i];
  }
  // With equal shared parts, "1.0.0" is newer than "1.0".
  if (left.numbers.size() != right.numbers.size()) return left.numbers.size() > right.numbers.size();
  if (left.pre_release && right.pre_release) return *left.pre_release > *right.pre_release;
  // True for "1.0" against "1.0-rc2"; two equal versions give false in both directions.
  return !left.pre_release && right.pre_release;
}

std::string sha256(std::string_view bytes) { return models::sha256_hex(bytes); }

}  // namespace update
