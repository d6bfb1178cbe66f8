/*
 * Turns a label into the form by which references meet definitions, and hashes such a form
 * together with its kind.
 */
#include "lib/markdown/labels.h"

#include <functional>

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "lib/markdown/chars.h"

namespace markdown {

std::string normalize_label(std::string_view label) {
  std::string collapsed;
  collapsed.reserve(label.size());
  bool ascii = true;
  bool pending_space = false;
  for (char c : label) {
    if (is_ascii_whitespace(c)) {
      // White space sets a flag and the space is written before the next kept byte, so none is
      // left at either end.
      pending_space = !collapsed.empty();
      continue;
    }
    if (pending_space) collapsed += ' ';
    pending_space = false;
    if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
    collapsed += c;
  }
  if (ascii) {
    for (char& c : collapsed) c = ascii_lower(c);
    return collapsed;
  }
  icu::UnicodeString folded = icu::UnicodeString::fromUTF8(collapsed);
  folded.foldCase(U_FOLD_CASE_DEFAULT);
  std::string out;
  folded.toUTF8String(out);
  return out;
}

std::uint64_t label_key(std::string_view identifier, bool footnote) {
  // The shift frees the lowest bit for the kind, keeping equal link and footnote labels apart.
  return (static_cast<std::uint64_t>(std::hash<std::string_view>{}(identifier)) << 1) | (footnote ? 1 : 0);
}

}  // namespace markdown
