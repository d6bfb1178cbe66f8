#pragma once
// Link and footnote labels: how a label is matched, and the definitions collected from the document.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace markdown {

// The matching form of a label: Unicode case folding, inner white space collapsed to one space, trimmed.
std::string normalize_label(std::string_view label);

struct LinkTarget {
  std::string url;
  std::optional<std::string> title;
};

// What the block pass found that the inline pass needs: link reference definitions (the first one of a label
// wins) and the identifiers of footnote definitions.
struct Definitions {
  std::unordered_map<std::string, LinkTarget> links;
  std::unordered_set<std::string> footnotes;
};

}  // namespace markdown
