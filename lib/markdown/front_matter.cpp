/*
 * Reads a metadata block between two matching fence lines at the start of a text. The first line
 * picks the fence, then lines are gathered until one equals it; a text that ends before that gives
 * no result.
 */
#include "lib/markdown/front_matter.h"

#include "lib/markdown/chars.h"

namespace markdown {
namespace {

struct RawLine {
  std::size_t start, end, next;
};

RawLine line_at(std::string_view text, std::size_t start) {
  std::size_t end = start;
  while (end < text.size() && !is_line_ending(text[end])) ++end;
  std::size_t next = end;
  // CR LF counts as one ending; on an unterminated last line `next` stays equal to `end`, which
  // the scan below tests for.
  if (next < text.size()) next += (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n') ? 2 : 1;
  return {start, end, next};
}

// Trailing spaces and tabs are ignored, but "----" or an indented "---" is no fence.
bool is_fence(std::string_view text, const RawLine& line, std::string_view fence) {
  std::size_t end = line.end;
  while (end > line.start && is_space_or_tab(text[end - 1])) --end;
  return text.substr(line.start, end - line.start) == fence;
}

}  // namespace

std::optional<FrontMatter> scan_front_matter(std::string_view text) {
  // Told by the first bytes before the first line is read: that line may be a paragraph of a megabyte.
  if (!text.starts_with("---") && !text.starts_with("+++")) return std::nullopt;
  RawLine first = line_at(text, 0);
  NodeType type;
  std::string_view fence;
  if (is_fence(text, first, "---"))
    type = NodeType::Yaml, fence = "---";
  else if (is_fence(text, first, "+++"))
    type = NodeType::Toml, fence = "+++";
  else
    return std::nullopt;
  if (first.next == first.end) return std::nullopt;  // the opening fence is the whole text
  std::string value;
  for (std::size_t at = first.next; at < text.size();) {
    RawLine line = line_at(text, at);
    if (is_fence(text, line, fence)) {
      std::size_t end = line.end;
      while (end > line.start && is_space_or_tab(text[end - 1])) --end;
      return FrontMatter{type, std::move(value), end, line.next};
    }
    // Endings become a line feed between lines, none after the last: "a\r\nb\r\n" gives "a\nb".
    // Testing the position, not whether `value` is empty, keeps a blank first line.
    if (at > first.next) value += '\n';
    value.append(text.substr(line.start, line.end - line.start));
    if (line.next == line.end) break;
    at = line.next;
  }
  return std::nullopt;
}

}  // namespace markdown
