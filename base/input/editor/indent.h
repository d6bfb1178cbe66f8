#pragma once

// The indentation unit of an editor: a tab or a number of spaces, and the width of a line's leading indentation.

#include <cstddef>
#include <string_view>

#include "base/shared_string.h"

namespace base::input::indent {

// One indentation level: its width in columns (and the number of spaces written for it), or one tab character.
struct TabSize {
  std::size_t tab_size = 2;
  bool hard_tabs = false;

  // The text of one level: "\t" with hard tabs, else `tab_size` spaces.
  SharedString to_string() const;
  // The width of the line's leading indentation: a space counts 1, a tab `tab_size`; stops at any other character.
  std::size_t indent_count(std::string_view line) const;

  bool operator==(const TabSize&) const = default;
};

}  // namespace base::input::indent
