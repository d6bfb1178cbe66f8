#include "ui/qt/qt_text_system.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QRawFont>
#include <QScreen>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "lib/unicode/grapheme.h"
#include "tests/support/process.h"
#include "tests/ui_qt/qt_app.h"

// Fontconfig keeps a cache for the life of the process, which the leak checker of sanitizer builds reports.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so"; }

namespace {

// A line laid out as a whole paragraph, in its own direction.
constexpr ui::TextDirection OWN = ui::TextDirection::Auto;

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
  ui::LineLayout line = text.layout_line(s, 16, one_run(text, s.size(), ui::SYSTEM_UI_FONT_FAMILY), OWN);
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
  auto width = [&](float size) { return text.layout_line(s, size, one_run(text, s.size(), "Sans"), OWN).width; };
  EXPECT_LT(width(14), width(15));
  EXPECT_NEAR(width(28) / width(14), 2, 0.01);
}

TEST(QtTextSystem, ALineMeasuresAsItWouldFirstWhateverWasLaidOutBefore) {
  ensure_qt_app();
  // Runs in three fonts at sizes beyond those the text system keeps sized, the sizes met twice, out of order: each
  // width and layout is the one a text system that has laid out nothing yet gives.
  const std::string s = "Plain, bold and slanted words in one line";
  const auto runs_in = [&](ui::QtTextSystem& text) {
    ui::Font bold = ui::Font::named("Sans");
    bold.weight = ui::FONT_WEIGHT_BOLD;
    ui::Font italic = ui::Font::named("Sans");
    italic.style = ui::FontStyle::Italic;
    return std::vector<ui::FontRun>{
        {7, text.font_id(ui::Font::named("Sans"))}, {9, text.font_id(bold)}, {s.size() - 16, text.font_id(italic)}};
  };
  std::vector<float> sizes;
  for (int k = 0; k < 80; ++k) sizes.push_back(9.0f + 0.25f * static_cast<float>(k));
  for (int k = 79; k >= 0; k -= 7) sizes.push_back(9.0f + 0.25f * static_cast<float>(k));
  ui::QtTextSystem text;
  const std::vector<ui::FontRun> runs = runs_in(text);
  for (const float size : sizes) {
    ui::QtTextSystem fresh;
    const std::vector<ui::FontRun> fresh_runs = runs_in(fresh);
    EXPECT_EQ(text.line_width(s, size, runs, OWN), fresh.line_width(s, size, fresh_runs, OWN)) << size;
    const ui::LineLayout line = text.layout_line(s, size, runs, OWN);
    const ui::LineLayout first = fresh.layout_line(s, size, fresh_runs, OWN);
    EXPECT_EQ(line.width, first.width) << size;
    ASSERT_EQ(line.carets.size(), first.carets.size()) << size;
    for (std::size_t k = 0; k < line.carets.size(); ++k) EXPECT_EQ(line.carets[k].x, first.carets[k].x) << size;
  }
  // An id laid out before its font was asked for (in the default font) is laid out in that font once it is.
  ui::QtTextSystem early;
  const std::vector<ui::FontRun> ahead{{s.size(), ui::FontId{3}}};
  const float unknown_width = early.line_width(s, 16, ahead, OWN);
  runs_in(early);
  const std::vector<ui::FontRun> mono{{s.size(), early.font_id(ui::Font::named("Monospace"))}};
  ASSERT_EQ(mono.front().font, ahead.front().font);
  ui::QtTextSystem fresh;
  runs_in(fresh);
  const std::vector<ui::FontRun> fresh_mono{{s.size(), fresh.font_id(ui::Font::named("Monospace"))}};
  const float mono_width = fresh.line_width(s, 16, fresh_mono, OWN);
  EXPECT_NE(unknown_width, mono_width);
  EXPECT_EQ(early.line_width(s, 16, mono, OWN), mono_width);
}

TEST(QtTextSystem, BadInputStillGivesALine) {
  ensure_qt_app();
  ui::QtTextSystem text;
  std::string invalid = "a\xFF\xC3";  // a stray byte and a cut-off sequence
  // Runs that stop short of the text, and runs past it.
  for (std::vector<ui::FontRun> runs :
       {one_run(text, 1, "Sans"), one_run(text, 99, "Sans"), std::vector<ui::FontRun>{}}) {
    ui::LineLayout line = text.layout_line(invalid, 12, runs, OWN);
    EXPECT_GT(line.width, 0);
    EXPECT_EQ(line.carets.size(), 3u);
  }
  EXPECT_EQ(text.layout_line("", 12, {}, OWN).width, 0);
}

TEST(QtTextSystem, SizesItCannotRenderAreLaidOutAtTheNearestItCan) {
  ensure_qt_app();
  ui::QtTextSystem text;
  const std::string s = "Readable";
  const ui::LineLayout smallest = text.layout_line(s, 1, one_run(text, s.size(), "Sans"), OWN);
  const ui::LineLayout largest = text.layout_line(s, 1e9f, one_run(text, s.size(), "Sans"), OWN);
  EXPECT_EQ(smallest.font_size, 1);
  EXPECT_GT(largest.font_size, 100);
  EXPECT_LT(largest.font_size, 100000);
  for (const float size :
       {100000.0f, std::numeric_limits<float>::infinity(), 3.4e38f, 0.0f, -5.0f, 1e-30f, std::nanf("")}) {
    const ui::LineLayout line = text.layout_line(s, size, one_run(text, s.size(), "Sans"), OWN);
    EXPECT_TRUE(std::isfinite(line.width) && line.width > 0) << size;
    EXPECT_EQ(line.glyphs.size(), s.size()) << size;
    const ui::LineLayout& nearest = size > 1 ? largest : smallest;
    EXPECT_EQ(line.font_size, nearest.font_size) << size;
    EXPECT_FLOAT_EQ(line.width, nearest.width) << size;
  }
}

// A run of a line's text in one family: its length in bytes and the family.
struct FamilyRun {
  std::size_t len;
  std::string family;
};

// The edges of the glyphs Qt shows for the UTF-16 units [from, from + length) of a laid-out line: leftmost and
// rightmost, the lead on the right where they run right to left.
ui::GlyphEdges qt_glyph_edges(const QTextLine& qline, int from, int length) {
  qreal left = std::numeric_limits<qreal>::max(), right = std::numeric_limits<qreal>::lowest();
  bool rtl = false;
  for (const QGlyphRun& run : qline.glyphRuns(from, length)) {
    const QList<QPointF> advances =
        run.rawFont().advancesForGlyphIndexes(run.glyphIndexes(), QRawFont::UseDesignMetrics);
    for (qsizetype k = 0; k < run.positions().size(); ++k) {
      left = std::min(left, run.positions()[k].x());
      right = std::max(right, run.positions()[k].x() + advances[k].x());
    }
    rtl = rtl || run.flags().testFlag(QGlyphRun::RightToLeft);
  }
  if (left > right) return {};
  const auto l = static_cast<ui::Pixels>(left), r = static_cast<ui::Pixels>(right);
  return rtl ? ui::GlyphEdges{r, l} : ui::GlyphEdges{l, r};
}

// The line laid out whole by one QTextLayout, in `direction` (its own when Auto), its carets and each grapheme's
// glyph edges asked one grapheme at a time, and its end caret: the slow answer that a line laid out in pieces must
// give.
ui::LineLayout whole_line(const std::string& text, ui::Pixels size, const std::vector<FamilyRun>& runs,
                          Qt::LayoutDirection direction = Qt::LayoutDirectionAuto) {
  const qreal point_size = size * 72.0 / QGuiApplication::primaryScreen()->logicalDotsPerInchY();
  auto font_of = [&](const std::string& family) {
    QFont font;
    font.setFamilies({QString::fromStdString(family)});
    font.setPointSizeF(point_size);
    return font;
  };
  const QString utf16 = QString::fromStdString(text);
  QTextLayout layout(utf16, font_of(runs.front().family));
  if (runs.size() > 1) {
    QList<QTextLayout::FormatRange> formats;
    std::size_t start = 0;
    for (const FamilyRun& run : runs) {
      QTextLayout::FormatRange format;
      format.start = static_cast<int>(QString::fromStdString(text.substr(0, start)).size());
      format.length = static_cast<int>(QString::fromStdString(text.substr(start, run.len)).size());
      format.format.setFont(font_of(run.family));
      formats.append(format);
      start += run.len;
    }
    layout.setFormats(formats);
  }
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setUseDesignMetrics(true);
  option.setTextDirection(direction);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine qline = layout.createLine();
  layout.endLayout();
  ui::LineLayout line;
  line.width = static_cast<ui::Pixels>(qline.horizontalAdvance());
  for (unicode::Segment g : unicode::Graphemes(text)) {
    const int offset = static_cast<int>(QString::fromStdString(text.substr(0, g.start)).size());
    const int length = static_cast<int>(QString::fromStdString(text.substr(g.start, g.end - g.start)).size());
    line.carets.push_back({static_cast<ui::LineIndex>(g.start), static_cast<ui::Pixels>(qline.cursorToX(offset))});
    line.edges.push_back(qt_glyph_edges(qline, offset, length));
  }
  line.end_caret = static_cast<ui::Pixels>(qline.cursorToX(static_cast<int>(utf16.size())));
  for (const QGlyphRun& run : qline.glyphRuns()) {
    for (qsizetype k = 0; k < run.glyphIndexes().size(); ++k) {
      const QPointF p = run.positions()[k];
      line.glyphs.push_back({{},
                             run.glyphIndexes()[k],
                             {static_cast<ui::Pixels>(p.x()), static_cast<ui::Pixels>(p.y() - qline.ascent())},
                             0});
    }
  }
  return line;
}

// The glyphs as (id, x, y) in hundredths of a pixel, in one order.
std::vector<std::tuple<std::uint32_t, long, long>> placed(const ui::LineLayout& line) {
  std::vector<std::tuple<std::uint32_t, long, long>> out;
  for (const ui::ShapedGlyph& g : line.glyphs) {
    out.emplace_back(g.id, std::lround(g.position.x * 100), std::lround(g.position.y * 100));
  }
  std::ranges::sort(out);
  return out;
}

// Holds a line the text system laid out against Qt's layout of it whole (`whole_line`): its width, carets, glyphs
// and end caret, and where each grapheme's glyphs stand, which it keeps when `edged`.
void expect_laid_out_as(const ui::LineLayout& line, const ui::LineLayout& expected, const std::string& s, bool edged) {
  EXPECT_NEAR(line.width, expected.width, 0.05) << s;
  ASSERT_EQ(line.carets.size(), expected.carets.size()) << s;
  for (std::size_t k = 0; k < line.carets.size(); ++k) {
    EXPECT_EQ(line.carets[k].index, expected.carets[k].index);
    EXPECT_NEAR(line.carets[k].x, expected.carets[k].x, 0.05) << s << " at byte " << line.carets[k].index;
  }
  const auto got = placed(line), want = placed(expected);
  ASSERT_EQ(got.size(), want.size()) << s;
  for (std::size_t k = 0; k < got.size(); ++k) {
    EXPECT_EQ(std::get<0>(got[k]), std::get<0>(want[k])) << s;
    EXPECT_NEAR(std::get<1>(got[k]), std::get<1>(want[k]), 5) << s;
    EXPECT_EQ(std::get<2>(got[k]), std::get<2>(want[k])) << s;
  }
  // Byte offsets and positions answer each other in both directions.
  for (const ui::Caret& c : line.carets) EXPECT_EQ(line.x_for_index(c.index), c.x);
  // Where each grapheme's glyphs stand.
  ASSERT_EQ(line.edges.size(), edged ? line.carets.size() : 0u) << s;
  for (std::size_t k = 0; k < line.edges.size(); ++k) {
    if (expected.edges[k] == ui::GlyphEdges{}) continue;  // no glyph of its own (a mark Qt joined elsewhere)
    EXPECT_NEAR(line.edges[k].lead, expected.edges[k].lead, 1) << s << " at byte " << line.carets[k].index;
    EXPECT_NEAR(line.edges[k].trail, expected.edges[k].trail, 1) << s << " at byte " << line.carets[k].index;
  }
  EXPECT_NEAR(line.caret_x(s.size()), *expected.end_caret, 0.05) << s;
}

TEST(QtTextSystem, AGraphemeUnderThousandsOfMarksShowsItsFirstSixtyFour) {
  ensure_qt_app();
  ui::QtTextSystem text;
  const auto marks = [](std::size_t n) {
    std::string out;
    for (std::size_t k = 0; k < n; ++k) out += "\u0301";
    return out;
  };
  // Laid out as the same line with only the first 64 code points of each grapheme: one letter and 63 marks, 64
  // marks after a space, and a grapheme of 64 that keeps all of them.
  const std::string overlong = "x" + marks(5000) + " " + marks(3000) + "y" + marks(63) + "z";
  const std::string shown = "x" + marks(63) + " " + marks(64) + "y" + marks(63) + "z";
  const ui::LineLayout line = text.layout_line(overlong, 16, one_run(text, overlong.size(), "DejaVu Sans"), OWN);
  const ui::LineLayout expected = text.layout_line(shown, 16, one_run(text, shown.size(), "DejaVu Sans"), OWN);
  EXPECT_FLOAT_EQ(line.width, expected.width);
  ASSERT_EQ(line.carets.size(), expected.carets.size());
  const std::vector<std::size_t> starts = {0, 1 + 2 * 5000, 2 + 2 * 8000, 3 + 2 * 8063};
  for (std::size_t k = 0; k < line.carets.size(); ++k) {
    EXPECT_EQ(line.carets[k].index, starts[k]);
    EXPECT_FLOAT_EQ(line.carets[k].x, expected.carets[k].x);
  }
  EXPECT_EQ(placed(line), placed(expected));
}

TEST(QtTextSystem, LongLinesOfEitherDirectionLayOutAsTheWholeLineWould) {
  ensure_qt_app();
  ui::QtTextSystem text;
  const std::string family = "DejaVu Sans";
  const std::string english = "The draft keeps its shape while the writer reads it over, line by line, once more. ";
  const std::string arabic =
      "\u0647\u0630\u0627 \u0646\u0635 \u0639\u0631\u0628\u064a \u0642\u0635\u064a\u0631 123 "
      "\u0648\u0627\u0636\u062d. ";
  const std::string hebrew =
      "\u05d6\u05d4 \u05d8\u05e7\u05e1\u05d8 \u05e2\u05d1\u05e8\u05d9, (\u05e7\u05e6\u05e8) 42%. ";
  const std::string arabic_shapes =
      "\u0644\u0627 \u0644\u0623\u0646 \u0628\u064e\u064a\u0652\u062a\u064c \u0643\u0640\u062a\u0627\u0628 "
      "\u0645\u200c\u0646\u200d \u06a9\u062a\u0627\u0628\u06cc \u067e\u0698 \u0661\u0662\u0663 "
      "\u05e9\u05b8\u05c1\u05dc\u05d5\u05b9\u05dd [\u05d0\u05d1] {\u0639\u0631} ";
  auto times = [](const std::string& s, int n) {
    std::string out;
    for (int k = 0; k < n; ++k) out += s;
    return out;
  };
  const std::vector<std::string> lines = {
      times(english, 3) + times(arabic, 4) + times(english, 3),  // right-to-left inside a left-to-right line
      times(english, 2) + "\n" + times(arabic, 2) + "\n" + times(english, 2),  // a paragraph's lines
      times(arabic, 5) + "Keldo Writer 2.0 " + times(hebrew, 5),               // a right-to-left line with Latin in it
      times(hebrew, 4) + "(" + english + ") " + times(hebrew, 4),              // brackets around the other direction
      times(english, 2) + "\u2067" + times(arabic, 2) + "\u2069" + times(english, 2),  // an isolate
      times(english, 4),
      // Explicit formatting: an embedding, an override each way, nested isolates of every kind, an isolate
      // before the first strong character, an embedding left open, and marks.
      times(english, 2) + "\u202B" + english + times(arabic, 2) + english + "\u202C" + times(english, 2),
      times(arabic, 3) + "\u202E" + times(english, 2) + "\u202C" + times(arabic, 3),
      times(hebrew, 3) + "\u202D" + times(hebrew, 2) + "\u202C" + times(hebrew, 3),
      times(english, 2) + "\u2068" + times(arabic, 2) + "\u2066" + english + "\u2069" + arabic + "\u2069" +
          times(english, 2),
      "\u2067" + times(arabic, 2) + "\u2069" + times(english, 3) + times(arabic, 2),
      english + "\u202A" + times(arabic, 2) + "\u202B" + times(english, 3) + times(hebrew, 2),
      times(english + "\u200F" + hebrew + "\u200E", 3),
      // Brackets that pair across a space before a strong character of the line's direction, in either line.
      english + hebrew + "(" + times(hebrew, 2) + times(english, 2) + ") " + english,
      arabic + english + "(" + times(english, 2) + times(arabic, 2) + ") " + arabic,
      english + hebrew + "(" + times(hebrew, 2) + "\u2067" + arabic + "\u2069 " + times(english, 2) + ") " + english,
      // Glyphs that are not one a character, or not a character's own, in right-to-left text: lam-alef
      // ligatures, vowel marks between joined letters, a tatweel, joiners, Persian letters, Arabic-Indic digits,
      // pointed Hebrew and mirrored brackets.
      times(arabic_shapes, 4) + english + times(arabic_shapes, 2),
      english + times(arabic_shapes, 3) + english,
  };
  // The same comparison for texts whose glyphs are not one a character, or whose positions are not the plain
  // advances, in fonts that make ligatures and kern pairs: ligatures, combining marks, emoji sequences, tabs (a
  // tab's stop counts from the line's start, not its piece's), Chinese in a fallback face, and runs of two
  // families.
  const std::string kerned = "AVATAR Tyrol WAVE To Yours, effective office affluent fjord shuffle. ";
  const std::string marks = "Cafe\u0301 na\u0308ive, o\u0302\u0323 and e\u0301\u0301 ";
  const std::string emoji =
      "A family \U0001F468\u200D\U0001F469\u200D\U0001F467 codes \U0001F469\u200D\U0001F4BB, "
      "flags \U0001F1EB\U0001F1F7 and \u270C\uFE0F. ";
  const std::string chinese = "\u4E2D\u6587\u6587\u672C\uFF0C\u5199\u4F5C\u7684\u8349\u7A3F\u3002 ";
  struct Case {
    std::string text;
    std::vector<FamilyRun> runs;
  };
  std::vector<Case> cases;
  for (const std::string& s : lines) cases.push_back({s, {{s.size(), family}}});
  for (const std::string& font : {family, std::string("Nimbus Roman"), std::string("C059")}) {
    for (const std::string& s :
         {times(kerned, 6), times(english + marks, 4), times(english + emoji, 3), times(english + chinese, 3),
          times(english, 3) + "\t" + times(english, 3) + "\tx\t" + times(kerned, 2),
          "\t" + times(english, 2) + "a\tb " + times(arabic, 3) + "\t" + times(english, 2)}) {
      cases.push_back({s, {{s.size(), font}}});
    }
  }
  const std::string mixed = times(english, 3) + times(kerned, 3);
  cases.push_back({mixed, {{english.size() * 2 + 7, family}, {kerned.size() * 2, "Nimbus Roman"}, {999, family}}});
  for (const auto& [s, runs] : cases) {
    std::vector<ui::FontRun> font_runs;
    for (const FamilyRun& run : runs) font_runs.push_back({run.len, text.font_id(ui::Font::named(run.family))});
    const ui::LineLayout line = text.layout_line(s, 16, font_runs, OWN);
    // Measured alone, the line is as wide as laid out.
    EXPECT_EQ(text.line_width(s, 16, font_runs, OWN), line.width) << s;
    std::vector<FamilyRun> cut = runs;
    std::size_t before = 0;
    for (std::size_t k = 0; k + 1 < cut.size(); ++k) before += cut[k].len;
    cut.back().len = s.size() - before;
    const ui::LineLayout expected = whole_line(s, 16, cut);
    // Where each grapheme's glyphs stand is kept in a line whose text does not all run left to right in order.
    const bool mixed = std::ranges::any_of(QString::fromStdString(s), [](QChar c) {
      return c.direction() == QChar::DirR || c.direction() == QChar::DirAL || c.direction() == QChar::DirAN ||
             (c.unicode() >= 0x202A && c.unicode() <= 0x202E) || (c.unicode() >= 0x2066 && c.unicode() <= 0x2069);
    });
    expect_laid_out_as(line, expected, s, mixed);
  }
}

// A row cut from a paragraph is laid out in the paragraph's direction, as Qt lays the row out when told it: a row
// of an English paragraph that starts with Hebrew or Arabic runs left to right, a row of a Hebrew paragraph that
// starts with English right to left (also one of English alone, whose full stop shows at its left), rows long
// enough to be laid out in pieces too. A row without a strong character laid out in its own direction runs left
// to right.
TEST(QtTextSystem, ARowRunsInItsParagraphsDirection) {
  ensure_qt_app();
  ui::QtTextSystem text;
  const std::string family = "DejaVu Sans";
  const std::string hebrew = "\u05d0\u05e8\u05d1\u05e2 \u05d7\u05de\u05e9 \u05e9\u05e9 (\u05e9\u05d1\u05e2) ";
  const std::string arabic = "\u0623\u0631\u0628\u0639\u0629 \u062e\u0645\u0633\u0629 \u0661\u0662 ";
  const std::string english = "then english words, 42 of them ";
  std::string long_hebrew_first, long_english_first;
  for (int k = 0; k < 6; ++k) {
    long_hebrew_first += hebrew + hebrew + english;
    long_english_first += english + hebrew;
  }
  struct Case {
    std::string text;
    ui::TextDirection paragraph;
    Qt::LayoutDirection qt;
    bool right_to_left;
  };
  const Case cases[] = {
      {hebrew + english, ui::TextDirection::LeftToRight, Qt::LeftToRight, false},
      {arabic + english, ui::TextDirection::LeftToRight, Qt::LeftToRight, false},
      {english + hebrew, ui::TextDirection::RightToLeft, Qt::RightToLeft, true},
      {"english words alone.", ui::TextDirection::RightToLeft, Qt::RightToLeft, true},
      {long_hebrew_first, ui::TextDirection::LeftToRight, Qt::LeftToRight, false},
      {long_english_first, ui::TextDirection::RightToLeft, Qt::RightToLeft, true},
      {"\u0661\u0662 34 \u0665\u0666 78", ui::TextDirection::Auto, Qt::LayoutDirectionAuto, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<ui::FontRun> runs = one_run(text, c.text.size(), family);
    const ui::LineLayout line = text.layout_line(c.text, 16, runs, c.paragraph);
    EXPECT_EQ(line.right_to_left, c.right_to_left);
    EXPECT_EQ(text.line_width(c.text, 16, runs, c.paragraph), line.width);
    expect_laid_out_as(line, whole_line(c.text, 16, {{c.text.size(), family}}, c.qt), c.text, true);
  }
}

// The brief's mixed lines: a selection or a decoration covers the glyphs of its characters and no others, also
// across a change of direction where a caret stands at the other run's edge; the end caret and clicks past either
// edge land where Qt's own layout of the line puts them.
TEST(QtTextSystem, MixedLinesShowEachRangeWhereItsGlyphsStand) {
  ensure_qt_app();
  ui::QtTextSystem text;
  const std::string hebrew_words = "abc \u05d1\u05d2\u05d3 \u05d4\u05d5\u05d6\u05d7 xyz";
  const std::size_t first_word = hebrew_words.find("\u05d1"), second_word = hebrew_words.find("\u05d4");
  const std::string rtl_english = "\u05e9\u05dc\u05d5\u05dd world";
  const std::string rtl_digits = "\u05e9\u05dc\u05d5\u05dd 123";
  const std::string arabic = "\u0633\u0637\u0631 \u0639\u0631\u0628\u064a 42 \u0643\u0627\u0645\u0644";
  struct Case {
    const char* name;
    std::string text;
    std::size_t start, end;  // the range whose glyphs it covers
  };
  const Case cases[] = {
      {"the first Hebrew word", hebrew_words, first_word, first_word + 6},
      {"the second Hebrew word", hebrew_words, second_word, second_word + 8},
      {"one letter where the direction changes", hebrew_words, first_word, first_word + 2},
      {"the space before the Hebrew and its first letter", hebrew_words, first_word - 1, first_word + 2},
      {"the last Hebrew letter and the space after it", hebrew_words, second_word + 6, second_word + 9},
      {"English ending a right-to-left line", rtl_english, rtl_english.find('w'), rtl_english.size()},
      {"digits ending a right-to-left line", rtl_digits, rtl_digits.find('1'), rtl_digits.size()},
      {"an Arabic word and the digits after it", arabic, arabic.find("\u0639"), arabic.find("42") + 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ui::LineLayout line = text.layout_line(c.text, 16, one_run(text, c.text.size(), "DejaVu Sans"), OWN);
    const ui::LineLayout expected = whole_line(c.text, 16, {{c.text.size(), "DejaVu Sans"}});
    // The glyphs of the range as Qt shows them, joined where they touch.
    std::vector<ui::XSpan> glyphs;
    for (std::size_t k = 0; k < expected.carets.size(); ++k) {
      const std::size_t at = expected.carets[k].index;
      if (at >= c.start && at < c.end) glyphs.push_back({expected.edges[k].left(), expected.edges[k].right()});
    }
    const std::vector<ui::XSpan> want = ui::joined_spans(glyphs);
    const std::vector<ui::XSpan> got = line.spans(c.start, c.end);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
      EXPECT_NEAR(got[k].left, want[k].left, 1);
      EXPECT_NEAR(got[k].right, want[k].right, 1);
    }
    // Qt's carets at either end of the range are not the range's glyphs where the direction changes.
    EXPECT_NEAR(line.caret_x(c.text.size()), *expected.end_caret, 1) << "the end caret";
  }
  // A click past an edge lands where Qt's layout puts it: past the end edge of a right-to-left line (its left) at
  // its logical end, past its start edge at its start.
  for (const std::string& s : {hebrew_words, rtl_english, rtl_digits, arabic}) {
    SCOPED_TRACE(s);
    const ui::LineLayout line = text.layout_line(s, 16, one_run(text, s.size(), "DejaVu Sans"), OWN);
    QTextLayout layout(QString::fromStdString(s));
    QFont font("DejaVu Sans");
    font.setPointSizeF(16 * 72.0 / QGuiApplication::primaryScreen()->logicalDotsPerInchY());
    layout.setFont(font);
    layout.beginLayout();
    const QTextLine qline = layout.createLine();
    layout.endLayout();
    const auto byte_of = [&](int utf16) { return QString::fromStdString(s).left(utf16).toStdString().size(); };
    EXPECT_EQ(line.closest_index_for_x(-5), byte_of(qline.xToCursor(-5)));
    EXPECT_EQ(line.closest_index_for_x(line.width + 5), byte_of(qline.xToCursor(qline.horizontalAdvance() + 5)));
  }
}

TEST(QtTextSystem, LinesInScriptsNoFontCoversKeepACaretForEachGrapheme) {
  ensure_qt_app();
  ui::QtTextSystem text;
  // Devanagari, Tibetan and private-use characters of plane 15 have no font on a desktop with only the DejaVu
  // families; where one is installed, the line must still be just as sane.
  const std::string arabic_then_devanagari =
      " \u0647\u0650\u0646\u0652\u062f\u0650\u064a \u0939\u093f\u0928\u094d\u0926\u0940 \u092d\u093e\u0937\u093e";
  const std::string tibetan = "\u0f56\u0f7c\u0f51\u0f0b\u0f61\u0f72\u0f42";
  const std::string private_use = "a\U000F0000\U000F0001b";
  struct Case {
    const char* name;
    std::string text;
    std::vector<FamilyRun> runs;
  };
  const Case cases[] = {
      {"Arabic with harakat, then Devanagari", arabic_then_devanagari, {{99, "DejaVu Sans"}}},
      {"the same in two families", arabic_then_devanagari, {{16, "DejaVu Sans"}, {99, "DejaVu Serif"}}},
      {"Tibetan", tibetan, {{99, "DejaVu Sans"}}},
      {"private-use characters between letters", private_use, {{99, ui::SYSTEM_UI_FONT_FAMILY}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ui::FontRun> runs;
    for (const FamilyRun& run : c.runs) runs.push_back({run.len, text.font_id(ui::Font::named(run.family))});
    const ui::LineLayout line = text.layout_line(c.text, 16, runs, OWN);
    ASSERT_TRUE(std::isfinite(line.width) && line.width > 0);
    EXPECT_FLOAT_EQ(text.line_width(c.text, 16, runs, OWN), line.width);
    std::vector<std::size_t> starts, want;
    for (unicode::Segment g : unicode::Graphemes(c.text)) want.push_back(g.start);
    for (const ui::Caret& caret : line.carets) {
      starts.push_back(caret.index);
      EXPECT_TRUE(caret.x >= -0.5f && caret.x <= line.width + 0.5f) << caret.index << " at " << caret.x;
    }
    EXPECT_EQ(starts, want);
    // Each glyph is drawn from a face there is.
    EXPECT_FALSE(line.glyphs.empty());
    for (const ui::ShapedGlyph& g : line.glyphs) EXPECT_TRUE(text.raw_font(g.font).isValid()) << g.font.value;
  }
}

}  // namespace
