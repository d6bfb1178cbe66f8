#include "ui/qt/qt_menu_bar.h"

#include <QAction>
#include <QMenu>

#include "ui/qt/qt_keys.h"

namespace ui {

namespace {

// Menu texts treat "&" as a mnemonic marker; names are shown as they are.
QString menu_text(const std::string& name) { return QString::fromStdString(name).replace('&', "&&"); }

}  // namespace

std::vector<MenuBarMenu> menu_bar_model(const std::vector<Menu>& menus, const Keymap& keymap) {
  std::vector<MenuBarMenu> model;
  for (const Menu& menu : menus) {
    MenuBarMenu& out = model.emplace_back(MenuBarMenu{menu.name, {}});
    for (const MenuItem& item : menu.items) {
      if (item.is_separator()) {
        out.rows.push_back({});
        continue;
      }
      const KeyBinding* binding = keymap.binding_for_action(*item.action());
      out.rows.push_back({item.name(), std::shared_ptr<const Action>(item.action()->boxed_clone()),
                          binding ? qt_shortcut_text(binding->keystroke()) : QString()});
    }
  }
  return model;
}

void fill_menu_bar(QMenuBar& bar, const std::vector<MenuBarMenu>& menus,
                   const std::function<void(const Action&)>& choose) {
  bar.clear();
  for (const MenuBarMenu& menu : menus) {
    QMenu* qmenu = bar.addMenu(menu_text(menu.name));
    for (const MenuBarRow& row : menu.rows) {
      if (!row.action) {
        qmenu->addSeparator();
        continue;
      }
      // Text after a tab is shown right-aligned as the row's shortcut.
      QString text = menu_text(row.name);
      if (!row.shortcut.isEmpty()) text += '\t' + row.shortcut;
      QAction* action = qmenu->addAction(text);
      QObject::connect(action, &QAction::triggered, &bar, [choose, chosen = row.action] { choose(*chosen); });
    }
  }
}

}  // namespace ui
