#include "src/window/titlebar_drag.h"

#include <gtest/gtest.h>

namespace window {
namespace {

TEST(Handlers, TitlebarDragAndDoubleClick) {
  bool armed = false;
  // A single press then a move with the button held starts exactly one move.
  EXPECT_EQ(titlebar_press(armed, 1), TitlebarRequest::None);
  EXPECT_EQ(titlebar_move(armed, false), TitlebarRequest::None);
  EXPECT_EQ(titlebar_move(armed, true), TitlebarRequest::BeginMove);
  EXPECT_EQ(titlebar_move(armed, true), TitlebarRequest::None);
  // A double press asks for the titlebar action once and disarms.
  EXPECT_EQ(titlebar_press(armed, 1), TitlebarRequest::None);
  EXPECT_EQ(titlebar_press(armed, 2), TitlebarRequest::DoubleClickAction);
  EXPECT_EQ(titlebar_move(armed, true), TitlebarRequest::None);
  EXPECT_EQ(titlebar_press(armed, 3), TitlebarRequest::None);
  EXPECT_FALSE(armed);
}

}  // namespace
}  // namespace window
