#pragma once
// Link reference definitions: reading "[label]: destination 'title'" at the start of a paragraph's text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "lib/markdown/labels.h"

namespace markdown {

// A link reference definition "[label]: destination 'title'" at `pos` of a paragraph's text.
struct ParsedDefinition {
  std::string_view label;
  LinkTarget target;
  std::size_t end;   // the end of its last line, trailing white space included
  std::size_t next;  // start of the line after it
};

std::optional<ParsedDefinition> parse_definition(std::string_view text, std::size_t pos);

}  // namespace markdown
