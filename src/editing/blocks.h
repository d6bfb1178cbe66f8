#pragma once
// Paragraph blocks: the maximal runs of non-blank lines of a text.

#include <string_view>
#include <vector>

#include "lib/text/byte_range.h"

namespace editing {

// The blocks of `text` in order. A line (with its line feed) is blank when it holds only white space, so a line
// of spaces or tabs separates blocks too. A block ends without its trailing line feeds and carriage returns, but
// the spaces at the end of its last line stay inside it.
std::vector<keldo_text::ByteRange> blocks(std::string_view text);

}  // namespace editing
