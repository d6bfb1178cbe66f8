#pragma once

#include <vector>

#include "lib/markdown/labels.h"
#include "lib/markdown/node.h"
#include "lib/markdown/source_map.h"

namespace markdown {

// The inline nodes of a paragraph, heading or table cell. `gfm` turns on strikethrough and bare addresses as
// links. In a table cell "\|" stands for "|" in code spans too.
std::vector<Node> parse_inlines(const InlineContent& content, const Definitions& definitions, bool gfm,
                                bool table_cell);

}  // namespace markdown
