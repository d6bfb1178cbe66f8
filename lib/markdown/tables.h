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

// Splits rows into cells; it keeps its memory from one row to the next, as a table has many rows.
class RowSplitter {
 public:
  // The cells of a row in `line` (one line, no line ending); offsets into `line`. Valid until the next call.
  const std::vector<CellRange>& split(std::string_view line);

 private:
  std::vector<std::size_t> pipes_;
  std::vector<CellRange> cells_;
};

// The alignments of a delimiter row such as "| :-- | --: |", or nothing when the line is not one.
std::optional<std::vector<Align>> parse_delimiter_row(std::string_view line, RowSplitter& splitter);

}  // namespace markdown
