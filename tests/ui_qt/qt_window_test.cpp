// The top-level window's first geometry on the offscreen platform, whose one screen is 800 pixels wide.
#include "ui/qt/qt_window.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "tests/ui_qt/qt_app.h"
#include "ui/qt/qt_text_system.h"

namespace {

TEST(QtWindow, TheFirstWindowFitsTheScreenCentredAndKeepsAUsableMinimum) {
  ensure_qt_app();
  ui::QtTextSystem text;
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_LT(screen.width(), 980) << "the case needs a screen smaller than the window, as at a scale factor of 2";
  // Each axis is bounded on its own, so the first request comes back no wider than the 800 pixel
  // screen, while 600 x 400 already fits and must come back unchanged.
  const struct {
    ui::Size asked;
    QSize given;
  } cases[] = {
      {{980, 760}, QSize(980, 760).boundedTo(screen.size())},
      {{600, 400}, {600, 400}},
  };
  for (const auto& c : cases) {
    ui::QtTopLevel window(ui::WindowOptions{.title = "t", .size = c.asked}, text);
    EXPECT_EQ(window.size(), c.given);
    EXPECT_EQ(window.frameGeometry().center(), screen.center());
    // Both requests expect the same minimum, so it must not follow from the size that was asked
    // for.
    EXPECT_EQ(window.minimumSize(), QSize(480, 360));
  }
}

}  // namespace
