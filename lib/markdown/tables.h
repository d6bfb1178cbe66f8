#pragma once
// The rows of a table: cells between unescaped pipes, and the delimiter row that sets column alignments.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "lib/markdown/node.h"

namespace markdown {

struct CellRange {
  std::size_t start, end;                  // the cell: its opening pipe, its content, and a row's closing pipe
  std::size_t content_start, content_end;  // the content, white space trimmed off
};

// The cells of a row in `line` (one line, no line ending); offsets into `line`.
std::vector<CellRange> split_row(std::string_view line);
// The alignments of a delimiter row such as "| :-- | --: |", or nothing when the line is not one.
std::optional<std::vector<Align>> parse_delimiter_row(std::string_view line);

}  // namespace markdown
