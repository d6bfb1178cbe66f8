/*
 * Checks a detached Ed25519 signature with OpenSSL. The hexadecimal key is decoded first, then the
 * signature's length is tested, and only then is the cryptographic check made over the whole data
 * at once. Every refusal is one of two fixed messages.
 */
#include "src/update/signature.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <array>
#include <memory>
#include <optional>

namespace update {

#ifndef KELDO_RELEASE_PUBLIC_KEY
#define KELDO_RELEASE_PUBLIC_KEY ""
#endif
const std::string_view RELEASE_KEY = KELDO_RELEASE_PUBLIC_KEY;

namespace {

constexpr size_t KEY_BYTES = 32;
constexpr size_t SIGNATURE_BYTES = 64;

// The value 0 to 15 of a digit in either case, or -1 for any other character.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::array<unsigned char, KEY_BYTES>> raw_key(std::string_view hex) {
  if (hex.size() != 2 * KEY_BYTES) return std::nullopt;
  std::array<unsigned char, KEY_BYTES> key{};
  for (size_t i = 0; i < KEY_BYTES; ++i) {
    const int high = hex_digit(hex[2 * i]);
    const int low = hex_digit(hex[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // Two digits make one byte, the high one first: "a3" is 10 * 16 + 3 = 163.
    key[i] = static_cast<unsigned char>(high * 16 + low);
  }
  return key;
}

}  // namespace

std::expected<void, std::string> verify_signature(std::string_view data, std::string_view signature,
                                                  std::string_view public_key) {
  const auto raw = raw_key(public_key);
  // Tested before the signature, so a build without a key says so whatever was downloaded.
  if (!raw) return std::unexpected(std::string(NO_RELEASE_KEY));
  if (signature.size() != SIGNATURE_BYTES) return std::unexpected(std::string(NOT_SIGNED));
  const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, raw->data(), raw->size()), EVP_PKEY_free);
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  // Ed25519 hashes internally, so no digest is named and the data goes in with a single call. The
  // chain stops at a null key or context, and each result is compared with 1 because OpenSSL also
  // signals failure with negative values.
  const bool valid =
      key && context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
      EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                       reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
  if (!valid) {
    ERR_clear_error();  // nothing else on this thread should find the failure's report
    return std::unexpected(std::string(NOT_SIGNED));
  }
  return {};
}

}  // namespace update
