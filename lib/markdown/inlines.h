#pragma once

#include <memory>
#include <span>

#include "lib/markdown/labels.h"
#include "lib/markdown/node.h"
#include "lib/markdown/source_map.h"

namespace markdown {

// Parses the inline content of a document's paragraphs, headings and table cells one after the other, keeping its
// working memory from one to the next. `gfm` turns on strikethrough and bare addresses as links.
class InlineParsing {
 public:
  InlineParsing(const Definitions& definitions, bool gfm);
  ~InlineParsing();
  InlineParsing(const InlineParsing&) = delete;
  InlineParsing& operator=(const InlineParsing&) = delete;

  // The inline nodes of one content, made in `arena`. In a table cell "\|" stands for "|" in code spans too.
  std::span<const Node> parse(const InlineContent& content, bool table_cell, Arena& arena);

  // The working lists, known only to the parser's source.
  struct Memory;

 private:
  const Definitions& definitions_;
  bool gfm_;
  std::unique_ptr<Memory> memory_;
};

}  // namespace markdown
