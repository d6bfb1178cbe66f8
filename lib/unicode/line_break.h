#pragma once
// Line-break opportunities by the Unicode line breaking algorithm (Unicode Standard Annex 14, through ICU, with
// ICU's dictionaries for scripts written without spaces).

#include <cstddef>
#include <memory>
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

// The opportunities of one text found where they are asked for, each as `line_breaks` finds it, without walking the
// text from its start: what re-wrapping a few rows of a long paragraph needs. The text must outlive the cursor.
class LineBreakCursor {
 public:
  explicit LineBreakCursor(std::string_view text);
  ~LineBreakCursor();
  LineBreakCursor(const LineBreakCursor&) = delete;
  LineBreakCursor& operator=(const LineBreakCursor&) = delete;

  // The last opportunity at or before `offset` (a character boundary); 0 when there is none.
  std::size_t at_or_before(std::size_t offset);
  // The last opportunity before `offset`; 0 when there is none.
  std::size_t before(std::size_t offset);
  // The first opportunity after `offset` (a character boundary); the text's length when there is none.
  std::size_t after(std::size_t offset);

 private:
  struct Iterator;
  std::string_view text_;
  // Where the run of letters that ends the text starts: no opportunity lies inside it.
  std::size_t final_letters_ = 0;
  std::unique_ptr<Iterator> iterator_;
};

}  // namespace unicode
