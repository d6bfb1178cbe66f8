/*
 * Maps text to lower or upper case by the language-neutral rules, either as a whole or one
 * character at a time. Whole texts take a bytewise path when they are pure ASCII and otherwise go
 * to ICU, which sees each character among its neighbours. The single-character functions append to
 * the caller's string and give ICU one character alone.
 */
#include "lib/unicode/case_map.h"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>

#include <algorithm>

#include "lib/unicode/utf8.h"

namespace unicode {
namespace {

using Mapping = void (*)(const char* locale, uint32_t options, icu::StringPiece source, icu::ByteSink& sink,
                         icu::Edits* edits, UErrorCode& error);

// ICU maps UTF-8 directly and copies ill-formed bytes through unchanged. The empty locale is the root: the
// language-neutral mappings.
void map_into(std::string& out, std::string_view text, Mapping mapping) {
  // The sink appends, so what `out` already holds stays in front of the mapped text.
  icu::StringByteSink<std::string> sink(&out);
  UErrorCode error = U_ZERO_ERROR;
  mapping("", 0, icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), sink, nullptr, error);
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }
char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c; }

// A text of ASCII only, as most words are, is mapped byte by byte: there no mapping looks at a neighbour.
bool map_ascii(std::string& out, std::string_view text, char (*map)(char)) {
  // Refusing before `out` is touched matters: the callers then append ICU's result to the same
  // string, which must still be empty.
  if (ascii_prefix(text) != text.size()) return false;
  out.resize(text.size());
  std::ranges::transform(text, out.begin(), map);
  return true;
}

void append_mapped(std::string& out, char32_t c, Mapping mapping) {
  std::string encoded;
  append_utf8(encoded, c);
  map_into(out, encoded, mapping);
}

}  // namespace

void append_lowercase(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(ascii_lower(static_cast<char>(c)));
    return;
  }
  append_mapped(out, c, icu::CaseMap::utf8ToLower);
}

void append_uppercase(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(ascii_upper(static_cast<char>(c)));
    return;
  }
  append_mapped(out, c, icu::CaseMap::utf8ToUpper);
}

// Each character is mapped without its neighbours, so a capital sigma becomes σ even at the end of
// a word, where `lowercase` gives ς.
std::string lowercase_chars(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t offset = 0; offset < text.size();) {
    const Decoded decoded = decode(text, offset);
    // The length tells a byte that does not decode from a real U+FFFD, which takes three bytes in
    // UTF-8. The former is copied as it stands, so malformed input keeps its bytes.
    const bool invalid_byte = decoded.code_point == REPLACEMENT_CHARACTER && decoded.length == 1;
    if (invalid_byte) {
      out.push_back(text[offset]);
    } else {
      append_lowercase(out, decoded.code_point);
    }
    offset += decoded.length;
  }
  return out;
}

std::string lowercase(std::string_view text) {
  std::string out;
  if (map_ascii(out, text, ascii_lower)) return out;
  out.reserve(text.size());
  map_into(out, text, icu::CaseMap::utf8ToLower);
  return out;
}

std::string uppercase(std::string_view text) {
  std::string out;
  if (map_ascii(out, text, ascii_upper)) return out;
  // Only a first guess at the size, since a mapping can change the length: "ß" becomes "SS", and
  // some characters grow in bytes.
  out.reserve(text.size());
  map_into(out, text, icu::CaseMap::utf8ToUpper);
  return out;
}

}  // namespace unicode
