#pragma once
// The inline parser: code spans, emphasis, links, images, raw HTML and the rest of a block's inline content, run
// after the blocks are known.

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "lib/markdown/labels.h"
#include "lib/markdown/node.h"
#include "lib/markdown/source_map.h"

namespace markdown {

// Parses the inline content of a document's paragraphs, headings and table cells one after the other, keeping its
// working memory from one to the next. `gfm` turns on strikethrough and bare addresses as links. `lookups`, when
// given, learns each label a reference asks for.
class InlineParsing {
 public:
  InlineParsing(const Definitions& definitions, bool gfm, std::vector<LabelLookup>* lookups = nullptr);
  ~InlineParsing();
  InlineParsing(const InlineParsing&) = delete;
  InlineParsing& operator=(const InlineParsing&) = delete;

  // The inline nodes of one content, made in `arena`. In a table cell "\|" stands for "|" in code spans too.
  // `source` is the document as the arena keeps it, whose stretches a text's value may view; empty where a value
  // must always be written out (a text with NUL, which is replaced).
  std::span<const Node> parse(const InlineContent& content, bool table_cell, Arena& arena, std::string_view source);

  // The working lists, known only to the parser's source.
  struct Memory;

 private:
  const Definitions& definitions_;
  bool gfm_;
  std::vector<LabelLookup>* lookups_;
  std::unique_ptr<Memory> memory_;
};

}  // namespace markdown
