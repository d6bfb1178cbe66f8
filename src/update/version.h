#pragma once
// The order of version texts ("0.1.5", "v0.1.6", "1.0-rc2") and the hexadecimal SHA-256 digest, which the
// release check, the swap and the release notes share.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace update {

// A version read for ordering: its numeric parts and its pre-release text (after the first "-").
struct VersionParts {
  std::vector<uint64_t> numbers;
  std::optional<std::string> pre_release;
  bool operator==(const VersionParts&) const = default;
};

// Leading "v"s dropped, split at the first "-"; each "."-separated piece a decimal number with an optional
// leading "+", and 0 when it is empty, holds anything else or does not fit in 64 bits.
VersionParts newer_parts(std::string_view version);

// Whether version `a` is newer than version `b`: numbers compared pairwise, then the longer list is newer, then
// a release is newer than its pre-release and pre-release texts compare byte by byte.
bool newer(std::string_view a, std::string_view b);

// The SHA-256 digest of `bytes` as 64 lower-case hexadecimal digits.
std::string sha256(std::string_view bytes);

}  // namespace update
