#pragma once
// SHA-256 digests (through OpenSSL) and their lowercase hexadecimal form.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace digest {

using Sha256 = std::array<std::uint8_t, 32>;

// The SHA-256 digest of the bytes of `data`.
Sha256 sha256(std::string_view data);

// Two lowercase hexadecimal digits per byte, in order.
std::string hex(std::span<const std::uint8_t> bytes);

}  // namespace digest
