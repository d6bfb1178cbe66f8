#include "ui/qt/qt_text_system.h"

#include <gtest/gtest.h>

#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/ui_qt/qt_app.h"

// Fontconfig keeps a cache for the life of the process, which the leak checker of sanitizer builds reports.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so"; }

namespace {

std::vector<ui::FontRun> one_run(ui::QtTextSystem& text, std::size_t len, const std::string& family) {
  return {{len, text.font_id(ui::Font::named(family))}};
}

TEST(QtTextSystem, FontsComeFromTheFontDatabase) {
  ensure_qt_app();
  ui::QtTextSystem text;
  const std::vector<std::string> names = text.all_font_names();
  EXPECT_FALSE(names.empty());
  // Each family once, by its plain name, however many foundries provide it.
  for (const std::string& name : names) {
    EXPECT_FALSE(name.ends_with("]")) << name;
    EXPECT_EQ(std::ranges::count(names, name), 1) << name;
  }
  EXPECT_FALSE(text.default_ui_font_family().empty());
  ui::Font bold = ui::Font::named(ui::SYSTEM_UI_FONT_FAMILY);
  bold.weight = ui::FONT_WEIGHT_BOLD;
  EXPECT_EQ(text.font_id(bold), text.font_id(bold));
  EXPECT_NE(text.font_id(bold), text.font_id(ui::Font::named(ui::SYSTEM_UI_FONT_FAMILY)));
}

TEST(QtTextSystem, TheMonospaceFamilyIsFontconfigsMonospace) {
  ensure_qt_app();
  ui::QtTextSystem text;
  const auto matched = test_support::run_process("/usr/bin/fc-match", {"-f", "%{family[0]}", "monospace"});
  ASSERT_EQ(matched.exit_status, 0) << matched.err;
  const QRawFont face = text.raw_font(text.font_id(ui::Font::named(ui::SYSTEM_MONO_FONT_FAMILY)));
  EXPECT_EQ(face.familyName().toStdString(), matched.out);
}

TEST(QtTextSystem, ShapedLinesAnswerInByteOffsets) {
  ensure_qt_app();
  ui::QtTextSystem text;
  // "Aé😀b": é is 2 bytes, the emoji 4 (two UTF-16 units).
  std::string s =
      "A\xC3\xA9\xF0\x9F\x98\x80"
      "b";
  ui::LineLayout line = text.layout_line(s, 16, one_run(text, s.size(), ui::SYSTEM_UI_FONT_FAMILY));
  ASSERT_GT(line.width, 0);
  EXPECT_GT(line.ascent, 0);
  EXPECT_GT(line.descent, 0);
  std::vector<std::size_t> starts;
  for (const ui::Caret& c : line.carets) starts.push_back(c.index);
  EXPECT_EQ(starts, (std::vector<std::size_t>{0, 1, 3, 7}));
  for (std::size_t k = 1; k < line.carets.size(); ++k) EXPECT_GT(line.carets[k].x, line.carets[k - 1].x);
  EXPECT_FALSE(line.glyphs.empty());
  // Round trips: the middle of each grapheme gives its start; an x beyond the line has no index.
  for (std::size_t k = 0; k < line.carets.size(); ++k) {
    float right = k + 1 < line.carets.size() ? line.carets[k + 1].x : line.width;
    EXPECT_EQ(line.index_for_x((line.carets[k].x + right) / 2), line.carets[k].index);
  }
  EXPECT_EQ(line.x_for_index(2), line.x_for_index(3));
  EXPECT_EQ(line.index_for_x(line.width + 1), std::nullopt);
  EXPECT_EQ(line.closest_index_for_x(line.width + 50), s.size());
}

TEST(QtTextSystem, WidthsScaleWithTheFontSize) {
  ensure_qt_app();
  ui::QtTextSystem text;
  std::string s = "Writing at a zoom";
  auto width = [&](float size) { return text.layout_line(s, size, one_run(text, s.size(), "Sans")).width; };
  EXPECT_LT(width(14), width(15));
  EXPECT_NEAR(width(28) / width(14), 2, 0.01);
}

TEST(QtTextSystem, BadInputStillGivesALine) {
  ensure_qt_app();
  ui::QtTextSystem text;
  std::string invalid = "a\xFF\xC3";  // a stray byte and a cut-off sequence
  // Runs that stop short of the text, and runs past it.
  for (std::vector<ui::FontRun> runs :
       {one_run(text, 1, "Sans"), one_run(text, 99, "Sans"), std::vector<ui::FontRun>{}}) {
    ui::LineLayout line = text.layout_line(invalid, 12, runs);
    EXPECT_GT(line.width, 0);
    EXPECT_EQ(line.carets.size(), 3u);
  }
  EXPECT_EQ(text.layout_line("", 12, {}).width, 0);
}

TEST(QtTextSystem, SizesItCannotRenderAreLaidOutAtTheNearestItCan) {
  ensure_qt_app();
  ui::QtTextSystem text;
  const std::string s = "Readable";
  const ui::LineLayout smallest = text.layout_line(s, 1, one_run(text, s.size(), "Sans"));
  const ui::LineLayout largest = text.layout_line(s, 1e9f, one_run(text, s.size(), "Sans"));
  EXPECT_EQ(smallest.font_size, 1);
  EXPECT_GT(largest.font_size, 100);
  EXPECT_LT(largest.font_size, 100000);
  for (const float size :
       {100000.0f, std::numeric_limits<float>::infinity(), 3.4e38f, 0.0f, -5.0f, 1e-30f, std::nanf("")}) {
    const ui::LineLayout line = text.layout_line(s, size, one_run(text, s.size(), "Sans"));
    EXPECT_TRUE(std::isfinite(line.width) && line.width > 0) << size;
    EXPECT_EQ(line.glyphs.size(), s.size()) << size;
    const ui::LineLayout& nearest = size > 1 ? largest : smallest;
    EXPECT_EQ(line.font_size, nearest.font_size) << size;
    EXPECT_FLOAT_EQ(line.width, nearest.width) << size;
  }
}

}  // namespace
