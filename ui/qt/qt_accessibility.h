#pragma once
// The canvas as Qt's accessibility interfaces show it: its children are the nodes of the accessibility tree of
// the frame it last painted (ui/accessibility.h), each with its role, name, toggled state, bounds, press action
// and, for a text field, its text, caret and selection. Through them the desktop's accessibility bus sees the
// window's parts and the document's text.

#include <QAccessibleWidget>
#include <cstddef>
#include <map>

namespace ui {

class A11yTree;
class QtCanvas;

// Makes Qt ask `accessible_for_canvas` for every canvas; call once, before the first canvas is shown.
void install_canvas_accessibility();

class CanvasAccessible : public QAccessibleWidget {
 public:
  explicit CanvasAccessible(QtCanvas* canvas);
  ~CanvasAccessible() override;

  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;

  // The interface of node `index` of the canvas's current tree (made once and kept by Qt's cache).
  QAccessibleInterface* node(std::size_t index) const;
  const A11yTree* tree() const;
  QtCanvas* canvas() const;

 private:
  mutable std::map<std::size_t, QAccessible::Id> nodes_;
};

}  // namespace ui
