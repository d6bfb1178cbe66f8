// The main window's frame as the root view builds it: which pieces are in the tree in each state, the key
// context on the root, the editor's text column and the sizes that follow the zoom.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/input/editing/text_input_client.h"
#include "base/input/state/state.h"
#include "lib/unicode/utf8.h"
#include "src/analysis/result.h"
#include "src/feedback_view/review_task.h"
#include "src/models/cancellation.h"
#include "src/review/review.h"
#include "src/settings_view/settings_view.h"
#include "src/shell/app_actions.h"
#include "src/window/document_marks.h"
#include "src/window/finding_card.h"
#include "src/window/keldo_writer.h"
#include "src/window/window_layout.h"
#include "tests/src/window/keldo_writer_harness.h"
#include "ui/context.h"
#include "ui/element/window_renderer.h"
#include "ui/input_events.h"
#include "ui/scene/primitives.h"
#include "ui/text/monospace_text_system.h"
#include "ui/window.h"

namespace {

using namespace std::chrono_literals;
using shell_test::Shell;
using window::KeldoWriter;

std::optional<ui::Bounds> element(Shell& shell, std::initializer_list<const char*> path) {
  ui::GlobalElementId id{ui::ElementId("keldo-writer")};
  for (const char* name : path) id.emplace_back(name);
  return shell.renderer->bounds_of(id);
}

// Where the last frame drew the element whose own id is `id`, wherever it sits in the tree.
std::optional<ui::Bounds> anywhere(Shell& shell, const ui::ElementId& id) { return shell.find(id); }

ui::Point centre(ui::Bounds b) { return {b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2}; }

// The drawn text runs (the monospace text system's glyph ids are code points) with their sizes.
struct Run {
  std::string text;
  float font_size = 0;
  ui::Point origin;                   // of the first glyph
  std::optional<ui::Bounds> painted;  // what it may touch, inside its mask; none when the mask hides it all
  float opacity = 1;
  std::size_t order = 0;  // its place among the scene's entries
};
std::vector<Run> runs(Shell& shell) {
  std::vector<Run> out;
  const auto& entries = shell.renderer->scene().entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto* run = std::get_if<ui::GlyphRun>(&entries[i].primitive);
    if (!run || run->glyphs.empty()) continue;
    std::string s;
    for (std::uint32_t g : run->glyphs) unicode::append_utf8(s, static_cast<char32_t>(g));
    ui::Bounds painted = ui::paint_bounds(entries[i].primitive);
    if (entries[i].mask) painted = ui::intersect(painted, entries[i].mask->bounds);
    const bool shows = painted.size.width > 0 && painted.size.height > 0;
    out.push_back({s, run->font_size, run->positions.front(), shows ? std::optional(painted) : std::nullopt,
                   entries[i].opacity, i});
  }
  return out;
}
std::optional<Run> run_with(Shell& shell, std::string_view s) {
  for (auto& run : runs(shell))
    if (run.text.find(s) != std::string::npos) return run;
  return std::nullopt;
}

std::string root_context(Shell& shell) {
  const ui::DispatchTree& tree = shell.window.rendered_dispatch_tree();
  if (tree.size() == 0 || !tree.node(0).context) return "";
  for (std::string_view name : {"WhatsNew", "EditingMenu", "Rewrite", "Preview", "Editing"})
    if (tree.node(0).context->contains(name)) return std::string(name);
  return "";
}

// The window at `size`, drawn twice: the first frame lays the editor out, the second hangs the card from it.
void show(Shell& shell, ui::Size size = {1000, 700}) {
  shell.window.set_viewport_size(size);
  shell.draw();
  shell.draw();
}

void caret_at(Shell& shell, std::size_t offset) {
  shell.view().editor.update(shell.cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
    e.set_selected_range({offset, offset}, c);
    c.notify();
  });
  shell.cx.run_until_parked();
}

// "wrod" misspelt, with the caret inside it: the spelling card's state.
void misspelt_at_caret(Shell& shell) {
  shell.set_text("A wrod here");
  shell.cx.advance_clock(300ms);
  shell.answer(shell.spelling->pending.size() - 1, {{2, 6}});
  caret_at(shell, 3);
  ASSERT_TRUE(shell.view().marks().spelling_suggestion);
}

TEST(WindowLayout, TreeAndKeyContextFollowTheState) {
  // Every case but the first starts with a misspelt word at the caret, whose card shows unless something hides it.
  struct Case {
    const char* name;
    std::function<void(KeldoWriter&, ui::Window&, KeldoWriter::Cx&)> change;
    std::vector<const char*> present;
    std::vector<const char*> absent;
    const char* context;
  } cases[] = {
      {"editor", nullptr, {"titlebar", "text", "footer"}, {"preview", "learn-spelling"}, "Editing"},
      {"card shown",
       [](KeldoWriter&, ui::Window&, KeldoWriter::Cx&) {},
       {"titlebar", "text", "footer", "learn-spelling"},
       {"preview"},
       "Editing"},
      {"writing mode",
       [](KeldoWriter& v, ui::Window&, KeldoWriter::Cx& cx) {
         v.writing_mode = true;
         v.pill.notice = window::Notice{"Saved", cx.app().now()};
       },
       {"titlebar", "text", "update-dismiss"},
       {"footer", "learn-spelling", "preview"},
       "Editing"},
      {"preview",
       [](KeldoWriter& v, ui::Window&, KeldoWriter::Cx&) {
         v.preview.document = window::preview::Preview::open("# Title");
       },
       {"titlebar", "preview", "footer"},
       {"text", "learn-spelling"},
       "Preview"},
      {"menu under the notes",
       [](KeldoWriter& v, ui::Window& w, KeldoWriter::Cx& cx) {
         v.open_editing(w, cx);
         v.whats_new.notes = std::vector<update::notes::Note>{};
         v.preview.document = window::preview::Preview::open("");
       },
       {"titlebar", "preview", "footer"},
       {"text", "learn-spelling"},
       "WhatsNew"},
      {"menu alone",
       [](KeldoWriter& v, ui::Window& w, KeldoWriter::Cx& cx) { v.open_editing(w, cx); },
       {"titlebar", "text", "footer", "editing-menu-backdrop"},
       {"learn-spelling"},
       "EditingMenu"},
  };
  for (const auto& c : cases) {
    Shell shell;
    if (c.change) {
      misspelt_at_caret(shell);
      shell.update([&](KeldoWriter& v, KeldoWriter::Cx& cx) { c.change(v, shell.window, cx); });
    }
    show(shell);
    for (const char* id : c.present) EXPECT_TRUE(element(shell, {id})) << c.name << ": " << id;
    for (const char* id : c.absent) EXPECT_FALSE(element(shell, {id})) << c.name << ": " << id;
    EXPECT_EQ(root_context(shell), c.context) << c.name;
  }
}

TEST(WindowLayout, PiecesStackFromTitlebarToFooterWithThePillAboveIt) {
  Shell shell;
  shell.update([](KeldoWriter& v, KeldoWriter::Cx& cx) { v.pill.notice = window::Notice{"Saved", cx.app().now()}; });
  show(shell, {1000, 700});
  auto bar = element(shell, {"titlebar"});
  auto text = element(shell, {"text"});
  auto footer = element(shell, {"footer"});
  auto pill = element(shell, {"update-dismiss"});
  ASSERT_TRUE(bar && text && footer && pill);
  EXPECT_EQ(bar->origin.y, 0);
  EXPECT_EQ(bar->size, (ui::Size{1000, 40}));
  EXPECT_EQ(text->origin.y, 40);
  EXPECT_EQ(text->origin.y + text->size.height, footer->origin.y);
  EXPECT_EQ(footer->origin.y + footer->size.height, 700);
  EXPECT_GE(footer->size.height, 56);
  // The pill floats in the lower right corner, 44 px above the window's bottom and 16 px from its right edge.
  EXPECT_LE(pill->origin.y + pill->size.height, 700 - 44);
  EXPECT_GT(pill->origin.y + pill->size.height, 700 - 44 - 34);
  EXPECT_LE(pill->origin.x + pill->size.width, 1000 - 16);
}

// A kind of document text: its runs' text size and the line height around their glyphs.
struct TextKind {
  float text_size = 0;
  float line_height = 0;
};

// The rows of document text (runs of the `kinds`) whose whole line shows between the titlebar and `bottom`.
std::size_t whole_rows(Shell& shell, std::initializer_list<TextKind> kinds, float bottom) {
  std::vector<float> tops;
  for (const auto& run : runs(shell)) {
    const auto kind =
        std::find_if(kinds.begin(), kinds.end(), [&](const TextKind& k) { return k.text_size == run.font_size; });
    if (kind == kinds.end() || !run.painted) continue;
    const float line_height = kind->line_height;
    const ui::Bounds& glyphs = *run.painted;
    const float top = glyphs.origin.y + glyphs.size.height / 2 - line_height / 2;
    if (top < window::TITLEBAR_HEIGHT - 0.01f || top + line_height > bottom + 0.01f) continue;
    if (std::find(tops.begin(), tops.end(), top) == tops.end()) tops.push_back(top);
  }
  return tops.size();
}

TEST(WindowLayout, TheTextEndsWhereTheFooterBegins) {
  // More than a page, at its start and at its end: no row of the editor or the preview paints under the footer,
  // and at the end the last row shows whole above it. The footer's band gives up its height before the text: at
  // most a quarter of the height below the titlebar, and never so tall that the text loses, below its top
  // padding, the two lines that height holds (one where it holds only one); the preview's end shows as many. A
  // document that starts with a heading shows the heading whole in the preview, its line taller than the body's.
  std::string page;
  for (int i = 0; i < 60; ++i) page += (i ? "\nLine " : "Line ") + std::to_string(i) + " of the page.";
  struct Case {
    ui::Size window;
    float zoom;
    bool room;             // the band keeps its own height
    float text_size = 19;  // the settings' text size
    bool heading = false;  // the document starts with a level-1 heading
  } cases[] = {
      {{980, 760}, 1, true},
      {{480, 360}, 1, false},
      {{480, 360}, 2, false},
      {{480, 360}, 3, false},
      {{480, 360}, 0.5f, true},
      {{480, 360}, 1.5f, false},
      {{480, 360}, 1.7f, false},
      {{980, 760}, 2, false},
      {{980, 760}, 3, false},
      {{480, 360}, 3, false, 32},  // the largest text: one line, and a band of 9 px
      // Under a desktop's 19 px panel the smallest window's viewport is 341 px high.
      {{480, 341}, 3, false, 19, true},
      {{480, 360}, 3, false, 19, true},
      {{480, 341}, 2, false, 19, true},
      {{480, 341}, 1, false, 19, true},
      {{980, 760}, 1, true, 19, true},
      {{980, 760}, 3, false, 19, true},
  };
  for (const auto& c : cases) {
    const std::string text = (c.heading ? "# A heading\n" : "") + page;
    const float below = c.window.height - 40;
    const auto metrics = window::document_metrics(c.text_size, c.zoom);
    const float text_top = 48 * c.zoom;
    const int lines = below - text_top >= 2 * metrics.line_height ? 2 : 1;
    const float limit = std::min(below / 4, below - text_top - lines * metrics.line_height);
    // A level-1 heading in the preview: 1.7 times the text size on 1.3 times the line.
    const TextKind heading{metrics.text_size * 1.7f, metrics.line_height * 1.3f};
    for (const bool preview : {false, true}) {
      std::ostringstream name;
      name << c.window.width << "×" << c.window.height << " at zoom " << c.zoom << ", text size " << c.text_size
           << (c.heading ? ", a heading first" : "") << (preview ? ", preview" : ", editor");
      Shell shell;
      shell.set_text(text);
      settings::Person person = shell.view().person;
      person.zoom = c.zoom;
      person.font_size = c.text_size;
      shell.update([&](KeldoWriter& v, KeldoWriter::Cx& cx) { v.apply_person(person, shell.window, cx); });
      if (preview) shell.act(window::TogglePreview{});
      for (const bool at_end : {false, true}) {
        const std::string where = name.str() + (at_end ? ", at the end" : ", at the start");
        show(shell, c.window);
        if (preview) {
          shell.cx.simulate_keystrokes(shell.window, at_end ? "end" : "home");
        } else {
          caret_at(shell, at_end ? text.size() : 0);
        }
        show(shell, c.window);
        const auto footer = element(shell, {"footer"});
        ASSERT_TRUE(footer) << where;
        EXPECT_EQ(footer->origin.y + footer->size.height, c.window.height) << where;
        EXPECT_GE(footer->size.height, std::min(56 * c.zoom, limit) - 0.01f) << where;
        EXPECT_LE(footer->size.height, limit + 0.01f) << where;
        if (c.room) {
          EXPECT_LT(footer->size.height, limit) << where;
        }
        for (const auto& run : runs(shell)) {
          if (!run.painted) continue;
          if (run.font_size == metrics.text_size || run.font_size == heading.text_size) {
            EXPECT_LE(run.painted->origin.y + run.painted->size.height, footer->origin.y) << where << ": " << run.text;
          }
          // The footer's own lines (12·z and 11·z) are cut inside its band.
          if (run.font_size == 12 * c.zoom || run.font_size == 11 * c.zoom) {
            EXPECT_GE(run.painted->origin.y, footer->origin.y) << where << ": " << run.text;
          }
        }
        // Where the heading's line and a body line do not both fit, the heading alone shows.
        const std::size_t least = c.heading && preview && !at_end ? 1 : lines;
        EXPECT_GE(whole_rows(shell, {{metrics.text_size, metrics.line_height}, heading}, footer->origin.y), least)
            << where;
        if (!at_end) continue;
        const auto last = run_with(shell, "Line 59 ");
        ASSERT_TRUE(last) << where;
        EXPECT_LE(last->origin.y + 0.25f * last->font_size, footer->origin.y) << where;
      }
    }
  }
  settings::ZOOM = 1.0f;
}

TEST(WindowLayout, TextColumnAndSizesFollowTheWidthAndZoom) {
  struct Case {
    float width;
    float zoom;
    ui::Edges<ui::Pixels> padding;  // top, right, bottom, left
    float text_size;
    float line_height;
  } cases[] = {
      {900, 1, {48, 32, 0, 32}, 19, 33},  {924, 1, {48, 32, 0, 32}, 19, 33},    {1200, 1, {48, 170, 0, 170}, 19, 33},
      {1200, 2, {96, 64, 0, 64}, 38, 66}, {2000, 2, {96, 140, 0, 140}, 38, 66},
  };
  for (const auto& c : cases) {
    Shell shell;
    shell.set_text("Words");
    settings::Person person = shell.view().person;
    person.zoom = c.zoom;
    shell.update([&](KeldoWriter& v, KeldoWriter::Cx& cx) { v.apply_person(person, shell.window, cx); });
    show(shell, {c.width, 700});
    // The text fills the column inside the padding, below the 40 px titlebar: the editor's gutter and end gap lie
    // in the padding.
    const auto frame = window::editor_frame_padding(c.padding, true);
    EXPECT_EQ(shell.editor().padding, frame) << c.width << " at " << c.zoom;
    ASSERT_TRUE(shell.editor().last_bounds);
    EXPECT_EQ(shell.editor().last_bounds->origin, (ui::Point{frame.left, 40 + c.padding.top}));
    EXPECT_EQ(shell.editor().last_bounds->size.width, c.width - frame.left - frame.right);
    ASSERT_TRUE(shell.editor().last_layout);
    EXPECT_FLOAT_EQ(shell.editor().last_layout->line_height, c.line_height) << c.width << " at " << c.zoom;
    auto words = run_with(shell, "Words");
    ASSERT_TRUE(words);
    EXPECT_FLOAT_EQ(words->font_size, c.text_size);
    EXPECT_FLOAT_EQ(words->origin.x, c.padding.left) << c.width << " at " << c.zoom;
    // The preview's text starts where the editor's does: toggling it moves nothing sideways.
    shell.update(
        [](KeldoWriter& v, KeldoWriter::Cx&) { v.preview.document = window::preview::Preview::open("Words"); });
    show(shell, {c.width, 700});
    ASSERT_TRUE(run_with(shell, "Words"));
    EXPECT_FLOAT_EQ(run_with(shell, "Words")->origin.x, c.padding.left) << "preview, " << c.width << " at " << c.zoom;
    shell.update([](KeldoWriter& v, KeldoWriter::Cx&) { v.preview.document.reset(); });
    // The titlebar keeps its height; its text follows the zoom.
    EXPECT_EQ(element(shell, {"titlebar"})->size.height, 40);
    auto title = run_with(shell, "Untitled");
    ASSERT_TRUE(title);
    EXPECT_FLOAT_EQ(title->font_size, 13 * c.zoom);
  }
  settings::ZOOM = 1.0f;
}

TEST(WindowLayout, DocumentFontAndTextSizeFromTheSettingsReachTheEditorAndThePreview) {
  Shell shell({"Georgia"});
  shell.set_text("Words");
  settings::Person person = shell.view().person;
  person.font_size = 24;
  shell.update([&](KeldoWriter& v, KeldoWriter::Cx& cx) { v.apply_person(person, shell.window, cx); });
  show(shell);
  ASSERT_TRUE(shell.editor().last_layout);
  EXPECT_FLOAT_EQ(shell.editor().last_layout->line_height, 24.0f * 33 / 19);
  EXPECT_FLOAT_EQ(run_with(shell, "Words")->font_size, 24);

  shell.update(
      [](KeldoWriter& v, KeldoWriter::Cx&) { v.preview.document = window::preview::Preview::open("Prose here"); });
  show(shell);
  EXPECT_FLOAT_EQ(run_with(shell, "Prose here")->font_size, 24);
}

// The card's frame: the surface-filled quad as wide as a finding card.
std::optional<ui::Bounds> finding_card_frame(Shell& shell) {
  for (const auto& entry : shell.renderer->scene().entries()) {
    const auto* q = std::get_if<ui::Quad>(&entry.primitive);
    if (q && q->background && q->bounds.size.width == 260 &&
        std::get<ui::Hsla>(q->background->fill) == shell.view().theme.surface)
      return q->bounds;
  }
  return std::nullopt;
}

TEST(WindowLayout, TheCardNeverCoversTheCaretsLine) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "Line " + std::to_string(i) + " of the notes.\n\n";
  struct Case {
    const char* name;
    std::string end;  // typed last, the caret after it
    ui::Size window;
  } cases[] = {
      {"an adverb typed at the end, near the bottom", "He ran very quickly", {1000, 500}},
      {"the same in the smallest window", "He ran very quickly", {480, 360}},
  };
  for (const Case& c : cases) {
    Shell shell;
    shell.set_text(text + c.end);
    show(shell, c.window);
    show(shell, c.window);
    const std::size_t caret = shell.editor().text.len();
    const auto at = base::input::state::range_to_bounds(shell.editor(), {caret, caret});
    ASSERT_TRUE(at) << c.name;
    const auto card = finding_card_frame(shell);
    ASSERT_TRUE(card) << c.name << ": no card";
    const ui::Bounds line{{0, at->origin.y}, {static_cast<float>(c.window.width), at->size.height}};
    EXPECT_TRUE(card->origin.y >= at->origin.y + at->size.height || card->origin.y + card->size.height <= at->origin.y)
        << c.name << ": card " << card->origin.y << "+" << card->size.height << ", caret's line " << line.origin.y
        << "+" << line.size.height;
    EXPECT_LE(at->origin.y + at->size.height, c.window.height) << c.name << ": the caret is in view";
  }
}

// The window drawn at `size` (logical pixels) on a screen of `scale` device pixels to one, the caret in the
// `nth` occurrence of `word` (counted from the end when negative). Returns the caret.
std::size_t caret_in_word(Shell& shell, std::string_view word, int nth, ui::Size size, float scale) {
  const std::string text = shell.text();
  std::size_t at = nth >= 0 ? text.find(word) : text.rfind(word);
  for (int i = 0; i < (nth >= 0 ? nth : -nth - 1); ++i)
    at = nth >= 0 ? text.find(word, at + 1) : text.rfind(word, at - 1);
  EXPECT_NE(at, std::string::npos);
  shell.window.set_scale_factor(scale);
  show(shell, size);
  caret_at(shell, at + 1);
  show(shell, size);
  return at + 1;
}

// The bounds of the finding card's lowest control: its last alternative, else its fix or its rewrite button.
std::optional<ui::Bounds> lowest_control(Shell& shell) {
  std::optional<ui::Bounds> lowest;
  std::vector<ui::ElementId> ids{"rewrite", "apply-fix"};
  for (std::int64_t i = 0; i < 8; ++i) ids.emplace_back("alternative", i);
  for (const auto& id : ids) {
    const auto b = shell.find(id);
    if (b && (!lowest || b->origin.y > lowest->origin.y)) lowest = b;
  }
  return lowest;
}

TEST(WindowLayout, TheCardGoesWhereItFitsAndAlwaysLiesInsideTheWindow) {
  std::string lines;
  for (int i = 0; i < 40; ++i) lines += "Line " + std::to_string(i) + " of the notes.\n\n";
  const std::string short_text = "This is very good. It was really quite nice.";
  enum class Side { Below, Above, Capped };
  struct Case {
    const char* name;
    std::string text;
    int nth;  // occurrence of "very", from the end when negative
    ui::Size window;
    Side side;
  } cases[] = {
      {"a word near the top at scale 2", short_text, 0, {700, 500}, Side::Below},
      {"the first line of 1200 × 640 at scale 2", short_text, 0, {600, 320}, Side::Capped},
      {"a word near the bottom", lines + short_text, -1, {700, 500}, Side::Above},
      {"a short window, a long text", short_text + "\n\n" + lines, 0, {600, 200}, Side::Capped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The card's whole height, where it has the room.
    Shell tall;
    tall.set_text(c.text);
    caret_in_word(tall, "very", c.nth, {700, 2000}, 2);
    const auto whole = finding_card_frame(tall);
    ASSERT_TRUE(whole) << "no card";

    Shell shell;
    shell.set_text(c.text);
    const std::size_t caret = caret_in_word(shell, "very", c.nth, c.window, 2);
    const auto card = finding_card_frame(shell);
    ASSERT_TRUE(card) << "no card";
    const float margin = window::CARD_WINDOW_MARGIN;
    EXPECT_GE(card->origin.x, margin);
    EXPECT_GE(card->origin.y, margin);
    EXPECT_LE(card->origin.x + card->size.width, c.window.width - margin);
    EXPECT_LE(card->origin.y + card->size.height, c.window.height - margin);

    // Never over the line of the caret.
    const auto line = base::input::state::range_to_bounds(shell.editor(), {caret, caret});
    ASSERT_TRUE(line);
    const bool below = card->origin.y >= line->origin.y + line->size.height;
    const bool above = card->origin.y + card->size.height <= line->origin.y;
    EXPECT_TRUE(below || above) << "card " << card->origin.y << "+" << card->size.height << ", line " << line->origin.y
                                << "+" << line->size.height;
    EXPECT_TRUE(c.side != Side::Below || below);
    EXPECT_TRUE(c.side != Side::Above || above);
    if (c.side != Side::Capped) {
      EXPECT_FLOAT_EQ(card->size.height, whole->size.height);
      continue;
    }

    // Cut to the room on its side, its content scrolls under the wheel, and the text behind it does not.
    EXPECT_LT(card->size.height, whole->size.height);
    const auto last = lowest_control(shell);
    ASSERT_TRUE(last) << "no control";
    const float editor_scroll = shell.editor().scroll_handle.offset().y;
    const ui::Point over_card = centre(*card);
    shell.cx.simulate_event(shell.window, ui::MouseMoveEvent{over_card, std::nullopt, {}});
    shell.cx.simulate_event(shell.window,
                            ui::ScrollWheelEvent{over_card, {ui::ScrollDelta::Unit::Pixels, {0, -1000}}, {}});
    shell.draw();
    const auto scrolled = lowest_control(shell);
    ASSERT_TRUE(scrolled);
    EXPECT_LT(scrolled->origin.y, last->origin.y);
    EXPECT_LE(scrolled->origin.y + scrolled->size.height, card->origin.y + card->size.height);
    EXPECT_EQ(shell.editor().scroll_handle.offset().y, editor_scroll);
    EXPECT_EQ(finding_card_frame(shell), card);
  }
}

// The three cards at the caret.
enum class CardKind { Spelling, Finding, ReviewIssue };
constexpr CardKind CARD_KINDS[] = {CardKind::Spelling, CardKind::Finding, CardKind::ReviewIssue};
const char* card_name(CardKind kind) {
  return kind == CardKind::Spelling ? "spelling" : kind == CardKind::Finding ? "finding" : "review issue";
}

// The text `before`, a line whose word at the caret has a card of `kind`, then `after`.
void card_in_text(Shell& shell, CardKind kind, const std::string& before, const std::string& after) {
  const std::size_t at = before.size();
  switch (kind) {
    case CardKind::Spelling:
      shell.set_text(before + "A wrod here" + after);
      shell.cx.advance_clock(300ms);
      shell.answer(shell.spelling->pending.size() - 1, {{at + 2, at + 6}});
      caret_at(shell, at + 3);
      break;
    case CardKind::Finding:
      shell.set_text(before + "He ran very quickly." + after);
      caret_at(shell, at + 8);
      break;
    case CardKind::ReviewIssue:
      shell.cx.app().set_global(feedback_view::Checker{
          [](const review::Snapshot& snapshot, const models::Cancellation&) -> feedback_view::CheckResult {
            const std::size_t late = snapshot.text.find("late");
            return std::vector<review::Issue>{
                {"Say when you met: the reader cannot tell what late means here.", {late, late + 4}, {1}, {}}};
          }});
      shell.set_text(before + "We met late." + after);
      shell.cx.advance_clock(3s);
      caret_at(shell, at + 8);
      break;
  }
}

// The card's frame, the last surface-filled quad of the frame (the card is drawn above everything else), and the
// text runs drawn after it, which are the card's.
struct DrawnCard {
  ui::Bounds frame;
  std::vector<const ui::GlyphRun*> runs;
};
std::optional<DrawnCard> drawn_card(Shell& shell) {
  const auto& entries = shell.renderer->scene().entries();
  std::optional<DrawnCard> card;
  for (const auto& entry : entries) {
    const auto* q = std::get_if<ui::Quad>(&entry.primitive);
    if (q && q->background && std::get<ui::Hsla>(q->background->fill) == shell.view().theme.surface) {
      card = DrawnCard{q->bounds, {}};
    } else if (const auto* run = std::get_if<ui::GlyphRun>(&entry.primitive); card && run && !run->glyphs.empty()) {
      card->runs.push_back(run);
    }
  }
  return card;
}

void set_zoom(Shell& shell, float zoom) {
  settings::Person person = shell.view().person;
  person.zoom = zoom;
  shell.update([&](KeldoWriter& v, KeldoWriter::Cx& cx) { v.apply_person(person, shell.window, cx); });
}

TEST(WindowLayout, EveryCardKeepsItsWidthWhereItFitsAndNarrowsToTheWindowWhereItDoesNot) {
  struct Case {
    ui::Size window;
    float zoom;
  } cases[] = {{{480, 360}, 1}, {{480, 360}, 2}, {{480, 360}, 3}, {{980, 760}, 3}};
  for (const CardKind kind : CARD_KINDS) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(card_name(kind)) + " card, " + std::to_string(static_cast<int>(c.window.width)) + "×" +
                   std::to_string(static_cast<int>(c.window.height)) + " at zoom " +
                   std::to_string(static_cast<int>(c.zoom)));
      Shell shell;
      // Glyphs about as wide as the card's own text at this zoom, so that its rows run as long as on screen.
      const float advance = 7 * c.zoom;
      shell.renderer.emplace(
          ui::WindowRenderer::for_view(shell.window, std::make_shared<ui::MonospaceTextSystem>(advance), *shell.root));
      set_zoom(shell, c.zoom);
      show(shell, c.window);
      card_in_text(shell, kind, "", "");
      show(shell, c.window);
      const auto card = drawn_card(shell);
      ASSERT_TRUE(card) << "no card";
      const ui::Bounds frame = card->frame;
      const float margin = window::CARD_WINDOW_MARGIN * c.zoom;
      const float width = (kind == CardKind::ReviewIssue ? window::ISSUE_CARD_WIDTH : window::FINDING_CARD_WIDTH);
      EXPECT_FLOAT_EQ(frame.size.width, std::min(width * c.zoom, c.window.width - 2 * margin));
      EXPECT_GE(frame.origin.x, margin);
      EXPECT_GE(frame.origin.y, margin);
      EXPECT_LE(frame.origin.x + frame.size.width, c.window.width - margin);
      EXPECT_LE(frame.origin.y + frame.size.height, c.window.height - margin);
      // Its text wraps inside it, and its controls stand inside it: every line and every control starts and ends
      // within its frame.
      ASSERT_FALSE(card->runs.empty());
      for (const ui::GlyphRun* run : card->runs) {
        EXPECT_GE(run->positions.front().x, frame.origin.x);
        EXPECT_LE(run->positions.back().x + advance, frame.origin.x + frame.size.width);
      }
      for (const char* id : {"learn-spelling", "rewrite", "apply-fix", "fix-writing-issue", "ignore-writing-issue"}) {
        if (const auto control = shell.find(id)) {
          EXPECT_GE(control->origin.x, frame.origin.x) << id;
          EXPECT_LE(control->origin.x + control->size.width, frame.origin.x + frame.size.width) << id;
        }
      }
    }
  }
  settings::ZOOM = 1.0f;
}

TEST(WindowLayout, ACardShowsOnlyWhileItsLineIsInView) {
  std::string lines;
  for (int i = 0; i < 40; ++i) lines += "Line " + std::to_string(i) + " of the notes.\n\n";
  for (const CardKind kind : CARD_KINDS) {
    for (const bool at_top : {true, false}) {
      SCOPED_TRACE(std::string(card_name(kind)) + (at_top ? " card on the first line" : " card on the last line"));
      Shell shell;
      show(shell, {700, 500});
      card_in_text(shell, kind, at_top ? "" : lines, at_top ? "\n\n" + lines : "");
      // The wheel, over the text beside the card, scrolls the text to the card's line (twice: the editor knows how
      // far its text reaches only once it has drawn the end), then past the window's other edge, and back.
      const auto wheel = [&](float delta) {
        shell.cx.simulate_event(shell.window,
                                ui::ScrollWheelEvent{{650, 250}, {ui::ScrollDelta::Unit::Pixels, {0, delta}}, {}});
        show(shell, {700, 500});
      };
      const float toward = at_top ? 100000.0f : -100000.0f;
      wheel(toward);
      wheel(toward);
      EXPECT_TRUE(drawn_card(shell)) << "in view";
      // A notch away from that edge leaves the line in view, in the room above or below the text's padding.
      shell.cx.simulate_event(
          shell.window,
          ui::ScrollWheelEvent{{650, 250}, {ui::ScrollDelta::Unit::Lines, {0, at_top ? -1.0f : 1.0f}}, {}});
      show(shell, {700, 500});
      EXPECT_TRUE(drawn_card(shell)) << "a notch of the wheel away";
      wheel(-toward);
      EXPECT_FALSE(drawn_card(shell)) << "scrolled away";
      wheel(toward);
      EXPECT_TRUE(drawn_card(shell)) << "back in view";
    }
  }
}

TEST(WindowLayout, ThePreviewScrollsAsTheEditorDoesAndItsEndShowsWhole) {
  Shell shell;
  std::string text;
  for (int i = 0; i < 300; ++i) text += "Paragraph " + std::to_string(i) + ".\n\n";
  shell.set_text(text);
  shell.act(window::TogglePreview{});
  show(shell, {800, 500});
  const ui::ScrollHandle scroll = shell.view().preview.scroll;  // shares the view's state
  const auto area = shell.find("preview");
  ASSERT_TRUE(area);
  const float line = window::document_metrics(std::nullopt, 1).line_height;
  const float page = area->size.height - line;

  // A notch of the wheel moves it one line of the document, as in the editor.
  shell.cx.simulate_event(shell.window, ui::ScrollWheelEvent{{400, 250}, {ui::ScrollDelta::Unit::Lines, {0, -1}}, {}});
  shell.draw();
  EXPECT_FLOAT_EQ(scroll.offset().y, -line);

  struct Step {
    const char* keys;
    float offset;
  } steps[] = {
      {"down", -2 * line},     {"up", -line},          {"pagedown", -line - page},           {"pageup", -line},
      {"space", -line - page}, {"shift-space", -line}, {"end", -scroll.max_offset().height}, {"home", 0},
  };
  for (const Step& step : steps) {
    shell.cx.simulate_keystrokes(shell.window, step.keys);
    shell.draw();
    EXPECT_FLOAT_EQ(scroll.offset().y, step.offset) << step.keys;
  }

  // At the end the last paragraph shows whole, inside the area.
  shell.cx.simulate_keystrokes(shell.window, "end");
  show(shell, {800, 500});
  const auto last = run_with(shell, "Paragraph 299.");
  ASSERT_TRUE(last);
  EXPECT_LE(last->origin.y + 0.25f * last->font_size, area->origin.y + area->size.height);
  EXPECT_GT(last->origin.y, area->origin.y);
}

TEST(WindowLayout, FindingCardHangsBelowItsWordAndGoesAwayWithASelection) {
  Shell shell;
  shell.set_text("The report was written by the team.");
  const auto& findings = shell.view().marks().findings();
  auto passive = std::find_if(findings.begin(), findings.end(),
                              [](const analysis::Finding& f) { return f.kind == analysis::Kind::PassiveVoice; });
  ASSERT_NE(passive, findings.end());
  const std::size_t start = passive->range.start;
  caret_at(shell, start + 1);
  show(shell);
  const std::string title(analysis::title(analysis::Kind::PassiveVoice));
  ASSERT_TRUE(run_with(shell, title)) << "no card";
  // Below the line the finding starts on (its first line here).
  const ui::Bounds text = *shell.editor().last_bounds;
  auto card_title = std::find_if(shell.renderer->scene().entries().begin(), shell.renderer->scene().entries().end(),
                                 [&](const auto& e) {
                                   const auto* run = std::get_if<ui::GlyphRun>(&e.primitive);
                                   return run && run->glyphs.size() == title.size() &&
                                          run->glyphs.front() == static_cast<std::uint32_t>(title.front());
                                 });
  ASSERT_NE(card_title, shell.renderer->scene().entries().end());
  EXPECT_GT(std::get<ui::GlyphRun>(card_title->primitive).positions.front().y, text.origin.y + 33);

  shell.view().editor.update(shell.cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
    e.set_selected_range({start, start + 3}, c);
    c.notify();
  });
  shell.cx.run_until_parked();
  show(shell);
  EXPECT_FALSE(run_with(shell, title));
}

TEST(WindowLayout, LeavingTheWindowHidesTheFooterAndTheTitlebarsChrome) {
  Shell shell;
  shell.set_text("Three short words.");
  show(shell);
  const auto footer = element(shell, {"footer"});
  ASSERT_TRUE(footer);
  auto counts_opacity = [&] {
    const auto counts = run_with(shell, "3 words");
    return counts ? counts->opacity : -1.0f;
  };
  auto event = [&](const ui::WindowEvent& e) {
    shell.cx.simulate_event(shell.window, e);
    shell.draw();
  };
  EXPECT_EQ(counts_opacity(), 0);
  event(ui::MouseMoveEvent{centre(*footer), std::nullopt, {}});
  EXPECT_EQ(counts_opacity(), 1);
  // Straight off the window: the next frame hides the footer's lines again.
  event(ui::MouseExitEvent{});
  EXPECT_EQ(counts_opacity(), 0);

  event(ui::MouseMoveEvent{{100, 20}, std::nullopt, {}});
  EXPECT_TRUE(shell.view().titlebar.hovered);
  event(ui::MouseExitEvent{});
  EXPECT_FALSE(shell.view().titlebar.hovered);
}

TEST(WindowLayout, PanelsLieAboveAWaitingUpdatesPill) {
  // The pill of a waiting update and each panel that dims the window: the pill paints first, under the backdrop.
  struct Case {
    const char* name;
    std::function<void(KeldoWriter&, ui::Window&, KeldoWriter::Cx&)> open;
    ui::ElementId scrim;
    std::optional<ui::Hsla> fill;  // none: the theme's scrim colour
  } cases[] = {
      {"settings",
       [](KeldoWriter& v, ui::Window& w, KeldoWriter::Cx& cx) { v.open_settings(settings_view::Section::Look, w, cx); },
       "settings-scrim", ui::Hsla{0, 0, 0, 0.35f}},
      {"what's new",
       [](KeldoWriter& v, ui::Window&, KeldoWriter::Cx&) { v.whats_new.notes = std::vector<update::notes::Note>{}; },
       "whats-new-scrim", std::nullopt},
  };
  for (const auto& c : cases) {
    Shell shell;
    shell.update([&](KeldoWriter& v, KeldoWriter::Cx& cx) {
      v.pill.update_ready = "Keldo Writer 0.1.6 is ready";
      c.open(v, shell.window, cx);
    });
    show(shell);
    const auto pill = run_with(shell, "0.1.6 is ready");
    const auto scrim = anywhere(shell, c.scrim);
    ASSERT_TRUE(pill && scrim) << c.name;
    const ui::Background fill(c.fill.value_or(shell.view().theme.scrim));
    const auto& entries = shell.renderer->scene().entries();
    std::optional<std::size_t> backdrop;
    for (std::size_t i = 0; i < entries.size() && !backdrop; ++i) {
      const auto* quad = std::get_if<ui::Quad>(&entries[i].primitive);
      if (quad && quad->bounds == *scrim && quad->background == fill) backdrop = i;
    }
    ASSERT_TRUE(backdrop) << c.name;
    EXPECT_LT(pill->order, *backdrop) << c.name;
  }
}

TEST(WindowLayout, ClicksPointerAndKeysReachTheRootViewsHandlers) {
  Shell shell;
  shell.cx.app().bind_keys(shell::key_table());
  misspelt_at_caret(shell);
  shell.update([](KeldoWriter& v, KeldoWriter::Cx& cx) { v.pill.notice = window::Notice{"Saved", cx.app().now()}; });
  show(shell);
  auto event = [&](const ui::WindowEvent& e) {
    shell.cx.simulate_event(shell.window, e);
    shell.cx.run_until_parked();
    shell.draw();
  };
  auto press = [&](ui::Point at, int count = 1) {
    event(ui::MouseMoveEvent{at, std::nullopt, {}});
    event(ui::MouseDownEvent{ui::MouseButton::Left, at, {}, count});
  };
  auto release = [&](ui::Point at) { event(ui::MouseUpEvent{ui::MouseButton::Left, at, {}, 1}); };
  auto click = [&](const ui::ElementId& id) {
    auto bounds = anywhere(shell, id);
    ASSERT_TRUE(bounds) << id.name;
    press(centre(*bounds));
    release(centre(*bounds));
  };

  // The card's guess replaces the word; the pill's "×" hides the notice's pill.
  click(ui::ElementId("spelling-replacement", 0));
  EXPECT_EQ(shell.text(), "A guess here");
  click("update-dismiss");
  EXPECT_EQ(shell.view().pill.dismissed_update, "Saved");
  EXPECT_FALSE(anywhere(shell, "update-dismiss"));

  // The titlebar: hover, a press on its empty part arms the drag, one on a button does not.
  event(ui::MouseMoveEvent{{100, 20}, std::nullopt, {}});
  EXPECT_TRUE(shell.view().titlebar.hovered);
  press({100, 20});
  EXPECT_TRUE(shell.view().titlebar.drag_armed);
  release({100, 20});
  EXPECT_FALSE(shell.view().titlebar.drag_armed);
  click("writing-mode");
  EXPECT_FALSE(shell.view().titlebar.drag_armed);
  EXPECT_TRUE(shell.view().writing_mode);
  click("writing-mode");
  EXPECT_FALSE(shell.view().writing_mode);
  event(ui::MouseMoveEvent{{100, 300}, std::nullopt, {}});
  EXPECT_FALSE(shell.view().titlebar.hovered);

  // The preview button and keys: the editor's keys do not reach it while the preview is open.
  click("preview-toggle");
  ASSERT_TRUE(shell.view().preview);
  EXPECT_EQ(shell.window.focused_id(), shell.view().focus_handle.id());
  shell.cx.simulate_keystrokes(shell.window, "cmd-shift-w");
  EXPECT_FALSE(shell.view().writing_mode);
  shell.cx.simulate_keystrokes(shell.window, "escape");
  EXPECT_FALSE(shell.view().preview);
  shell.draw();
  shell.cx.simulate_keystrokes(shell.window, "cmd-shift-p");
  EXPECT_TRUE(shell.view().preview);
  shell.draw();
  shell.cx.simulate_keystrokes(shell.window, "cmd-shift-p");
  EXPECT_FALSE(shell.view().preview);

  // A press in the text area gives the editor the focus back.
  shell.window.focus(shell.view().focus_handle);
  show(shell);
  press(centre(*element(shell, {"text"})));
  EXPECT_EQ(shell.window.focused_id(), shell.editor().focus_handle.id());
}

}  // namespace
