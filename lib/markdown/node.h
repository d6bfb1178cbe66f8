#pragma once
// The Markdown syntax tree: mdast-shaped nodes with UTF-8 byte positions into the parsed text.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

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

// The memory of a whole tree, held by its root (see `Node`).
class Arena;
struct ArenaDeleter {
  void operator()(Arena* arena) const noexcept;
};
using ArenaOwner = std::unique_ptr<Arena, ArenaDeleter>;

// The fields of the less common node types, kept apart so that the many text nodes stay small.
struct Attributes {
  // Link, Image, Definition: the destination, and the title when one is written.
  std::string_view url;
  std::optional<std::string_view> title;
  // Image, ImageReference: the plain text of the description.
  std::string_view alt;
  // Definition, LinkReference, ImageReference, FootnoteDefinition, FootnoteReference: the label as written
  // and its normalised form (case-folded, inner white space collapsed), by which references meet definitions.
  std::string_view label;
  std::string_view identifier;
  ReferenceType reference_type = ReferenceType::Shortcut;
  // Code: the info string's first word and the rest of it.
  std::optional<std::string_view> lang;
  std::optional<std::string_view> meta;
  // Table: one alignment per column.
  std::span<const Align> align;
};

// One node. Only the fields that belong to its type carry meaning; the others stay at their defaults.
//
// A parsed tree lives in one arena that its root owns: every node below the root, every text and every attribute
// is a view into it. A tree therefore needs nothing of the text it was parsed from, stays valid while its root is
// moved, and is freed at once with the root, without a walk however deeply it nests. The views of a tree are valid
// as long as its root lives.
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
  std::span<const Node> children;
  // Text, InlineCode, Code, Html, Yaml, Toml: the content, with escapes and references decoded where Markdown
  // decodes them.
  std::string_view value;
  // The less common fields; none for most nodes.
  const Attributes* extra = nullptr;

  // The node's attributes; empty ones for a node that has none.
  const Attributes& attributes() const;

  Node() = default;
  Node(NodeType type, std::size_t start, std::size_t end) : type(type), start(start), end(end) {}
  // A root that owns `arena`, in which its tree is made.
  explicit Node(ArenaOwner arena) : arena_(std::move(arena)) {}
  Node(Node&&) noexcept = default;
  Node& operator=(Node&&) noexcept = default;
  // A node's views lead into its root's arena: a copy would share it, and nothing needs one.
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  // The nodes below a root lie in its arena, hold nothing of their own and are never destroyed one by one.
  ~Node() = default;

 private:
  ArenaOwner arena_;
};

}  // namespace markdown
