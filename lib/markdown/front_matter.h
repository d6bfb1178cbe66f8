#pragma once
// Front matter: the YAML or TOML block fenced at the very start of a document, kept out of its Markdown.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "lib/markdown/node.h"

namespace markdown {

struct FrontMatter {
  NodeType type;      // Yaml or Toml
  std::string value;  // the lines between the fences
  std::size_t end;    // end of the closing fence
  std::size_t next;   // start of the line after it
};

// YAML between "---" lines or TOML between "+++" lines at the very start of the text.
std::optional<FrontMatter> scan_front_matter(std::string_view text);

}  // namespace markdown
