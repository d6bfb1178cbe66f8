// The Look section: the zoom and text size steppers through their limits, the font rows and their searchable
// lists; every change is in the settings file at once and applied by the root view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/settings_view/font_letters.h"
#include "tests/src/settings_view/settings_harness.h"

namespace {

using settings_test::Panel;
using settings_view::listed_fonts;
using window::KeldoWriter;

TEST(LookSection, ZoomStepsThroughItsLimitsAndResets) {
  Panel p(R"({"zoom": 0.6})");
  p.keys("cmd-,");
  EXPECT_TRUE(p.shows("60%"));
  const struct {
    const char* button;
    float zoom;
    const char* shown;
  } clicks[] = {
      {"zoom-minus", 0.5f, "50%"},  {"zoom-minus", 0.5f, "50%"},  // at the floor the floor is saved again
      {"zoom-reset", 1.0f, "100%"}, {"zoom-minus", 0.9f, "90%"},
      {"zoom-plus", 1.0f, "100%"},  {"zoom-plus", 1.1f, "110%"},
  };
  for (const auto& c : clicks) {
    p.click(c.button);
    EXPECT_FLOAT_EQ(settings::load().zoom, c.zoom) << c.button;
    EXPECT_FLOAT_EQ(settings::ZOOM, c.zoom) << c.button;
    EXPECT_FLOAT_EQ(p.panel().person.zoom, c.zoom) << c.button;
    EXPECT_TRUE(p.shows(c.shown)) << c.shown;
  }
  // Up to the ceiling: the panel grows with every step and stays open.
  for (int i = 0; i < 25; ++i) p.click("zoom-plus");
  EXPECT_FLOAT_EQ(settings::load().zoom, 3.0f);
  EXPECT_TRUE(p.shows("300%"));
  EXPECT_FLOAT_EQ(p.window.rem_size(), 48.0f);
  EXPECT_FLOAT_EQ(p.find("zoom-plus")->size.width, 84.0f);
  EXPECT_TRUE(p.open());
  p.click("zoom-reset");
  EXPECT_FLOAT_EQ(settings::ZOOM, 1.0f);
}

TEST(LookSection, ZoomStepsStartFromTheZoomInForce) {
  Panel p(R"({"zoom": 1.25})");
  p.keys("cmd-,");
  EXPECT_TRUE(p.shows("125%"));
  p.click("zoom-plus");
  EXPECT_FLOAT_EQ(settings::load().zoom, 1.4f);
  p.update([&](KeldoWriter& v, KeldoWriter::Cx& cx) {
    settings::Person person = v.person;
    person.zoom = 1.25f;
    v.apply_person(person, p.window, cx);
  });
  p.draw();
  p.click("zoom-minus");
  EXPECT_FLOAT_EQ(settings::load().zoom, 1.2f);
}

// The zoom's buttons stay under the pointer while the zoom changes: twenty clicks at one point of "+" at 100 % (or
// of "−" at 250 %) step the zoom twenty times, in the default window and in a small and a large one; in the
// smallest window "−" shows only from 150 %, and its clicks stop at the floor. Once the pointer leaves, the stepper
// is back where the panel opened anew draws it.
TEST(LookSection, TwentyClicksAtOnePointStepTheZoomTwentyTimes) {
  struct Case {
    ui::Size window;
    const char* file;
    const char* button;
    float end;
  };
  const char* const PLUS = "zoom-plus";
  const char* const MINUS = "zoom-minus";
  const char* const FROM_250 = R"({"zoom": 2.5})";
  for (const Case& c : {Case{{980, 741}, "{}", PLUS, 3.0f}, Case{{980, 741}, FROM_250, MINUS, 0.5f},
                        Case{{640, 460}, "{}", PLUS, 3.0f}, Case{{640, 460}, FROM_250, MINUS, 0.5f},
                        Case{{480, 341}, "{}", PLUS, 3.0f}, Case{{480, 341}, R"({"zoom": 1.5})", MINUS, 0.5f},
                        Case{{1400, 900}, "{}", PLUS, 3.0f}, Case{{1400, 900}, FROM_250, MINUS, 0.5f}}) {
    SCOPED_TRACE(std::string(c.file) + " " + c.button + " in " + std::to_string(static_cast<int>(c.window.width)) +
                 "x" + std::to_string(static_cast<int>(c.window.height)));
    Panel p(c.file);
    p.window.set_viewport_size(c.window);
    p.keys("cmd-,");
    const auto button = p.find(c.button);
    ASSERT_TRUE(button);
    // Off the button's middle, where a shrinking button would leave the pointer first.
    const ui::Point at{button->origin.x + button->size.width * 0.2f, button->origin.y + button->size.height * 0.8f};
    ASSERT_TRUE(at.x > 0 && at.x < c.window.width && at.y > 0 && at.y < c.window.height);
    for (int i = 0; i < 20; ++i) p.press_at(at);
    EXPECT_FLOAT_EQ(settings::ZOOM, c.end);
    EXPECT_FLOAT_EQ(settings::load().zoom, c.end);

    p.cx.simulate_event(p.window, ui::MouseMoveEvent{{1, 1}, std::nullopt, {}});
    p.draw();
    const auto released = p.find(c.button);
    p.keys("escape cmd-,");
    const auto reopened = p.find(c.button);
    ASSERT_TRUE(released && reopened);
    EXPECT_NEAR(released->origin.x, reopened->origin.x, 0.5f) << "the stepper is not back in its row";
    EXPECT_NEAR(released->origin.y, reopened->origin.y, 0.5f) << "the stepper is not back in its row";
    settings::ZOOM = 1;
  }
}

TEST(LookSection, TextSizeStepsFromNineteenWithinEightAndThirtyTwo) {
  const struct {
    const char* file;
    const char* button;
    float stored;
    const char* shown_before;
  } cases[] = {
      {"{}", "font-size-plus", 20, "19"},
      {"{}", "font-size-minus", 18, "19"},
      {R"({"font_size": 32})", "font-size-plus", 32, "32"},
      {R"({"font_size": 8})", "font-size-minus", 8, "8"},
      {R"({"font_size": 12.6})", "font-size-plus", 13.6f, "13"},
  };
  for (const auto& c : cases) {
    Panel p(c.file);
    p.keys("cmd-,");
    EXPECT_TRUE(p.shows(c.shown_before)) << c.file;
    p.click(c.button);
    ASSERT_TRUE(settings::load().font_size) << c.file;
    EXPECT_FLOAT_EQ(*settings::load().font_size, c.stored) << c.file;
    // The root view applies it: the document's text size follows.
    EXPECT_FLOAT_EQ(*p.view().person.font_size, c.stored) << c.file;
  }
}

TEST(LookSection, FontRowsShowTheCurrentFontAndOfferTheDefault) {
  // "Dingbats" has no letters for its name.
  Panel p("{}", {"Charter", "Georgia", "Mono", ".Hidden", "Inter", "Dingbats"}, [](ui::App& app) {
    app.set_global(
        settings_view::FontLetters{[](std::string_view family, std::string_view) { return family != "Dingbats"; }});
  });
  p.keys("cmd-,");
  // No fonts chosen: the text row names the document's default font, the interface row the system's.
  EXPECT_TRUE(p.shows("Charter"));
  EXPECT_TRUE(p.shows("System"));
  // Only the text row has a size stepper: the one stepper stands beside the text font's button.
  ASSERT_TRUE(p.has("font-size-minus"));
  EXPECT_FLOAT_EQ(p.find("font-size-minus")->origin.y + p.find("font-size-minus")->size.height / 2,
                  p.find("font-text")->origin.y + p.find("font-text")->size.height / 2);

  p.click("font-ui");
  EXPECT_TRUE(p.shows("Default (System)"));
  // Opening the other row's list closes this one; the search is empty each time.
  p.type("ch");
  EXPECT_EQ(p.panel().fonts.query, "ch");
  p.click("font-text");
  EXPECT_EQ(p.panel().fonts.open, settings_view::TEXT_FONT_MENU);
  EXPECT_EQ(p.panel().fonts.query, "");
  EXPECT_EQ(p.field_text(p.panel().fonts.search), "");
  EXPECT_TRUE(p.shows("Default (Charter)"));
  // Every entry is named in its own face, the default entry in the default font; a family without the letters
  // of its name in the interface font.
  const auto font_of = [&](std::string_view shown) -> std::optional<ui::FontId> {
    for (const auto& entry : p.renderer->scene().entries()) {
      const auto* run = std::get_if<ui::GlyphRun>(&entry.primitive);
      if (!run) continue;
      std::string s;
      for (std::uint32_t g : run->glyphs) unicode::append_utf8(s, static_cast<char32_t>(g));
      if (s == shown) return run->font;
    }
    return std::nullopt;
  };
  ASSERT_TRUE(font_of("Georgia") && font_of("Mono") && font_of("Text font") && font_of("Dingbats"));
  EXPECT_NE(font_of("Mono"), font_of("Georgia"));
  EXPECT_NE(font_of("Georgia"), font_of("Text font"));
  EXPECT_EQ(font_of("Default (Charter)"), font_of("Charter"));  // the row's button previews it too
  EXPECT_NE(font_of("Charter"), font_of("Text font"));
  EXPECT_EQ(font_of("Dingbats"), font_of("Text font"));
  // Listed in case-insensitive order, the hidden family left out.
  EXPECT_EQ((std::vector<bool>{p.has(ui::ElementId("font-0")), p.has(ui::ElementId("font-4")),
                               p.has(ui::ElementId("font-5"))}),
            (std::vector<bool>{true, true, false}));

  // Choosing a family stores it, closes the list and gives the focus back to the row's button.
  p.click(ui::ElementId("font-3"));  // sorted: Charter, Dingbats, Georgia, Inter, Mono
  EXPECT_EQ(settings::load().font, "Inter");
  EXPECT_EQ(p.view().person.font, "Inter");
  EXPECT_EQ(p.panel().fonts.open, settings_view::NO_FONT_MENU);
  EXPECT_EQ(p.window.focused_id(), p.panel().fonts.row_focus[settings_view::TEXT_FONT_MENU].id());
  EXPECT_TRUE(p.shows("Inter"));

  // The default entry stores no family.
  p.click("font-text");
  p.click("font-default");
  EXPECT_EQ(settings::load().font, std::nullopt);
  p.click("font-ui");
  p.click(ui::ElementId("font-2"));
  EXPECT_EQ(settings::load().ui_font, "Georgia");
  EXPECT_EQ(p.view().person.ui_font, "Georgia");
}

TEST(LookSection, TypingInTheSearchNarrowsTheListWithoutTheDefaultEntry) {
  Panel p("{}", {"Georgia", "Georgia Pro", "Mono", ".GeorgiaUI", "Noto Serif Georgian", "Sans"});
  p.keys("cmd-,");
  p.click("font-text");
  p.type("GEOR");
  EXPECT_EQ(p.panel().fonts.query, "GEOR");
  EXPECT_FALSE(p.has("font-default"));
  EXPECT_TRUE(p.has(ui::ElementId("font-2")));
  EXPECT_FALSE(p.has(ui::ElementId("font-3")));
  EXPECT_TRUE(p.shows("Noto Serif Georgian"));
  EXPECT_FALSE(p.shows("Mono"));
  p.type("xyz");
  EXPECT_FALSE(p.has(ui::ElementId("font-0")));
  EXPECT_FALSE(p.has("font-default"));
}

TEST(LookSection, FontListsAreSortedCaseInsensitivelyDeduplicatedAndCapped) {
  EXPECT_EQ(listed_fonts({"beta", "Alpha", ".Hidden", "alpha", "Alpha", "Gamma"}, ""),
            (std::vector<std::string>{"Alpha", "alpha", "beta", "Gamma"}));
  EXPECT_EQ(listed_fonts({"Georgia", "EB Garamond", "GEORGIAN"}, "GEOR"),
            (std::vector<std::string>{"Georgia", "GEORGIAN"}));
  EXPECT_EQ(listed_fonts({"Mono"}, " mono"), std::vector<std::string>{});  // the query is not trimmed
  std::vector<std::string> many;
  for (int i = 300; i > 0; --i) many.push_back("Font " + std::to_string(1000 + i));
  const auto listed = listed_fonts(many, "font");
  ASSERT_EQ(listed.size(), settings_view::MAX_LISTED_FONTS);
  EXPECT_EQ(listed.front(), "Font 1001");
  EXPECT_EQ(listed.back(), "Font 1200");
  EXPECT_EQ(settings_view::default_font_label(".SystemUIFont"), "Default (System)");
  EXPECT_EQ(settings_view::default_font_label("Charter"), "Default (Charter)");
}

TEST(LookSection, TheFontListKeepsTheWheelToItself) {
  std::vector<std::string> fonts;
  for (int i = 0; i < 60; ++i) fonts.push_back("Family " + std::to_string(100 + i));
  Panel p("{}", fonts);
  p.window.set_viewport_size({1200, 600});
  p.keys("cmd-,");
  p.click("font-text");
  const ui::Bounds list = *p.find("font-list");
  p.cx.simulate_event(
      p.window,
      ui::ScrollWheelEvent{{list.origin.x + 20, list.origin.y + 40}, {ui::ScrollDelta::Unit::Pixels, {0, -120}}, {}});
  p.draw();
  EXPECT_LT(p.panel().fonts.scroll.offset().y, 0);
  EXPECT_EQ(p.panel().scroll_handle.offset().y, 0);
}

}  // namespace
