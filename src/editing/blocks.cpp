#include "src/editing/blocks.h"

#include <optional>

#include "src/editing/text_range.h"

namespace edit_request {

std::vector<ByteRange> blocks(std::string_view text) {
  std::vector<ByteRange> found;
  std::optional<std::size_t> open;  // the start of the block being read
  const auto close = [&](std::size_t end) {
    while (end > *open && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
    found.push_back({*open, end});
    open.reset();
  };
  for (std::size_t line = 0; line < text.size();) {
    const std::size_t line_feed = text.find('\n', line);
    const std::size_t next = line_feed == std::string_view::npos ? text.size() : line_feed + 1;
    if (is_blank(text.substr(line, next - line))) {
      if (open) close(line);
    } else if (!open) {
      open = line;
    }
    line = next;
  }
  if (open) close(text.size());
  return found;
}

}  // namespace edit_request
