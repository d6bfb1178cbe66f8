#pragma once
// The application menu on a Qt menu bar. Each row shows the key bound to its action in the platform's notation;
// the key itself reaches the window as a keystroke, so the row does not also claim it as a Qt shortcut. Escape
// closes an open menu and the keys go back to the window, as after a click outside the menu.

#include <QApplication>
#include <QMenuBar>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/keymap.h"
#include "ui/menu.h"

namespace ui {

struct MenuBarRow {
  std::string name;
  std::shared_ptr<const Action> action;  // none for a separator
  QString shortcut;                      // empty when no key is bound
};

struct MenuBarMenu {
  std::string name;
  std::vector<MenuBarRow> rows;
};

// The menus with their shortcuts as the key map gives them now.
std::vector<MenuBarMenu> menu_bar_model(const std::vector<Menu>& menus, const Keymap& keymap);

// Replaces what `bar` shows; a chosen row calls `choose` with its action; Escape closes the menu.
void fill_menu_bar(QMenuBar& bar, const std::vector<MenuBarMenu>& menus,
                   const std::function<void(const Action&)>& choose);

// Makes the application's style look up the icon of a menu bar's extension button (shown only when the menus do
// not fit) when the button is first drawn instead of when the menu bar is made: the lookup probes every image
// format Qt has a plugin for, before the first frame of every start. Draws the same pixels.
void defer_menu_bar_extension_icon(QApplication& app);

}  // namespace ui
