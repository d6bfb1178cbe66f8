#include "lib/markdown/tables.h"

#include <algorithm>

#include "lib/markdown/chars.h"

namespace markdown {

const std::vector<CellRange>& RowSplitter::split(std::string_view line) {
  std::size_t start = 0, end = line.size();
  while (start < end && is_space_or_tab(line[start])) ++start;
  while (end > start && is_space_or_tab(line[end - 1])) --end;
  std::vector<std::size_t>& pipes = pipes_;
  pipes.clear();
  for (std::size_t p = start; p < end; ++p) {
    if (line[p] == '\\')
      ++p;
    else if (line[p] == '|')
      pipes.push_back(p);
  }
  bool leading = !pipes.empty() && pipes.front() == start;
  bool trailing = !pipes.empty() && pipes.back() == end - 1 && end - start >= 2;
  std::vector<CellRange>& cells = cells_;
  cells.clear();
  // Cell i lies between pipe i - 1 (or the row's start) and pipe i (or the row's end).
  std::size_t first = leading ? 1 : 0;
  std::size_t count = pipes.size() + 1 - first - (trailing ? 1 : 0);
  for (std::size_t i = 0; i < std::max<std::size_t>(count, 1); ++i) {
    std::size_t k = first + i;  // the cell before pipe k
    std::size_t open = k == 0 ? start : pipes[k - 1];
    std::size_t close = k < pipes.size() ? pipes[k] : end;
    bool last = k + 1 >= pipes.size() + (trailing ? 0 : 1);
    CellRange cell{open, last ? end : close, k == 0 ? start : open + 1, close};
    while (cell.content_start < cell.content_end && is_space_or_tab(line[cell.content_start])) ++cell.content_start;
    while (cell.content_end > cell.content_start && is_space_or_tab(line[cell.content_end - 1])) --cell.content_end;
    cells.push_back(cell);
    if (count == 0) break;
  }
  return cells;
}

std::optional<std::vector<Align>> parse_delimiter_row(std::string_view line, RowSplitter& splitter) {
  // Every byte of a delimiter row is a pipe, a colon, a dash or white space; most lines that follow a paragraph
  // line fail here, before any cell is made.
  if (line.find_first_not_of("|:- \t") != std::string_view::npos) return std::nullopt;
  bool has_pipe = line.find('|') != std::string_view::npos;
  const std::vector<CellRange>& cells = splitter.split(line);
  std::vector<Align> align;
  align.reserve(cells.size());
  for (CellRange cell : cells) {
    std::string_view c = line.substr(cell.content_start, cell.content_end - cell.content_start);
    bool left = !c.empty() && c.front() == ':';
    bool right = c.size() > 1 && c.back() == ':';
    std::string_view dashes = c.substr(left ? 1 : 0, c.size() - (left ? 1 : 0) - (right ? 1 : 0));
    if (dashes.empty() || dashes.find_first_not_of('-') != std::string_view::npos) return std::nullopt;
    align.push_back(left && right ? Align::Center : left ? Align::Left : right ? Align::Right : Align::None);
  }
  if (align.empty() || (!has_pipe && align.size() == 1 && line.find(':') == std::string_view::npos))
    return std::nullopt;
  return align;
}

}  // namespace markdown
