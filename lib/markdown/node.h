#pragma once
// The Markdown syntax tree: mdast-shaped nodes with UTF-8 byte positions into the parsed text.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace markdown {

enum class NodeType : uint8_t {
  Root,
  Paragraph,
  Heading,
  ThematicBreak,
  Blockquote,
  List,
  ListItem,
  Code,
  Html,
  Definition,
  FootnoteDefinition,
  Table,
  TableRow,
  TableCell,
  Yaml,
  Toml,
  Text,
  Emphasis,
  Strong,
  Delete,
  InlineCode,
  Break,
  Link,
  Image,
  LinkReference,
  ImageReference,
  FootnoteReference,
};

enum class ReferenceType : uint8_t { Shortcut, Collapsed, Full };

enum class Align : uint8_t { None, Left, Right, Center };

// The fields of the less common node types, kept apart so that the many text nodes stay small.
struct Attributes {
  // Link, Image, Definition: the destination, and the title when one is written.
  std::string url;
  std::optional<std::string> title;
  // Image, ImageReference: the plain text of the description.
  std::string alt;
  // Definition, LinkReference, ImageReference, FootnoteDefinition, FootnoteReference: the label as written
  // and its normalised form (case-folded, inner white space collapsed), by which references meet definitions.
  std::string label;
  std::string identifier;
  ReferenceType reference_type = ReferenceType::Shortcut;
  // Code: the info string's first word and the rest of it.
  std::optional<std::string> lang;
  std::optional<std::string> meta;
  // Table: one alignment per column.
  std::vector<Align> align;
};

// One node. Only the fields that belong to its type carry meaning; the others stay at their defaults.
struct Node {
  NodeType type = NodeType::Root;
  // Heading: 1 to 6.
  uint8_t depth = 0;
  // List: whether it is numbered.
  bool ordered = false;
  // List and ListItem: loose (blank lines between the items, or between the children of the item).
  bool spread = false;
  // ListItem: the task box, when there is one.
  std::optional<bool> checked;
  // List: the first number of a numbered list.
  std::optional<uint32_t> start_number;
  std::size_t start = 0;  // byte offset of the first byte
  std::size_t end = 0;    // byte offset one past the last byte
  std::vector<Node> children;
  // Text, InlineCode, Code, Html, Yaml, Toml: the content, with escapes and references decoded where Markdown
  // decodes them.
  std::string value;
  std::unique_ptr<Attributes> extra;

  // The node's attributes; empty ones for a node that has none.
  const Attributes& attributes() const;
  Attributes& attributes_for_writing();

  Node() = default;
  Node(NodeType type, std::size_t start, std::size_t end) : type(type), start(start), end(end) {}
  Node(Node&&) noexcept = default;
  Node& operator=(Node&&) noexcept = default;
  // Copying a deep tree would recurse once per level; nothing needs it.
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  // Frees the subtree without deep recursion, so a tree nested thousands of levels deep cannot exhaust the stack.
  ~Node();
};

}  // namespace markdown
