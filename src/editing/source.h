#pragma once
// Where a finished suggestion goes: a fingerprint of the document a request was built from and the byte range
// the suggestion replaces. Accepting a suggestion checks the fingerprint, so an edit made while the suggestion
// was open refuses it instead of replacing a range that moved.

#include <expected>
#include <string>
#include <string_view>

#include "lib/digest/sha256.h"
#include "lib/text/byte_range.h"

namespace editing {

// Why a suggestion is refused when the document changed while it was open.
inline constexpr std::string_view TEXT_CHANGED =
    "The text changed while this suggestion was open. Close it and request a new suggestion.";

struct Source {
  digest::Sha256 digest{};      // of the whole document's bytes
  keldo_text::ByteRange range;  // start == end: an insertion point

  // The source of `range` in `document`, fingerprinted now.
  static Source of(std::string_view document, keldo_text::ByteRange range);

  // The exact text to put into `range` of `document` (the editor's current text): `replacement` itself, with the
  // spaces an insertion point needs on either side; or the writer's sentence when the document changed.
  std::expected<std::string, std::string> replacement(std::string_view document, std::string replacement) const;
};

}  // namespace editing
