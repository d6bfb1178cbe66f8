#pragma once
// The application's light palette, shared by the view tests that check colours against it. One definition keeps
// test files that compile in one batch from clashing over their own copies.

#include "src/theme/theme.h"

namespace test_themes {

inline const theme::Theme LIGHT = theme::Theme::for_appearance(ui::WindowAppearance::Light);

}  // namespace test_themes
