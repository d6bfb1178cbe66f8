/*
 * Checks the pure calculations behind the window's layout: the padding around the text column, the
 * text metrics, and the key context chosen from the open panels. Tables of inputs are compared
 * with exact results.
 */
#include "src/window/window_layout.h"

#include <gtest/gtest.h>

#include <string_view>

namespace window {
namespace {

TEST(RootLayout, EditorPaddingCentresAColumnButKeepsAMinimumMargin) {
  // The column and the margins scale with the zoom: at width 2000 and zoom 2 the sides get (2000 −
  // 1720) / 2 = 140. Width 924 gives exactly the minimum of 32, and a window narrower than the
  // column falls back to it.
  struct Case {
    float width, zoom;
    ui::Edges<ui::Pixels> expected;
  } cases[] = {
      {900, 1, {48, 32, 0, 32}},  // (900 − 860) / 2 = 20 is below the 32 px minimum
      {1200, 1, {48, 170, 0, 170}}, {924, 1, {48, 32, 0, 32}}, {2000, 2, {96, 140, 0, 140}}, {100, 2, {96, 64, 0, 64}},
  };
  for (const auto& c : cases) EXPECT_EQ(editor_padding(c.width, c.zoom), c.expected) << c.width << "@" << c.zoom;
  // The editor's own padding leaves room for its gutter and end gap, never below nothing.
  EXPECT_EQ(editor_frame_padding({48, 170, 0, 170}, true), (ui::Edges<ui::Pixels>{48, 160, 0, 146}));
  // The flag changes only the fourth edge: 170 loses 24 with it and 6 without it, while the second
  // edge loses 10 either way.
  EXPECT_EQ(editor_frame_padding({48, 170, 0, 170}, false), (ui::Edges<ui::Pixels>{48, 160, 0, 164}));
  // Here 16 − 24 would be −8, so the edge stops at 0.
  EXPECT_EQ(editor_frame_padding({24, 16, 0, 16}, true), (ui::Edges<ui::Pixels>{24, 6, 0, 0}));
}

TEST(RootLayout, DocumentMetricsFollowTheTextSizeAndZoom) {
  EXPECT_EQ(document_metrics(std::nullopt, 1), (DocumentMetrics{19, 33, 16.5f}));
  EXPECT_EQ(document_metrics(std::nullopt, 2), (DocumentMetrics{38, 66, 33}));
  // A chosen size of 38 is twice the default 19, so line height and gap double as well, though the
  // zoom is 1.
  auto m = document_metrics(38.0f, 1);
  EXPECT_FLOAT_EQ(m.text_size, 38);
  EXPECT_FLOAT_EQ(m.line_height, 66);
  EXPECT_FLOAT_EQ(m.block_gap, 33);
}

TEST(RootLayout, KeyContextIsTheTopmostPanelThatTakesKeys) {
  struct Case {
    OpenPanels open;
    std::string_view expected;
  } cases[] = {
      // leave_question, whats_new, editing_menu, rewrite, preview, settings
      {{false, false, false, false, false, false}, "Editing"},
      {{false, false, false, false, false, true}, "Editing"},  // the settings panel carries its own context
      {{false, false, false, false, true, false}, "Preview"},
      {{false, false, false, true, true, false}, "Rewrite"},
      {{false, false, true, true, true, false}, "EditingMenu"},
      {{false, true, true, false, false, false}, "WhatsNew"},
      {{true, true, true, false, false, true}, "LeaveQuestion"},
  };
  for (const auto& c : cases) EXPECT_EQ(key_context(c.open), c.expected);
}

}  // namespace
}  // namespace window
