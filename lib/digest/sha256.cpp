#include "lib/digest/sha256.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace digest {

namespace {

// Digests run on threads that may outlive main (a download verified, a cache name hashed, while the writer quits).
// OpenSSL's own exit handler frees the locks such a thread would still take, so it is never installed: this runs
// before main, ahead of anything else that starts the library, and the process's end frees what it holds.
[[maybe_unused]] const bool STARTED_WITHOUT_EXIT_HANDLER = OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr) == 1;

}  // namespace

Sha256 sha256(std::string_view data) {
  Sha256 sum{};
  EVP_Digest(data.data(), data.size(), sum.data(), nullptr, EVP_sha256(), nullptr);
  return sum;
}

Sha256Stream::Sha256Stream() : context_(EVP_MD_CTX_new()) { reset(); }

Sha256Stream::~Sha256Stream() { EVP_MD_CTX_free(context_); }

void Sha256Stream::update(std::string_view data) { EVP_DigestUpdate(context_, data.data(), data.size()); }

void Sha256Stream::reset() { EVP_DigestInit_ex(context_, EVP_sha256(), nullptr); }

Sha256 Sha256Stream::finish() {
  Sha256 sum{};
  EVP_DigestFinal_ex(context_, sum.data(), nullptr);
  reset();
  return sum;
}

std::string hex(std::span<const std::uint8_t> bytes) {
  static constexpr char DIGITS[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const std::uint8_t byte : bytes) {
    out += DIGITS[byte >> 4];
    out += DIGITS[byte & 15];
  }
  return out;
}

}  // namespace digest
