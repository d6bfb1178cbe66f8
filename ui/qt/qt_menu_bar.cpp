#include "ui/qt/qt_menu_bar.h"

#include <QAction>
#include <QIconEngine>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <optional>

#include "ui/qt/qt_keys.h"

namespace ui {

namespace {

// Menu texts treat "&" as a mnemonic marker; names are shown as they are.
QString menu_text(const std::string& name) { return QString::fromStdString(name).replace('&', "&&"); }

// Escape closes a menu as a click outside it does, and the keys go back where they went before it opened. Qt's
// own Escape leaves the menu bar in its keyboard mode, holding the keys (each letter looked up among the menus'
// names) until another Escape or a click.
class CloseOnEscape : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
      return false;
    static_cast<QWidget*>(watched)->hide();
    return true;
  }
};

// An icon of `style` looked up at its first use. Only the option's direction is kept: the widget that asked may be
// gone by then, and the direction is all a standard icon depends on.
class DeferredStandardIcon : public QIconEngine {
 public:
  DeferredStandardIcon(const QStyle* style, QStyle::StandardPixmap which, Qt::LayoutDirection direction)
      : style_(style), which_(which), direction_(direction) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return icon().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return icon().availableSizes(mode, state);
  }
  QIconEngine* clone() const override { return new DeferredStandardIcon(*this); }

 private:
  const QIcon& icon() {
    if (!icon_) {
      QStyleOption option;
      option.direction = direction_;
      icon_ = style_->standardIcon(which_, &option);
    }
    return *icon_;
  }

  const QStyle* style_;
  QStyle::StandardPixmap which_;
  Qt::LayoutDirection direction_;
  std::optional<QIcon> icon_;
};

// The application's own style, but for the extension buttons' icons, which it defers.
class DeferredExtensionIconStyle : public QProxyStyle {
 public:
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
    if (which != SP_ToolBarHorizontalExtensionButton && which != SP_ToolBarVerticalExtensionButton) {
      return QProxyStyle::standardIcon(which, option, widget);
    }
    const Qt::LayoutDirection direction = option != nullptr ? option->direction : QGuiApplication::layoutDirection();
    return QIcon(new DeferredStandardIcon(baseStyle(), which, direction));
  }
};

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
    qmenu->installEventFilter(new CloseOnEscape(qmenu));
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

void defer_menu_bar_extension_icon(QApplication& app) {
  // Without a base, the proxy makes the style the application would have had.
  app.setStyle(new DeferredExtensionIconStyle());
}

}  // namespace ui
