#pragma once
// The fuzz targets' check of an invariant: a broken one prints what broke and aborts, which libFuzzer reports
// as a crash and saves the input that caused it. Unlike assert it stays on in every build type.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "lib/unicode/utf8.h"

#define KELDO_FUZZ_CHECK(condition)                                                          \
  do {                                                                                       \
    if (!(condition)) {                                                                      \
      std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                          \
    }                                                                                        \
  } while (false)

namespace fuzz {

inline std::string_view text_of(const unsigned char* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Whether [start, end) is an ordered range inside `text` whose ends fall on character boundaries.
inline bool is_char_range(std::string_view text, std::size_t start, std::size_t end) {
  return start <= end && end <= text.size() && unicode::starts_char(text, start) && unicode::starts_char(text, end);
}

}  // namespace fuzz
