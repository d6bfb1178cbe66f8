#include "base/regex.h"

#include <unicode/regex.h>
#include <unicode/utext.h>

namespace base {

std::expected<Regex, std::string> Regex::compile(std::string_view pattern) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError where{};
  std::shared_ptr<const icu::RegexPattern> compiled(icu::RegexPattern::compile(
      icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size()))), where,
      status));
  if (U_FAILURE(status) || !compiled) {
    return std::unexpected("The regular expression \"" + std::string(pattern) +
                           "\" is not valid: " + u_errorName(status) + ".");
  }
  return Regex(std::move(compiled));
}

bool Regex::search(std::string_view text) const {
  UErrorCode status = U_ZERO_ERROR;
  UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
  std::unique_ptr<icu::RegexMatcher> matcher(pattern_->matcher(status));
  bool found = false;
  if (U_SUCCESS(status) && matcher) {
    matcher->reset(utext);
    found = matcher->find(status) && U_SUCCESS(status);
  }
  utext_close(utext);
  return found;
}

}  // namespace base
