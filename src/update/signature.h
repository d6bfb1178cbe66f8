#pragma once
// Proof that a downloaded archive is ours: an Ed25519 signature of the archive's bytes (the 64 bytes served at
// "<archive url>.sig"), checked against the release key compiled into the build before anything of the archive
// is unpacked or run. A build without a key installs no update.

#include <expected>
#include <string>
#include <string_view>

namespace update {

// The release key of this build: the raw Ed25519 public key as 64 hexadecimal digits, or empty (a build setting).
extern const std::string_view RELEASE_KEY;

// The refusals, in the words of the check's messages.
inline constexpr std::string_view NO_RELEASE_KEY = "this build has no release key, so it installs no update";
inline constexpr std::string_view NOT_SIGNED = "the download is not signed with the release key";

// Succeeds when `signature` is the Ed25519 signature of `data` by the key `public_key` (64 hexadecimal digits);
// fails with NO_RELEASE_KEY when the key is empty or malformed, and with NOT_SIGNED otherwise.
std::expected<void, std::string> verify_signature(std::string_view data, std::string_view signature,
                                                  std::string_view public_key);

}  // namespace update
