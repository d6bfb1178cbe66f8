#pragma once
// SHA-256 digests (through OpenSSL) and their lowercase hexadecimal form.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// OpenSSL's digest context (EVP_MD_CTX), named without its headers.
struct evp_md_ctx_st;

namespace digest {

using Sha256 = std::array<std::uint8_t, 32>;

// The SHA-256 digest of the bytes of `data`.
Sha256 sha256(std::string_view data);

// A digest fed piece by piece, for data that arrives or is read in parts.
class Sha256Stream {
 public:
  Sha256Stream();
  ~Sha256Stream();
  Sha256Stream(const Sha256Stream&) = delete;
  Sha256Stream& operator=(const Sha256Stream&) = delete;

  void update(std::string_view data);
  // Starts over, as if nothing had been fed.
  void reset();
  // The digest of everything fed since the start or the last reset; the stream then starts over.
  Sha256 finish();

 private:
  evp_md_ctx_st* context_;
};

// Two lowercase hexadecimal digits per byte, in order.
std::string hex(std::span<const std::uint8_t> bytes);

}  // namespace digest
