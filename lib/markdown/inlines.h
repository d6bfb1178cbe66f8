#pragma once

#include <memory>
#include <vector>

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

  // The inline nodes of one content. In a table cell "\|" stands for "|" in code spans too.
  std::vector<Node> parse(const InlineContent& content, bool table_cell);

  // The working lists, known only to the parser's source.
  struct Memory;

 private:
  const Definitions& definitions_;
  bool gfm_;
  std::unique_ptr<Memory> memory_;
};

}  // namespace markdown
