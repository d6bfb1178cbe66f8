#include "lib/markdown/definitions.h"

#include "lib/markdown/chars.h"
#include "lib/markdown/scanners.h"

namespace markdown {
namespace {

// The start of the next line when only spaces and tabs remain on this one.
std::optional<std::size_t> line_rest_blank(std::string_view text, std::size_t pos) {
  while (pos < text.size() && is_space_or_tab(text[pos])) ++pos;
  if (pos == text.size()) return pos;
  if (text[pos] == '\n') return pos + 1;
  return std::nullopt;
}

// The end of a line's content (its trailing white space included), given the start of the next line.
std::size_t line_end(std::string_view text, std::size_t next) {
  return next > 0 && text[next - 1] == '\n' ? next - 1 : next;
}

}  // namespace

std::optional<ParsedDefinition> parse_definition(std::string_view text, std::size_t pos) {
  std::string_view label;
  auto label_end = scan_link_label(text, pos, label);
  if (!label_end || *label_end >= text.size() || text[*label_end] != ':') return std::nullopt;
  std::size_t p = skip_spaces_and_one_newline(text, *label_end + 1);
  std::string_view destination;
  auto destination_end = scan_link_destination(text, p, destination);
  if (!destination_end) return std::nullopt;
  std::size_t q = skip_spaces_and_one_newline(text, *destination_end);
  std::string_view title;
  if (q > *destination_end) {
    if (auto title_end = scan_link_title(text, q, title)) {
      if (auto next = line_rest_blank(text, *title_end))
        return ParsedDefinition{label, {decoded(destination), decoded(title)}, line_end(text, *next), *next};
    }
  }
  if (auto next = line_rest_blank(text, *destination_end))
    return ParsedDefinition{label, {decoded(destination), std::nullopt}, line_end(text, *next), *next};
  return std::nullopt;
}

}  // namespace markdown
