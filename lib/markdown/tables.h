#pragma once
// The rows of a table: cells between unescaped pipes, and the delimiter row that sets column alignments.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "lib/markdown/node.h"

namespace markdown {

struct CellRange {
  std::size_t start, end;  // offsets into the line's text, white space trimmed off
};

// The cells of a row in `line` (one line, no line ending).
std::vector<CellRange> split_row(std::string_view line);
// The alignments of a delimiter row such as "| :-- | --: |", or nothing when the line is not one.
std::optional<std::vector<Align>> parse_delimiter_row(std::string_view line);

}  // namespace markdown
