// Starts the smoke demo in a real Qt window on a virtual X server and checks what it saw and painted.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "test_paths.h"
#include "tests/support/process.h"

TEST(QtSmoke, DemoWindowTakesAKeyAndAClickAndPaintsThem) {
  const std::string screenshot = (std::filesystem::path(KELDO_QT_SMOKE_DEMO).parent_path() / "qt_smoke.png").string();
  std::filesystem::remove(screenshot);
  auto result =
      test_support::run_process("/usr/bin/xvfb-run", {"-a", KELDO_QT_SMOKE_DEMO, screenshot, "-platform", "xcb"});
  ASSERT_EQ(result.exit_status, 0) << result.out << result.err;
  // Ctrl with the shifted "=" is "cmd-+"; the menu row shows its key the way Qt writes shortcuts.
  EXPECT_NE(result.out.find("key: cmd-+\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("clicked: yes\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("menu: Demo/Quit Demo\tCtrl+Q;Demo/-;"), std::string::npos) << result.out;
  // The composition is marked with its caret, the candidate window goes by the marked text's start, and the
  // commit replaces it; the letters typed after the menu came before it as text.
  EXPECT_NE(result.out.find("ime caret: 10,150\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("ime: replace(a);replace(b);replace(c);mark(ka,2);replace(\u304B);\n"), std::string::npos)
      << result.out;
  // Escape closes the menu and gives the keyboard back, as a click outside it does: the letters and the shortcut
  // typed next reach the window.
  EXPECT_NE(result.out.find("menu opened: yes\nmenu after escape: closed\nkeys after the menu: a b c cmd-,\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("cursor: hand\n"), std::string::npos) << result.out;  // over the clickable box
  EXPECT_NE(result.out.find("maximised: yes\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("quit hook ran\n"), std::string::npos) << result.out;

  QImage image(QString::fromStdString(screenshot));
  ASSERT_FALSE(image.isNull());
  // The clicked box is green below the menu bar; the key's line is dark text on white.
  int green = 0, dark = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      QColor c = image.pixelColor(x, y);
      green += c.green() > 150 && c.red() < 50 && c.blue() < 50;
      dark += c.lightness() < 60 && y > image.height() / 2;
    }
  }
  EXPECT_GT(green, 100 * 60);
  EXPECT_GT(dark, 30);
}
