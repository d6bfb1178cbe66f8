#include "lib/markdown/tables.h"

#include "lib/markdown/chars.h"

namespace markdown {

std::vector<CellRange> split_row(std::string_view line) {
  std::vector<CellRange> cells;
  std::size_t p = 0;
  while (p < line.size() && is_space_or_tab(line[p])) ++p;
  if (p < line.size() && line[p] == '|') ++p;
  std::size_t cell_start = p;
  auto add = [&](std::size_t from, std::size_t to) {
    while (from < to && is_space_or_tab(line[from])) ++from;
    while (to > from && is_space_or_tab(line[to - 1])) --to;
    cells.push_back({from, to});
  };
  bool trailing_pipe = false;
  while (p < line.size()) {
    char c = line[p];
    if (c == '\\' && p + 1 < line.size()) {
      p += 2;
      trailing_pipe = false;
      continue;
    }
    if (c == '|') {
      add(cell_start, p);
      cell_start = p + 1;
      trailing_pipe = true;
    } else if (!is_space_or_tab(c)) {
      trailing_pipe = false;
    }
    ++p;
  }
  if (!trailing_pipe || cells.empty()) add(cell_start, line.size());
  return cells;
}

std::optional<std::vector<Align>> parse_delimiter_row(std::string_view line) {
  bool has_pipe = line.find('|') != std::string_view::npos;
  std::vector<Align> align;
  for (CellRange cell : split_row(line)) {
    std::string_view c = line.substr(cell.start, cell.end - cell.start);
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
