#include "ui/qt/qt_menu_bar.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QStyle>
#include <QStyleOption>
#include <utility>
#include <vector>

#include "tests/ui_qt/qt_app.h"

namespace {

// The extension buttons' icons, both ways and at two sizes, as the application's style draws them.
std::vector<QImage> extension_icons() {
  std::vector<QImage> images;
  for (QStyle::StandardPixmap which :
       {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
      QStyleOption option;
      option.direction = direction;
      const QIcon icon = QApplication::style()->standardIcon(which, &option);
      for (int size : {16, 32}) images.push_back(icon.pixmap(size, size).toImage());
    }
  }
  return images;
}

// The icon is looked up when drawn, not when the menu bar is made, and draws what the style's own does.
TEST(QtMenuBar, ADeferredExtensionIconDrawsTheStylesOwnPixels) {
  ensure_qt_app();
  const std::vector<QImage> own = extension_icons();
  ui::defer_menu_bar_extension_icon(*qApp);
  const std::vector<QImage> deferred = extension_icons();
  ASSERT_EQ(deferred.size(), own.size());
  for (std::size_t i = 0; i < own.size(); ++i) {
    EXPECT_FALSE(own[i].isNull()) << i;
    EXPECT_EQ(deferred[i], own[i]) << i;
  }
}

}  // namespace
