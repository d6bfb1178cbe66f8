/*
 * Fetches web addresses by running curl as a child process, into memory or into a file. Both
 * curl_text and download pass the address through web_address before a command is built. curl_text
 * then turns three further failures into text: no result from running curl, curl reporting
 * failure, and output that is not UTF-8. curl_download only builds the command, so a caller that
 * runs it directly has to check the address first.
 */
#include "src/update/fetch.h"

#include <optional>

#include "lib/unicode/utf8.h"

namespace update {

namespace {

constexpr std::string_view CURL = "/usr/bin/curl";
constexpr std::string_view TEXT_SECONDS = "30";

bool continuation(unsigned char byte) { return (byte & 0xc0) == 0x80; }

// The bytes a sequence led by `byte` takes, or 0 when no well-formed sequence begins with it.
size_t sequence_length(unsigned char byte) {
  if (byte >= 0xc2 && byte <= 0xdf) return 2;
  if (byte >= 0xe0 && byte <= 0xef) return 3;
  if (byte >= 0xf0 && byte <= 0xf4) return 4;
  return 0;
}

// Where the bytes stop being UTF-8, told as the decoder's error.
std::optional<std::string> utf8_error(std::string_view bytes) {
  for (size_t at = 0; at < bytes.size();) {
    // The decoder reads a malformed byte as U+FFFD of one byte; a U+FFFD in the text takes three.
    const unicode::Decoded decoded = unicode::decode(bytes, at);
    if (decoded.code_point != unicode::REPLACEMENT_CHARACTER || decoded.length != 1) {
      at += decoded.length;
      continue;
    }
    const size_t needed = sequence_length(static_cast<unsigned char>(bytes[at]));
    // In "ab" followed by the bytes E2 82, `at` is 2, three bytes are needed and two are left, the
    // second a continuation: the text was cut off. With E2 followed by a final "A" the sequence is
    // invalid instead, as "A" continues nothing.
    bool cut_short = needed > bytes.size() - at;
    for (size_t i = at + 1; cut_short && i < bytes.size(); ++i) cut_short = continuation(bytes[i]);
    if (cut_short) return "incomplete utf-8 byte sequence from index " + std::to_string(at);
    return "invalid utf-8 sequence of 1 bytes from index " + std::to_string(at);
  }
  return std::nullopt;
}

}  // namespace

std::expected<void, std::string> web_address(std::string_view url) {
  if (url.starts_with("https://") || url.starts_with("http://")) return {};
  return std::unexpected("the address " + quoted(url) + " does not begin with https:// or http://");
}

std::expected<std::string, std::string> curl_text(std::string_view url) {
  if (auto valid = web_address(url); !valid) return std::unexpected(valid.error());
  // -f makes an HTTP error status a failure instead of returning the error page as text, -s hides
  // the progress display, -S keeps the error messages used in the failure text below, and -L
  // follows redirects.
  const auto output =
      execute(Command(std::string(CURL), {"-fsSL", "--max-time", std::string(TEXT_SECONDS), std::string(url)}));
  if (!output) return std::unexpected("curl: " + output.error());
  if (!output->success) return std::unexpected(std::string(url) + ": " + trimmed_text(output->err));
  if (auto error = utf8_error(output->out)) return std::unexpected(*error);
  return output->out;
}

Command curl_download(std::string_view url, const std::filesystem::path& file, std::string_view max_seconds,
                      std::vector<std::string> limits) {
  std::vector<std::string> args = {"-fsSL", "--max-time", std::string(max_seconds)};
  args.insert(args.end(), limits.begin(), limits.end());
  args.insert(args.end(), {"-o", file.string(), std::string(url)});
  return Command(std::string(CURL), std::move(args));
}

std::expected<void, std::string> download(std::string_view url, const std::filesystem::path& file,
                                          std::string_view max_seconds) {
  if (auto valid = web_address(url); !valid) return valid;
  return run(curl_download(url, file, max_seconds));
}

}  // namespace update
