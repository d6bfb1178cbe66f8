#pragma once
// What the updater fetches with curl: small texts (the release manifest, a changelog) and files (an archive, its
// signature, an image). Only web addresses reach curl, so an address can never be read as one of its options or
// copy a local file.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "src/update/process.h"

namespace update {

// Refuses an address that does not begin with "https://" or "http://".
std::expected<void, std::string> web_address(std::string_view url);

// The body of a small text resource (30 s at most). Fails with "curl: <system error>" when curl cannot start,
// "<url>: <curl's standard error>" when it fails, or the UTF-8 decoding error when the body is not UTF-8.
std::expected<std::string, std::string> curl_text(std::string_view url);

// curl's command that saves `url` to `file` within `max_seconds`; `limits` go before the output file.
Command curl_download(std::string_view url, const std::filesystem::path& file, std::string_view max_seconds,
                      std::vector<std::string> limits = {});

// Saves `url` to `file`; the error is `run`'s, or the address's refusal.
std::expected<void, std::string> download(std::string_view url, const std::filesystem::path& file,
                                          std::string_view max_seconds);

}  // namespace update
