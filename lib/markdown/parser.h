#pragma once
// Markdown to syntax tree: CommonMark with the GFM extensions (autolink literals, footnotes, strikethrough with
// one or two tildes, tables, task list items) and front matter (YAML between "---" lines, TOML between "+++"
// lines, only at the very start). Every text is valid input: parsing never fails, and it stays linear on
// pathological input (deep nesting, long runs of delimiters or brackets).

#include <string_view>
#include <vector>

#include "lib/markdown/node.h"

namespace markdown {

struct Definitions;
struct LabelLookup;

// The extensions beyond CommonMark. The application keeps both on; with both off the parser reads plain
// CommonMark, the language of the CommonMark examples.
struct Options {
  bool gfm = true;
  bool front_matter = true;
  // The definitions of the rest of a document when the text parsed is a part of it: references in the text to
  // their labels are read as references. Must outlive the parse.
  const Definitions* outside = nullptr;
  // When given, learns every label a reference in the text asked for, in the text's order.
  std::vector<LabelLookup>* lookups = nullptr;
};

// The Root node of the text's syntax tree.
Node parse(std::string_view text, const Options& options = {});

}  // namespace markdown
