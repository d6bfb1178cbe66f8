/*
 * Shows the accessibility tree of the canvas's current frame to Qt through interface objects made
 * on demand. The installed factory gives a QtCanvas its CanvasAccessible, which answers for the
 * tree's root and makes one NodeAccessible per node index, remembered by Qt's id in `nodes_`. A
 * NodeAccessible keeps just its owner and index and looks the node up on each call, so it lives on
 * from frame to frame and may describe another node after a redraw. Actions go back the same way,
 * by index, through the canvas.
 */
#include "ui/qt/qt_accessibility.h"

#include <QAccessible>
#include <QWidget>
#include <QWindow>
#include <string>

#include "ui/accessibility.h"
#include "ui/qt/qt_canvas.h"

namespace ui {

namespace {

QAccessible::Role qt_role(A11yRole role) {
  switch (role) {
    case A11yRole::Label:
      return QAccessible::StaticText;
    case A11yRole::Image:
      return QAccessible::Graphic;
    case A11yRole::Link:
      return QAccessible::Link;
    case A11yRole::ListItem:
      return QAccessible::ListItem;
    case A11yRole::MenuItem:
      return QAccessible::MenuItem;
    case A11yRole::Menu:
      return QAccessible::PopupMenu;
    // A switch has no role of its own here: it is told as a check box, and state() adds whether it
    // is on.
    case A11yRole::CheckBox:
    case A11yRole::Switch:
      return QAccessible::CheckBox;
    case A11yRole::RadioButton:
      return QAccessible::RadioButton;
    case A11yRole::TextInput:
      return QAccessible::EditableText;
    case A11yRole::Button:
      return QAccessible::Button;
    case A11yRole::Window:
      return QAccessible::Client;
    case A11yRole::GenericContainer:
    case A11yRole::Unknown:
      break;
  }
  return QAccessible::Grouping;
}

// The size is passed along, so a zero byte inside the text does not cut it short.
QString qt_string(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// One node of the canvas's tree, read afresh from the canvas's current frame on every call.
class NodeAccessible : public QAccessibleInterface, public QAccessibleActionInterface, public QAccessibleTextInterface {
 public:
  NodeAccessible(const CanvasAccessible* owner, std::size_t index) : owner_(owner), index_(index) {}

  // Follows the current frame: node 7 turns invalid when a new tree has seven nodes or fewer, and
  // valid again once the tree grows past it.
  bool isValid() const override { return node() != nullptr; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return owner_->window(); }

  QAccessibleInterface* parent() const override {
    const A11yNode* n = node();
    // The canvas's interface stands for node 0, so a child of node 0, like a node that is gone,
    // names the canvas as its parent. The cast is needed because Qt wants a mutable pointer.
    if (n == nullptr || !n->parent || *n->parent == 0) return const_cast<CanvasAccessible*>(owner_);
    return owner_->node(*n->parent);
  }
  int childCount() const override {
    const A11yNode* n = node();
    return n == nullptr ? 0 : static_cast<int>(n->children.size());
  }
  QAccessibleInterface* child(int index) const override {
    const A11yNode* n = node();
    if (n == nullptr || index < 0 || static_cast<std::size_t>(index) >= n->children.size()) return nullptr;
    return owner_->node(n->children[static_cast<std::size_t>(index)]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (int i = 0; i < childCount(); ++i) {
      // Comparing pointers works because the owner returns the same object for an index as long as
      // Qt's cache holds it.
      if (this->child(i) == child) return i;
    }
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // From last to first, so that where children overlap the later one is found. The point is in
    // screen coordinates, as rect() is.
    for (int i = childCount() - 1; i >= 0; --i) {
      QAccessibleInterface* c = child(i);
      if (c != nullptr && c->rect().contains(x, y)) return c;
    }
    return nullptr;
  }

  QString text(QAccessible::Text t) const override {
    const A11yNode* n = node();
    if (n == nullptr) return {};
    switch (t) {
      case QAccessible::Name:
        return qt_string(n->name);
      case QAccessible::Value:
        // The value is a function, called just when the text is asked for; a field without one
        // reads as a null string.
        return n->text && n->text->value ? qt_string(n->text->value()) : QString();
      case QAccessible::Accelerator:
        return qt_string(n->shortcut);
      default:
        return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const A11yNode* n = node();
    if (n == nullptr) return {};
    // Fractions are cut off, not rounded: an origin x of 10.7 and a width of 20.9 give 10 and 20
    // before the mapping to the screen.
    const QPoint origin = owner_->canvas()->mapToGlobal(
        QPoint(static_cast<int>(n->bounds.origin.x), static_cast<int>(n->bounds.origin.y)));
    return QRect(origin, QSize(static_cast<int>(n->bounds.size.width), static_cast<int>(n->bounds.size.height)));
  }
  QAccessible::Role role() const override {
    const A11yNode* n = node();
    return n == nullptr ? QAccessible::NoRole : qt_role(n->role);
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    const A11yNode* n = node();
    if (n == nullptr) {
      s.invalid = true;
      return s;
    }
    // Having a toggled state makes the node checkable; the value inside says whether it is
    // checked, so a stored false is checkable but unchecked.
    if (n->toggled) {
      s.checkable = true;
      s.checked = *n->toggled;
    }
    if (n->text) {
      s.editable = !n->text->read_only;
      s.readOnly = n->text->read_only;
      s.multiLine = n->text->multiline;
      s.focusable = true;
      s.selectableText = true;
    }
    s.focused = n->focused;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    const A11yNode* n = node();
    if (n == nullptr) return nullptr;
    // The casts matter: each base class sits at its own address within the object, and Qt reads
    // the void pointer back as exactly the interface it asked for. What is offered depends on the
    // node's current click and text.
    if (type == QAccessible::ActionInterface && n->click) return static_cast<QAccessibleActionInterface*>(this);
    if (type == QAccessible::TextInterface && n->text) return static_cast<QAccessibleTextInterface*>(this);
    return nullptr;
  }

  // ---- the press (or toggle) action
  QStringList actionNames() const override {
    const A11yNode* n = node();
    if (n == nullptr || !n->click) return {};
    return {n->toggled ? toggleAction() : pressAction()};
  }
  void doAction(const QString& name) override {
    // A name that the node does not offer in the current frame is ignored. Only the index is
    // passed, and the canvas looks the click up again.
    if (actionNames().contains(name)) owner_->canvas()->accessibility_click(index_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  // ---- the text of a text field
  void selection(int selection_index, int* start, int* end) const override {
    *start = *end = 0;
    const A11yText* t = field();
    // There is at most one selection, number 0, and an empty one counts as none: 3 to 3 leaves
    // both outputs at zero, 3 to 8 is reported. selectionCount() keeps to the same rule.
    if (t == nullptr || selection_index != 0 || t->selection_start == t->selection_end) return;
    *start = static_cast<int>(t->selection_start);
    *end = static_cast<int>(t->selection_end);
  }
  int selectionCount() const override {
    const A11yText* t = field();
    return t != nullptr && t->selection_start != t->selection_end ? 1 : 0;
  }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override {
    const A11yText* t = field();
    return t == nullptr ? 0 : static_cast<int>(t->caret);
  }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override {
    // Turns an end offset into a length: 2 to 5 takes three units from 2. A negative end takes the
    // rest of the text.
    return text(QAccessible::Value).mid(start, end < 0 ? -1 : end - start);
  }
  // Counts UTF-16 units, and fetches and converts the whole value on each call.
  int characterCount() const override { return static_cast<int>(text(QAccessible::Value).size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* start, int* end) const override {
    *start = *end = 0;
    return {};
  }

 private:
  // The pointer reaches into the current frame's tree, so use it within one call and do not store
  // it: the next frame may free that tree.
  const A11yNode* node() const {
    const A11yTree* tree = owner_->tree();
    if (tree == nullptr || index_ >= tree->nodes().size()) return nullptr;
    return &tree->nodes()[index_];
  }
  const A11yText* field() const {
    const A11yNode* n = node();
    return n != nullptr && n->text ? &*n->text : nullptr;
  }

  const CanvasAccessible* owner_;
  std::size_t index_;
};

QAccessibleInterface* accessible_for_canvas(const QString&, QObject* object) {
  // Null for other objects tells Qt that this factory does not serve them.
  if (auto* canvas = dynamic_cast<QtCanvas*>(object)) return new CanvasAccessible(canvas);
  return nullptr;
}

}  // namespace

void install_canvas_accessibility() {
  // The static's initializer runs once, so each canvas's constructor may call this without adding
  // the factory again.
  static const bool installed = [] {
    QAccessible::installFactory(accessible_for_canvas);
    return true;
  }();
  (void)installed;
}

CanvasAccessible::CanvasAccessible(QtCanvas* canvas) : QAccessibleWidget(canvas, QAccessible::Client) {}

CanvasAccessible::~CanvasAccessible() {
  // Qt's cache owns the node interfaces, so they are deleted by id. They must not outlive this
  // object, to which each holds a plain pointer.
  for (const auto& [index, id] : nodes_) QAccessible::deleteAccessibleInterface(id);
}

// The cast holds because the constructor accepts nothing but a QtCanvas.
QtCanvas* CanvasAccessible::canvas() const { return static_cast<QtCanvas*>(widget()); }

const A11yTree* CanvasAccessible::tree() const { return canvas()->frame().accessibility().get(); }

int CanvasAccessible::childCount() const {
  const A11yTree* t = tree();
  return t == nullptr ? 0 : static_cast<int>(t->root().children.size());
}

QAccessibleInterface* CanvasAccessible::child(int index) const {
  const A11yTree* t = tree();
  if (t == nullptr || index < 0 || static_cast<std::size_t>(index) >= t->root().children.size()) return nullptr;
  return node(t->root().children[static_cast<std::size_t>(index)]);
}

int CanvasAccessible::indexOfChild(const QAccessibleInterface* c) const {
  for (int i = 0; i < childCount(); ++i) {
    if (child(i) == c) return i;
  }
  return -1;
}

QAccessibleInterface* CanvasAccessible::childAt(int x, int y) const {
  for (int i = childCount() - 1; i >= 0; --i) {
    QAccessibleInterface* c = child(i);
    if (c != nullptr && c->rect().contains(x, y)) return c;
  }
  return nullptr;
}

QAccessibleInterface* CanvasAccessible::node(std::size_t index) const {
  // Ids are kept instead of pointers because Qt may have dropped an interface: its id then finds
  // nothing, and a new object takes over the entry.
  if (auto found = nodes_.find(index); found != nodes_.end()) {
    if (QAccessibleInterface* known = QAccessible::accessibleInterface(found->second)) return known;
  }
  auto* made = new NodeAccessible(this, index);
  // Registering hands the object to Qt's cache, which deletes it.
  nodes_[index] = QAccessible::registerAccessibleInterface(made);
  return made;
}

}  // namespace ui
