/*
 * Converts words with two iconv descriptors, one for each direction. A descriptor stays at NONE
 * for a UTF-8 dictionary or when iconv cannot open the set, and words then pass through unchanged.
 */
#include "bridge/dictionary_encoding.h"

#include <strings.h>

#include <cerrno>

namespace keldo_bridge {
namespace {

// iconv_open returns this same value on failure, so "not needed" and "could not open" share one
// test.
const iconv_t NONE = iconv_t(-1);

bool is_utf8(const std::string& name) {
  return strcasecmp(name.c_str(), "UTF-8") == 0 || strcasecmp(name.c_str(), "UTF8") == 0;
}

// Converts all of `in`. With `replace`, an input byte that cannot be converted becomes U+FFFD; without it, the
// conversion fails.
std::optional<std::string> convert(iconv_t cd, std::string_view in, bool replace) {
  // Resets the shift state, which an earlier word, perhaps one that failed halfway, may have left
  // behind.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string out(in.size() * 4 + 8, '\0');
  char* in_ptr = const_cast<char*>(in.data());
  size_t in_left = in.size();
  char* out_ptr = out.data();
  size_t out_left = out.size();
  while (in_left > 0) {
    if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) != size_t(-1)) break;
    // Only invalid or cut-off input is replaced; any other error, such as a full buffer, ends the
    // conversion.
    if (!replace || (errno != EILSEQ && errno != EINVAL) || out_left < 3) return std::nullopt;
    out_ptr[0] = '\xEF', out_ptr[1] = '\xBF', out_ptr[2] = '\xBD';
    out_ptr += 3, out_left -= 3;
    // iconv stops at the offending byte, so stepping over it lets the loop resume with the next.
    ++in_ptr, --in_left;
  }
  out.resize(out.size() - out_left);
  return out;
}

}  // namespace

DictionaryEncoding::DictionaryEncoding(const std::string& name) {
  if (is_utf8(name)) return;
  from_utf8_ = iconv_open(name.c_str(), "UTF-8");
  to_utf8_ = iconv_open("UTF-8", name.c_str());
}

DictionaryEncoding::~DictionaryEncoding() {
  if (from_utf8_ != NONE) iconv_close(from_utf8_);
  if (to_utf8_ != NONE) iconv_close(to_utf8_);
}

std::optional<std::string> DictionaryEncoding::from_utf8(std::string_view word) {
  if (from_utf8_ == NONE) return std::string(word);
  return convert(from_utf8_, word, false);
}

std::string DictionaryEncoding::to_utf8(std::string_view word) {
  if (to_utf8_ == NONE) return std::string(word);
  return convert(to_utf8_, word, true).value_or(std::string());
}

}  // namespace keldo_bridge
