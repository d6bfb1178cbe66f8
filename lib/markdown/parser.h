#pragma once
// Markdown to syntax tree: CommonMark with the GFM extensions (autolink literals, footnotes, strikethrough with
// one or two tildes, tables, task list items) and front matter (YAML between "---" lines, TOML between "+++"
// lines, only at the very start). Every text is valid input: parsing never fails, and it stays linear on
// pathological input (deep nesting, long runs of delimiters or brackets).

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "lib/markdown/node.h"

namespace markdown {

struct Definitions;
struct LabelLookup;

// A line of a paragraph's content: the bytes [start, end) of the text, container markers and indentation left out,
// the line ending after it not included. `first` on the paragraph's first line.
struct ContentLine {
  std::size_t start = 0, end = 0;
  bool first = false;
  bool operator==(const ContentLine&) const = default;
};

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
  // When given, learns the content lines of every paragraph (without the definitions or task box taken from its
  // start), in the text's order: what `parse_paragraph` reads again.
  std::vector<ContentLine>* paragraph_lines = nullptr;
};

// The Root node of the text's syntax tree.
Node parse(std::string_view text, const Options& options = {});

// A Paragraph node holding the inline nodes of the content `lines` of `text` (one paragraph's, as `parse` told them,
// joined by the line endings of the text between them), read as `parse` reads them, with the labels of
// `options.outside`; its `lookups` too. Its texts' values may view `text`, which must outlive it.
Node parse_paragraph(std::string_view text, std::span<const ContentLine> lines, const Options& options);

// Lets go of the memory the parses on this thread keep for the next one (the blocks of the trees freed last, the
// inline pass's working lists): for a thread that read a text of megabytes once and goes on to other work.
void free_spare_memory();

}  // namespace markdown
