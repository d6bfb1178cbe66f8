#pragma once
// What a frame shows the platform's accessibility interface: a tree of nodes, each with a role, a name, a toggled
// state, its window bounds, an action for the accessibility click and, for a text field, its text with the caret
// and selection. Elements open a node while they paint and close it after their children, so the tree follows
// the element tree; the window's root is node 0. The platform layer (ui/qt) reads the tree of the frame it shows.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/geometry.h"

namespace ui {

class App;
class Window;

// Roles numbered as the accessibility interface the component library was written against numbers them; a
// text field is 17.
enum class A11yRole : std::uint8_t {
  Unknown = 0,
  Label = 3,
  Image = 4,
  Link = 5,
  ListItem = 7,
  MenuItem = 11,
  GenericContainer = 14,
  CheckBox = 15,
  RadioButton = 16,
  TextInput = 17,
  Button = 18,
  Switch = 19,
  Menu = 20,
  Window = 21,
};

// A text field's content: the text, made when the client asks for it, and the caret and selection as UTF-16
// offsets into it.
struct A11yText {
  std::function<std::string()> value;
  std::size_t caret = 0;
  std::size_t selection_start = 0;
  std::size_t selection_end = 0;
  bool multiline = false;
  bool read_only = false;
};

struct A11yNode {
  A11yRole role = A11yRole::Unknown;
  std::string name;
  // Switches and check boxes: whether they are on.
  std::optional<bool> toggled;
  // The keyboard shortcut, as the platform writes it.
  std::string shortcut;
  Bounds bounds;
  // Runs inside an App update when the accessibility client clicks the node; none when it cannot be clicked.
  std::function<void(Window&, App&)> click;
  std::optional<A11yText> text;
  // Holds the keyboard focus.
  bool focused = false;
  std::optional<std::size_t> parent;
  std::vector<std::size_t> children;
};

class A11yTree {
 public:
  A11yTree();

  // Opens a child of the open node; it stays open until `close`.
  std::size_t open(A11yNode node);
  void close();
  // The innermost open node.
  A11yNode& current() { return nodes_[open_.back()]; }
  std::size_t current_index() const { return open_.back(); }

  const std::vector<A11yNode>& nodes() const { return nodes_; }
  const A11yNode& root() const { return nodes_.front(); }
  A11yNode& root() { return nodes_.front(); }
  // The first node, in tree order, with this role; none when there is none.
  const A11yNode* find(A11yRole role) const;
  // The first node, in tree order, with this name.
  const A11yNode* find_named(std::string_view name) const;

 private:
  std::vector<A11yNode> nodes_;
  std::vector<std::size_t> open_;
};

}  // namespace ui
