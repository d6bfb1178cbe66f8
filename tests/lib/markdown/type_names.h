/*
 * Turns a node type into its printed name by using the enumerator's integer value as an index into
 * a fixed table.
 */
#pragma once
// The name the mdast format gives each node type, for the tests that print trees.

#include "lib/markdown/node.h"

namespace markdown_test {

// Nothing but position ties a name to its type, so the table must keep the order of NodeType's
// enumerators; one put in the middle without its name here would shift every name after it by one.
inline const char* type_name(markdown::NodeType t) {
  static const char* names[] = {"root",
                                "paragraph",
                                "heading",
                                "thematicBreak",
                                "blockquote",
                                "list",
                                "listItem",
                                "code",
                                "html",
                                "definition",
                                "footnoteDefinition",
                                "table",
                                "tableRow",
                                "tableCell",
                                "yaml",
                                "toml",
                                "text",
                                "emphasis",
                                "strong",
                                "delete",
                                "inlineCode",
                                "break",
                                "link",
                                "image",
                                "linkReference",
                                "imageReference",
                                "footnoteReference"};
  // The value must lie in 0 to 26, the places of the 27 names.
  return names[static_cast<int>(t)];
}

}  // namespace markdown_test
