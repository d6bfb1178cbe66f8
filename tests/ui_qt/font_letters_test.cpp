#include "ui/qt/font_letters.h"

#include <gtest/gtest.h>

#include <QFontDatabase>

#include "tests/ui_qt/qt_app.h"

namespace {

TEST(FontLetters, AFamilyOfSymbolsDoesNotDrawTheLettersOfItsName) {
  ensure_qt_app();
  EXPECT_TRUE(ui::family_draws_letters("DejaVu Sans", "DejaVu Sans"));
  // URW's dingbats ship with Ghostscript's fonts; it claims Latin, yet draws pictures for letters.
  if (QFontDatabase::writingSystems("D050000L").isEmpty()) GTEST_SKIP() << "no symbol family installed";
  EXPECT_FALSE(ui::family_draws_letters("D050000L", "D050000L"));
}

}  // namespace
