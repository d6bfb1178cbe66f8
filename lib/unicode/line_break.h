#pragma once
// Line-break opportunities by the Unicode line breaking algorithm (Unicode Standard Annex 14, through ICU, with
// ICU's dictionaries for scripts written without spaces).

#include <cstddef>
#include <string_view>
#include <vector>

namespace unicode {

struct LineBreak {
  std::size_t offset = 0;  // a line may end here: the byte offset of the first character of the next line
  bool mandatory = false;  // after a line feed, carriage return, paragraph separator and the like
  friend bool operator==(const LineBreak&, const LineBreak&) = default;
};

// Every opportunity of a text in ascending order. Safe to call from several threads at once. Offset 0 is never one; the
// end of a non-empty text always is, and it is mandatory (the end of a text ends its line). An empty text has none.
std::vector<LineBreak> line_breaks(std::string_view text);

}  // namespace unicode
