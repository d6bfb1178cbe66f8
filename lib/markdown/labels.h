#pragma once
// Link and footnote labels: how a label is matched, and the definitions collected from the document.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace markdown {

// The matching form of a label: Unicode case folding, inner white space collapsed to one space, trimmed.
std::string normalize_label(std::string_view label);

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
