#pragma once
// The input of one writing check and the issues it finds: an owned copy of the document and the settings it was
// taken with, and each problem the model reported, placed on the document's bytes.

#include <string>
#include <vector>

#include "lib/digest/sha256.h"
#include "lib/text/byte_range.h"
#include "src/review/reply.h"

namespace models {
struct LocalModel;
}

namespace review {

struct Snapshot {
  std::string text;  // the whole document (Markdown)
  std::vector<std::string> terms;
  const models::LocalModel* model = nullptr;  // a catalogue row, or null for the system's on-device model
};

struct Issue {
  std::string reason;           // trimmed of white space at both ends
  keldo_text::ByteRange range;  // start < end, both on character boundaries of the document
  digest::Sha256 fingerprint;   // stays the same while the paragraph, the place in it, the quote and the category do
  Category category = Category::Grammar;

  bool operator==(const Issue&) const = default;
};

}  // namespace review
