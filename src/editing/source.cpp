#include "src/editing/source.h"

#include <utility>

#include "lib/unicode/properties.h"
#include "lib/unicode/utf8.h"

namespace editing {
namespace {

// Characters after which an inserted word follows without a space: openings and joiners.
bool opens(char32_t c) {
  return c == '(' || c == '-' || c == '/' || c == '[' || c == '{' || c == U'\u2014' || c == U'\u2018' || c == U'\u201C';
}

// Characters that follow a word without a space: closings and punctuation.
bool closes(char32_t c) {
  return c == '!' || c == '\'' || c == ')' || c == ',' || c == '.' || c == ':' || c == ';' || c == '?' || c == ']' ||
         c == '}' || c == U'\u2019' || c == U'\u201D';
}

// Whether an insertion needs a space between a left and a right character (absent ones have a length of 0).
bool needs_space(unicode::Decoded left, unicode::Decoded right) {
  return left.length > 0 && right.length > 0 && !unicode::is_white_space(left.code_point) &&
         !unicode::is_white_space(right.code_point) && !opens(left.code_point) && !closes(right.code_point);
}

}  // namespace

Source Source::of(std::string_view document, keldo_text::ByteRange range) { return {digest::sha256(document), range}; }

std::expected<std::string, std::string> Source::replacement(std::string_view document, std::string replacement) const {
  if (digest::sha256(document) != digest) return std::unexpected(std::string(TEXT_CHANGED));
  if (!range.is_empty() || replacement.empty()) return replacement;
  if (needs_space(unicode::decode_before(document, range.start), unicode::decode(replacement, 0))) {
    replacement.insert(replacement.begin(), ' ');
  }
  if (needs_space(unicode::decode_before(replacement, replacement.size()), unicode::decode(document, range.start))) {
    replacement += ' ';
  }
  return replacement;
}

}  // namespace editing
