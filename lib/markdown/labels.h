#pragma once
// Link and footnote labels: how a label is matched, and the definitions collected from the document.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace markdown {

// The matching form of a label: Unicode case folding, inner white space collapsed to one space, trimmed.
std::string normalize_label(std::string_view label);

// A key of a normalised label and its kind (link or footnote): equal labels of one kind have equal keys. A hash:
// two labels may share one.
std::uint64_t label_key(std::string_view identifier, bool footnote);

// A label a reference asked for while the text was read, whether a definition had it or not: the reference at
// [start, end) reads differently only when its label gains or loses a definition.
struct LabelLookup {
  std::size_t start = 0;
  std::size_t end = 0;
  std::uint64_t key = 0;
  bool operator==(const LabelLookup&) const = default;
};

struct LinkTarget {
  std::string url;
  std::optional<std::string> title;
};

// What the block pass found that the inline pass needs: the identifiers of link reference definitions and of
// footnote definitions. A reference is read as one when a definition of its label exists; the definition's
// destination stays with the definition's own node.
struct Definitions {
  std::unordered_set<std::string> links;
  std::unordered_set<std::string> footnotes;
  // Definitions made outside the text, when it is a part of a longer one: references in the text reach their
  // labels too.
  const Definitions* outside = nullptr;

  bool has_link(const std::string& identifier) const {
    return links.contains(identifier) || (outside != nullptr && outside->has_link(identifier));
  }
  bool has_footnote(const std::string& identifier) const {
    return footnotes.contains(identifier) || (outside != nullptr && outside->has_footnote(identifier));
  }
  bool operator==(const Definitions& other) const { return links == other.links && footnotes == other.footnotes; }
};

}  // namespace markdown
